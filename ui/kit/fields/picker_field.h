// The form field that shows a picked value: a label over a 52 pixel box with the value (or
// a placeholder) and a down caret, and an error line under it. A tap calls the owner, who
// opens the picker and sets the new value; the field keeps no choice of its own.
#pragma once

#include "core/state/ui_text.h"
#include "ui/theme/tv_icon.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Activation;
class InkRipple;
class KitTween;

class PickerField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 52;
    static constexpr int kOutlineMs = 160;

    // The label, the placeholder and the error given as keys are read again when the language
    // changes; the value is the owner's.
    explicit PickerField(const UiText& label, QWidget* parent = nullptr);

    void setLabel(const UiText& label);
    QString label() const { return label_; }
    // The text of the current choice; none shows the placeholder.
    void setValue(std::optional<QString> value);
    std::optional<QString> value() const { return value_; }
    void setPlaceholder(const UiText& placeholder);
    void setIcon(std::optional<TvIcon> icon);
    // Shown before the text in place of the icon (taken over; null removes it).
    void setLeading(QWidget* leading);
    void setErrorText(std::optional<UiText> error);
    std::optional<QString> errorText() const { return error_ ? std::optional<QString>(error_->text()) : std::nullopt; }
    void setOnTap(std::function<void()> onTap);

    // What the box shows: the value, else the placeholder, else nothing.
    QString shownText() const;
    QRect boxRect() const;
    // The outline's width now (1 normally, 1.4 with an error, moving between them).
    qreal outlineWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int labelHeight_() const;
    int errorHeight_() const;
    void placeLeading_();
    void activate_();

    UiText labelSource_;
    QString label_;
    std::optional<QString> value_;
    UiText placeholder_;
    std::optional<TvIcon> icon_;
    QPointer<QWidget> leading_;
    std::optional<UiText> error_;
    std::function<void()> onTap_;
    KitTween* outline_;
    InkRipple* ripple_;
    Activation* activation_;
};
