// The content of a small dialog that asks for one value (shown with `showAppDialog`): a title,
// an optional muted line, one focused text field and Cancel beside a confirm button. Confirming
// (the button or the return key) hands the field's text to `accept`, which gives the value to
// close with, or none to keep the dialog open (it may set a message on the field).
#pragma once

#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "ui/theme/tv_icon.h"

#include <QString>
#include <QWidget>

#include <any>
#include <functional>
#include <optional>

class AppButton;
class AppTextField;
class TextButton;

class OneFieldDialog : public QWidget {
    Q_OBJECT
public:
    using Accept = std::function<std::optional<std::any>(const QString& text, AppTextField& field)>;

    struct Options {
        UiText title;
        QString sub;
        QString start;
        UiText confirm;
        TvIcon confirmIcon;
        // The confirm button filled in the primary colour, else a text button.
        bool filledConfirm = false;
    };

    OneFieldDialog(const Options& options, Accept accept, QWidget* parent = nullptr);

    AppTextField* field() const { return field_; }
    QWidget* cancelButton() const { return cancel_; }
    QWidget* confirmButton() const { return confirm_; }
    // Runs the confirm step, as the button does.
    void confirm();

private:
    Obs<QString> text_;
    Accept accept_;
    AppTextField* field_;
    QWidget* cancel_;
    QWidget* confirm_;
};
