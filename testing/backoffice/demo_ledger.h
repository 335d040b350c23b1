// What customers owe a branch: the seed's "client_ledger" holds every movement of a customer's
// account (a sale or a repair charged, a payment received; payments are negative), and the
// balances, the age of a debt and the statement are worked out from it per request, as the service
// keeps them. The customer file, the debts list and the account read it alike.
#pragma once

#include "testing/backoffice/demo_shop.h"

#include <QList>

class DemoLedger {
public:
    // The movements of one customer of a branch, in the seed's order.
    static QList<const Json*> movements(const DemoShop& shop, int sCode, int client);
    // What is owed per currency, in the order the currencies first appear; settled ones left out.
    static Json balances(const QList<const Json*>& movements);
    // Days since the oldest charge that is still open; 0 when nothing is owed.
    static int days(const DemoShop& shop, const QList<const Json*>& movements, const Json& balances);
    // A movement as the statement shows it, its time moved as the seed's times are.
    static Json shown(const DemoShop& shop, const Json& movement);
    // The customer's sales, as the customer file lists them.
    static Json sales(const DemoShop& shop, const QList<const Json*>& movements);
    // A WhatsApp link to the customer's phone with `text`; empty when there is no phone.
    static QString whatsapp(const DemoShop& shop, const Json& customer, const QString& text);
    // `balances` as one text, "TRY 475.75 + USD 20.50".
    static QString amountsText(const Json& balances);
};
