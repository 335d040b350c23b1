// One client_account answer as the debt account shows it, read once when it arrives, and the
// texts of a statement row in the language shown.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

struct AccountMove {
    enum class Kind {
        payment,
        sale,
        // Also every type the application does not know: shown like a repair, not tappable.
        repair,
    };
    Kind kind = Kind::repair;
    // The type as sent: only a "repair" opens its repair.
    QString type;
    double amount = 0;
    QString currency;
    QString method;
    QString title;
    QString label;
    Json at;
    double open = 0;
    qint64 ref = 0;

    static AccountMove from(const Json& row);

    // "Payment · Cash", "Sale · …", "Repair · …".
    QString heading() const;
    // The label, the date and time, what is still open or the payment's own text, joined by " · ".
    QString detail() const;
    // "+ " or "− " and the amount in its currency.
    QString signedAmount() const;
};

struct AccountAnswer {
    QString name;
    Json balances = Json::object();
    QString owed;
    int days = 0;
    QString whatsapp;
    QList<AccountMove> moves;

    bool owes() const { return !balances.empty(); }

    static AccountAnswer from(const Json& answer);
};
