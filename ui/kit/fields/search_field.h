// The one-line search box above lists: a magnifier, the hint, and a clear button while the
// owner says there is something to clear. Digits arrive as ASCII.
#pragma once

#include "core/state/ui_text.h"

#include <QString>
#include <QWidget>

#include <memory>

template <class T>
class Obs;
class FieldFrame;
class GlyphButton;
class QLineEdit;
class Subscription;

class SearchField : public QWidget {
    Q_OBJECT
public:
    // `controller` belongs to the caller and must outlive the field.
    explicit SearchField(Obs<QString>& controller, QWidget* parent = nullptr);
    ~SearchField() override;

    // A key is read again when the language changes.
    void setHint(const UiText& hint);
    void setShowClear(bool show);
    bool showsClear() const { return showClear_; }

    QLineEdit* editor() const { return edit_; }
    GlyphButton* clearButton() const { return clear_; }

Q_SIGNALS:
    // Every edit of the user.
    void changed(const QString& text);
    // The clear button; what clearing means is the owner's choice.
    void cleared();
    // Return or Enter in the box: search now.
    void submitted(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void align_();
    void retranslate_();

    Obs<QString>& controller_;
    UiText hint_;
    std::unique_ptr<Subscription> sub_;
    FieldFrame* frame_;
    QLineEdit* edit_;
    GlyphButton* clear_;
    bool showClear_ = false;
};
