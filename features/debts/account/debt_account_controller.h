// The state behind one customer's debt account: the client_account answer, read into an
// `AccountAnswer`, and the owner's undo of a payment. It belongs to its page and follows the
// change tick; the service keeps the balances, so every change asks for the account again.
#pragma once

#include "core/data/answer_controller.h"
#include "features/debts/account/debt_account.h"

class DebtAccountController : public AnswerController {
    Q_OBJECT
public:
    explicit DebtAccountController(qint64 clientId, QObject* parent = nullptr);
    ~DebtAccountController() override;

    qint64 clientId() const { return clientId_; }
    const AccountAnswer& account() const { return account_; }

    // Deletes the payment `ref`; "Saved" and the account again, or the failure told. True when
    // it was deleted.
    QCoro::Task<bool> undo(qint64 ref);

protected:
    QString endpoint() const override { return QStringLiteral("client_account"); }
    Json query() const override { return Json{{"client_id", clientId_}}; }

private:
    qint64 clientId_;
    AccountAnswer account_;
    Subscription dataSub_;
};
