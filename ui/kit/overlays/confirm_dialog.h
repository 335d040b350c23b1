// The yes/no question asked before every destructive or irreversible action. Completes with
// true only when the confirm button was pressed; cancel and dismissal give false.
#pragma once

#include <QCoro/QCoroTask>

#include <QString>
#include <QWidget>

#include <optional>

struct ConfirmOptions {
    std::optional<QString> text;
    // The confirm button's text; "Delete" when `danger`, else "OK".
    std::optional<QString> ok;
    bool danger = false;
};

// The dialog's content, as `confirmDialog` shows it.
class ConfirmDialogView : public QWidget {
    Q_OBJECT
public:
    ConfirmDialogView(const QString& title, const ConfirmOptions& options, QWidget* parent = nullptr);

    QWidget* cancelButton() const { return cancel_; }
    QWidget* confirmButton() const { return confirm_; }
    // The confirm button's text as shown.
    QString confirmText() const;
    QColor confirmColor() const;

private:
    QWidget* cancel_ = nullptr;
    QWidget* confirm_ = nullptr;
};

QCoro::Task<bool> confirmDialog(QString title, ConfirmOptions options = {});
