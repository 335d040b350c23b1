/*
 * Keeps the typed account in step with the raw answer: what `data` announces is parsed into
 * `account_`, which the page reads. An undo posts the deletion and then loads the account again.
 */
#include "features/debts/account/debt_account_controller.h"

#include "core/api/api_client.h"
#include "core/state/notices.h"
#include "core/state/translation.h"

#include <QPointer>

DebtAccountController::DebtAccountController(qint64 clientId, QObject* parent)
    : AnswerController(parent), clientId_(clientId)
{
    dataSub_ = data.listen([this](const Json& answer) { account_ = AccountAnswer::from(answer); });
}

DebtAccountController::~DebtAccountController()
{
    dataSub_.cancel();
}

QCoro::Task<bool> DebtAccountController::undo(qint64 ref)
{
    // The controller can be destroyed while the request runs; the outcome is still told, but the
    // reload is skipped.
    QPointer<DebtAccountController> self(this);
    try {
        auto request = ApiClient::I().post(QStringLiteral("client_payment"), Json{{"delete", ref}});
        co_await request;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
        co_return false;
    }
    Notices::success(tx(QStringLiteral("common.saved")));
    if (self)
        co_await load();
    // The result speaks of the deletion alone, whatever the reload brought.
    co_return true;
}
