// The band above the shell while the owner works inside a staff account, with the way back.
#pragma once

#include "core/state/ui_text.h"
#include "ui/kit/buttons/pressable.h"

#include <QWidget>

class BusySpinner;
class TextLine;

// The bar's compact dark button: an undo icon and a bold label; while busy the icon turns
// into a spinner and the button takes no taps.
class BackToOwnerButton : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;
    static constexpr int kPadding = 12;
    static constexpr int kIconSize = 18;
    static constexpr int kSpinnerSize = 14;
    static constexpr int kGap = 6;

    // A label given as a key follows the language.
    explicit BackToOwnerButton(const UiText& label, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool busy() const { return busy_; }
    // Where the icon, or the spinner in its place, is drawn.
    QRect iconRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont labelFont_() const;

    UiText label_;
    bool busy_ = false;
    BusySpinner* spinner_ = nullptr;
};

class ActingBar : public QWidget {
    Q_OBJECT
public:
    explicit ActingBar(QWidget* parent = nullptr);
    BackToOwnerButton* backButton() const { return back_; }
    TextLine* text() const { return text_; }
    bool busy() const { return busy_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void backToOwner_();
    void setBusy_(bool busy);
    BackToOwnerButton* back_ = nullptr;
    TextLine* text_ = nullptr;
    bool busy_ = false;
};
