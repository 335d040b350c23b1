/*
 * Turns the service's JSON into plain structs and words a statement row from them.
 * `AccountAnswer::from` reads the whole answer and hands each statement row to
 * `AccountMove::from`. The heading and detail are worded at each call, so a caller asks again
 * after a change of language, while `owed` is a text fixed when the answer is read.
 */
#include "features/debts/account/debt_account.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QStringList>

AccountMove AccountMove::from(const Json& row)
{
    AccountMove m;
    m.type = JsonRead::str(row, "type");
    m.kind = m.type == QLatin1String("payment") ? Kind::payment
             : m.type == QLatin1String("sale")  ? Kind::sale
                                                : Kind::repair;
    m.amount = JsonRead::dbl(row, "amount");
    m.currency = JsonRead::str(row, "currency");
    m.method = JsonRead::str(row, "method", QStringLiteral("cash"));
    // The default above does not cover a method sent as an empty text, which would leave `heading`
    // with the bare key "sales.m_".
    if (m.method.isEmpty())
        m.method = QStringLiteral("cash");
    m.title = JsonRead::str(row, "title");
    m.label = JsonRead::str(row, "label");
    // Reading a missing key from a const Json is not allowed, so the row is checked first; null
    // stands for a missing time.
    m.at = row.is_object() && row.contains("at") ? row["at"] : Json(nullptr);
    m.open = JsonRead::dbl(row, "open");
    m.ref = JsonRead::intv(row, "ref");
    return m;
}

QString AccountMove::heading() const
{
    const QString dot = QStringLiteral(" · ");
    switch (kind) {
    case Kind::payment:
        return tx(QStringLiteral("debts.payment")) + dot + tx(QStringLiteral("sales.m_") + method);
    case Kind::sale:
        return tx(QStringLiteral("debts.sale")) + dot + title;
    case Kind::repair:
        break;
    }
    return tx(QStringLiteral("debts.repair")) + dot + title;
}

QString AccountMove::detail() const
{
    QStringList parts;
    if (!label.isEmpty())
        parts << label;
    parts << Fmt::dateTime(at);
    // A sale with 40 still open names the 40; at zero the part is left out.
    if (kind != Kind::payment && open > 0)
        parts << tx(QStringLiteral("debts.open")) + QStringLiteral(": ") + Fmt::money(open, currency);
    if (kind == Kind::payment && !title.isEmpty())
        parts << title;
    return parts.join(QStringLiteral(" · "));
}

QString AccountMove::signedAmount() const
{
    return Fmt::signedMoney(amount, currency);
}

AccountAnswer AccountAnswer::from(const Json& answer)
{
    AccountAnswer a;
    a.name = JsonRead::str(JsonRead::mapv(answer, "client"), "name");
    a.balances = JsonRead::mapv(answer, "balances");
    a.owed = Fmt::moneyMap(a.balances);
    a.days = int(JsonRead::intv(answer, "days"));
    a.whatsapp = JsonRead::str(answer, "whatsapp");
    for (const Json& row : JsonRead::listv(answer, "statement"))
        a.moves << AccountMove::from(row);
    return a;
}
