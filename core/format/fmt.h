// How values are shown: amounts and counts in the English number format and dates in the
// interface language, always with ASCII digits.
#pragma once

#include "core/utils/json.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class Fmt {
public:
    Fmt() = delete;

    // A server date-time: null, the empty text and the service's zero date ("0000…") give
    // none; a blank may stand for the "T"; a text without a zone is local time.
    static std::optional<QDateTime> parse(const Json& value);
    static std::optional<QDateTime> parse(const QString& text);

    // Day, abbreviated month and year in the interface language; "—" when it does not parse.
    static QString date(const Json& value);
    static QString date(const QString& text);
    static QString date(const QDateTime& at);
    // Abbreviated month and day, " · ", 24-hour time; "—" when it does not parse.
    static QString dateTime(const Json& value);
    static QString dateTime(const QString& text);
    static QString dateTime(const QDateTime& at);
    // "now", "5 min ago", "in 2 days"…; the empty text when it does not parse.
    static QString relative(const Json& value);
    static QString relative(const QString& text);
    static QString relative(const QDateTime& at);

    static QString greeting(QTime at = QTime::currentTime());

    // Grouped with commas; two decimals only when the fraction is at least 0.005.
    static QString number(std::optional<double> value);
    // The amount with its currency: a known symbol directly before it, another code after
    // it. Without a code given, the store's currency.
    static QString money(std::optional<double> value, std::optional<QString> currency = std::nullopt);
    // Amounts by currency code, each through `money` in the map's own order joined by " + ";
    // zero in the store's currency when the map is empty. A value is read as JsonRead::dbl reads
    // it, so a text or null in a balance never aborts the screen showing it.
    static QString moneyMap(const Json& amounts);
    // A movement's amount: "+ " for zero or more, else "− " (the minus sign), then the absolute
    // amount through `money`.
    static QString signedMoney(double amount, const QString& currency);

    static QString latin(const QString& text);

    // The current interface language code; "en" when none is set.
    static QString loc();

    // Where `money` finds the store's currency; without one it shows the number alone.
    static void setCurrencyProvider(std::function<QString()> provider);
};
