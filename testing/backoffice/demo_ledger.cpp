/*
 * Works a customer's account out of the flat ledger list on every call and stores nothing itself.
 * movements() gathers pointers to one customer's rows, and balances(), days() and sales() read
 * that list; days() also takes the result of balances(), so it comes after it. shown() turns one
 * row into its statement form, and sales() picks its fields from that form, so the two agree.
 * Dates pass through shownAt(), which moves them by the shop's day shift.
 */
#include "testing/backoffice/demo_ledger.h"

#include "testing/backoffice/demo_repairs.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool isPayment(const Json& m)
{
    return DemoShop::textOf(m, "type") == QLatin1String("payment");
}

// The shift is in whole days, so the time of day stays as stored. A text that does not match the
// format gives an invalid time, which callers must test before use.
QDateTime shownAt(const DemoShop& shop, const Json& m)
{
    const QDateTime at = QDateTime::fromString(DemoShop::textOf(m, "at"), kDateTimeFormat);
    return at.isValid() ? at.addDays(DemoRepairs::shiftDays(shop)) : at;
}

} // namespace

// The pointers lead into the shop's own data, so they hold only until the ledger array is changed.
QList<const Json*> DemoLedger::movements(const DemoShop& shop, int sCode, int client)
{
    QList<const Json*> out;
    for (const Json& m : DemoShop::listOf(shop.data(), "client_ledger")) {
        if (DemoShop::intOf(m, "s_code") == sCode && DemoShop::intOf(m, "client") == client)
            out.append(&m);
    }
    return out;
}

Json DemoLedger::balances(const QList<const Json*>& movements)
{
    Json sums = Json::object();
    for (const Json* m : movements) {
        const std::string currency = DemoShop::textOf(*m, "currency").toUpper().toStdString();
        const double before = sums.contains(currency) ? sums[currency].get<double>() : 0.0;
        sums[currency] = before + DemoRepairs::amountOf(*m, "amount");
    }
    Json out = Json::object();
    for (auto it = sums.begin(); it != sums.end(); ++it) {
        // Rounding the sum to whole cents removes what adding doubles leaves behind: 0.1 + 0.2 -
        // 0.3 gives a tiny remainder, which rounds to 0 and counts as settled. A credit, below 0,
        // is dropped too.
        const double cents = std::round(it.value().get<double>() * 100);
        if (cents > 0)
            out[it.key()] = DemoRepairs::money(cents / 100);
    }
    return out;
}

int DemoLedger::days(const DemoShop& shop, const QList<const Json*>& movements, const Json& balances)
{
    if (balances.empty())
        return 0;
    QDateTime oldest;
    for (const Json* m : movements) {
        if (isPayment(*m) || DemoRepairs::amountOf(*m, "open") <= 0)
            continue;
        const QDateTime at = shownAt(shop, *m);
        if (at.isValid() && (!oldest.isValid() || at < oldest))
            oldest = at;
    }
    // Calendar days are counted, so a charge from 23:50 yesterday is already 1 day old. A date in
    // the future gives 0, not a negative age.
    return oldest.isValid() ? int(std::max<qint64>(0, oldest.date().daysTo(QDate::currentDate()))) : 0;
}

Json DemoLedger::shown(const DemoShop& shop, const Json& m)
{
    Json row = {{"type", m.value("type", Json("repair"))},
                {"amount", DemoRepairs::money(DemoRepairs::amountOf(m, "amount"))},
                {"currency", DemoShop::textOf(m, "currency").toUpper().toStdString()}};
    if (isPayment(m))
        row["method"] = m.value("method", Json("cash"));
    row["title"] = m.value("title", Json(""));
    row["label"] = m.value("label", Json(""));
    const QDateTime at = shownAt(shop, m);
    row["at"] = at.isValid() ? at.toString(kDateTimeFormat).toStdString() : std::string();
    row["open"] = DemoRepairs::money(DemoRepairs::amountOf(m, "open"));
    // A payment is referred to by its own m_id, a charge by the ref it carries.
    row["ref"] = isPayment(m) ? m.value("m_id", Json(0)) : m.value("ref", Json(0));
    return row;
}

Json DemoLedger::sales(const DemoShop& shop, const QList<const Json*>& movements)
{
    Json out = Json::array();
    for (const Json* m : movements) {
        if (DemoShop::textOf(*m, "type") != QLatin1String("sale"))
            continue;
        const Json row = shown(shop, *m);
        out.push_back({{"id", row["ref"]}, {"total", row["amount"]}, {"currency", row["currency"]}, {"at", row["at"]}});
    }
    return out;
}

QString DemoLedger::whatsapp(const DemoShop& shop, const Json& customer, const QString& text)
{
    QString digits = DemoShop::digitsOf(DemoShop::textOf(customer, "c_phone"));
    if (digits.isEmpty())
        return {};
    const QString code = DemoShop::digitsOf(DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "calling_code"));
    // wa.me wants the country code and no leading zeros: 0500 111 with calling code 90 becomes
    // 90500111. A number that starts with another digit is taken as complete.
    if (digits.startsWith(QLatin1Char('0')) && !code.isEmpty()) {
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        digits = code + digits;
    }
    return QStringLiteral("https://wa.me/") + digits + QStringLiteral("?text=")
           + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString DemoLedger::amountsText(const Json& balances)
{
    QStringList parts;
    for (auto it = balances.begin(); it != balances.end(); ++it)
        parts << QString::fromStdString(it.key()) + QLatin1Char(' ')
                     + QString::number(it.value().get<double>(), 'f', 2);
    return parts.join(QStringLiteral(" + "));
}
