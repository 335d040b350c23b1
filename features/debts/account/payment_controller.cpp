/*
 * Records one payment on an account the caller describes by its endpoint, id key, id and balances.
 * The balances give the currencies on offer and the one to start with. The form writes `currency`,
 * `method` and `note`, and `save` reads them when it posts; `busy` is true while that request
 * runs.
 */
#include "features/debts/account/payment_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QPointer>

// Picks the currency with the largest balance: of 20 in EUR and 50 in USD it is USD.
QString PaymentController::startCurrency(const Json& balances, const QString& storeCurrency)
{
    if (!balances.is_object() || balances.empty())
        return storeCurrency;
    QString best;
    double most = 0;
    // Lets the first entry win whatever its value, so a single balance of 0 or less still gives
    // its currency instead of an empty text.
    bool first = true;
    for (auto it = balances.begin(); it != balances.end(); ++it) {
        const double value = JsonRead::dbl(balances, it.key());
        // Strictly larger: of equal balances the earlier stays.
        if (first || value > most) {
            best = QString::fromStdString(it.key());
            most = value;
            first = false;
        }
    }
    return best;
}

PaymentController::PaymentController(Account account, const QString& storeCurrency, QObject* parent)
    : Controller(parent), account_(std::move(account))
{
    currency = startCurrency(account_.balances, storeCurrency);
}

PaymentController::~PaymentController() = default;

QStringList PaymentController::currencies() const
{
    QStringList out;
    if (account_.balances.is_object()) {
        for (auto it = account_.balances.begin(); it != account_.balances.end(); ++it)
            out << QString::fromStdString(it.key());
    }
    return out;
}

double PaymentController::owed(const QString& code) const
{
    return JsonRead::dbl(account_.balances, code.toStdString());
}

QCoro::Task<bool> PaymentController::save(double amount)
{
    // A second call during a request is dropped without a message, so a double press does not post
    // twice.
    if (busy.get())
        co_return false;
    // Written as a negation so that NaN is refused too, since each comparison with it is false.
    if (!(amount > 0)) {
        Notices::error(tx(QStringLiteral("debts.invalid_amount")));
        co_return false;
    }
    QPointer<PaymentController> self(this);
    // Set after both checks, so a refused amount does not leave the form loading.
    busy.set(true);
    bool saved = false;
    try {
        Json body = Json::object();
        body[account_.idKey.toStdString()] = account_.id;
        body["amount"] = amount;
        body["currency"] = currency.get().toStdString();
        body["method"] = method.get().toStdString();
        body["note"] = note.get().trimmed().toStdString();
        auto request = ApiClient::I().post(account_.endpoint, body);
        co_await request;
        saved = true;
        Notices::success(tx(QStringLiteral("debts.received")));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // The controller may be gone after the wait; `saved` belongs to the coroutine and is returned
    // either way.
    if (self)
        busy.set(false);
    co_return saved;
}
