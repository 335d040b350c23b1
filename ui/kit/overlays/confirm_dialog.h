// The yes/no question asked before every destructive or irreversible action. Completes with
// true only when the confirm button was pressed; cancel and dismissal give false.
#pragma once

#include "core/state/ui_text.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

// Texts given as keys follow the language while the dialog is open.
struct ConfirmOptions {
    std::optional<UiText> text;
    // The confirm button's text; "Delete" when `danger`, else "OK".
    std::optional<UiText> ok;
    // The cancel button's text; "Cancel" unless set.
    std::optional<UiText> cancel;
    bool danger = false;
};

// The dialog's content, as `confirmDialog` shows it.
class ConfirmDialogView : public QWidget {
    Q_OBJECT
public:
    ConfirmDialogView(const UiText& title, const ConfirmOptions& options, QWidget* parent = nullptr);

    QWidget* cancelButton() const { return cancel_; }
    QWidget* confirmButton() const { return confirm_; }
    // The confirm button's text as shown.
    QString confirmText() const;
    QColor confirmColor() const;

private:
    QWidget* cancel_ = nullptr;
    QWidget* confirm_ = nullptr;
};

QCoro::Task<bool> confirmDialog(UiText title, ConfirmOptions options = {});
