// What the payment sheet sends: an amount received in one currency, how, and a note, for the
// account the sheet was opened on. Written once for every account that takes payments: the
// endpoint and the name of the id key are the caller's.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class PaymentController : public Controller {
    Q_OBJECT
public:
    struct Account {
        QString endpoint;
        // The key the account's id goes under ("client_id").
        QString idKey;
        qint64 id = 0;
        // What is owed per currency when the sheet opens.
        Json balances = Json::object();
    };

    // The currency the sheet starts on: the largest balance (the earlier of equal ones), else the
    // store's currency. A balance that is not a number counts as JSON readers read it.
    static QString startCurrency(const Json& balances, const QString& storeCurrency);

    PaymentController(Account account, const QString& storeCurrency, QObject* parent = nullptr);
    ~PaymentController() override;

    const Account& account() const { return account_; }
    // The currencies owed, in the answer's order.
    QStringList currencies() const;
    // What is owed in `currency`; 0 for none.
    double owed(const QString& currency) const;

    Obs<QString> currency;
    Obs<QString> method{QStringLiteral("cash")};
    Obs<QString> note;
    Obs<bool> busy{false};

    // Sends `amount` (as the field reads it); an amount of 0 or less is refused here and nothing
    // is sent. True once the service recorded it; a failure is told and the sheet stays.
    QCoro::Task<bool> save(double amount);

private:
    Account account_;
};
