/*
 * Turns amounts, counts and server date-times into display text. Date inputs are first reduced to
 * an optional QDateTime, so a missing or unreadable one reaches the shared formatters as none, and
 * each of these has its own fallback text. Amounts pass from money to number and on to
 * fixedHalfAway, which rounds decimal digits rather than the binary value. The store's currency
 * comes from a callback kept for the whole process, which must be set before money can show a
 * currency that the caller left out.
 */
#include "core/format/fmt.h"

#include "core/state/translation.h"
#include "core/utils/bidi.h"
#include "core/utils/json_read.h"
#include "core/utils/latin_digits.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace {

std::function<QString()>& currencyProvider()
{
    // Built on first use, so the provider can be set at any point of startup, static
    // initialization included.
    static std::function<QString()> provider;
    return provider;
}

struct DatePatterns {
    const char* date;     // year, abbreviated month, day
    const char* monthDay; // abbreviated month, day
};

// Qt 6.4 has no date skeletons, so each language's forms of "yMMMd" and "MMMd" are written out.
DatePatterns patternsFor(const QString& code)
{
    static const QHash<QString, DatePatterns> table = {
        {QStringLiteral("ar"), {"d MMM yyyy", "d MMM"}},  {QStringLiteral("de"), {"d. MMM yyyy", "d. MMM"}},
        {QStringLiteral("en"), {"MMM d, yyyy", "MMM d"}}, {QStringLiteral("fr"), {"d MMM yyyy", "d MMM"}},
        {QStringLiteral("tr"), {"d MMM yyyy", "d MMM"}},
    };
    // A language outside the table gets the English order, though the month name still comes from
    // the locale made from its code.
    return table.value(code, table.value(QStringLiteral("en")));
}

const QString kNoDate = QStringLiteral("—");

// Rounds the shortest decimal form of `x` to `decimals` places, halves away from zero,
// so that 2.675 gives 2.68 as written rather than 2.67 as stored in binary.
QString fixedHalfAway(double x, int decimals)
{
    char buf[512];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // so 2.675 arrives here as exactly those digits.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
    if (ec != std::errc())
        return QString::number(x, 'f', decimals);
    std::string s(buf, end);
    std::string whole = s;
    std::string frac;
    if (const auto dot = s.find('.'); dot != std::string::npos) {
        whole = s.substr(0, dot);
        frac = s.substr(dot + 1);
    }
    bool roundUp = false;
    if (frac.size() > static_cast<size_t>(decimals)) {
        // The first dropped digit decides alone: in decimal text, a 5 or more there already means
        // half or above.
        roundUp = frac[decimals] >= '5';
        frac.resize(decimals);
    }
    frac.append(decimals - frac.size(), '0');
    if (roundUp) {
        // The carry runs over both parts as one number: 2.395 at two places holds 239, which
        // becomes 240 and is split again as 2.40.
        std::string digits = whole + frac;
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        // Every digit was a 9, as when 9.999 at no places turns its 9 into 0; the leading 1 then
        // makes it 10.
        if (i < 0)
            digits.insert(digits.begin(), '1');
        whole = digits.substr(0, digits.size() - decimals);
        frac = digits.substr(digits.size() - decimals);
    }

    QString grouped;
    const int n = static_cast<int>(whole.size());
    for (int k = 0; k < n; ++k) {
        // Counts from the right: 1234567 gets its commas before the 2 and the 5.
        if (k > 0 && (n - k) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += QLatin1Char(whole[k]);
    }
    // A value rounded to nothing loses its sign: -0.004 shows as 0, not -0.
    const bool zero =
        whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos;
    QString out = (x < 0 && !zero) ? QStringLiteral("-") + grouped : grouped;
    if (decimals > 0)
        out += QLatin1Char('.') + QString::fromStdString(frac);
    return out;
}

QString relativeOf(const std::optional<QDateTime>& at)
{
    if (!at)
        return {};
    // Positive when the moment lies ahead, which later picks the "in" keys over the "ago" ones.
    const qint64 d = QDateTime::currentDateTime().msecsTo(*at);
    const qint64 a = d < 0 ? -d : d;
    constexpr qint64 minute = 60'000;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    if (a < minute)
        return tx(QStringLiteral("time.now"));
    QString unit;
    qint64 count = 0;
    // Only the largest unit is kept and the division cuts off the rest: 47 hours ago counts as 1
    // day.
    if (a >= day) {
        unit = QStringLiteral("d");
        count = a / day;
    } else if (a >= hour) {
        unit = QStringLiteral("h");
        count = a / hour;
    } else {
        unit = QStringLiteral("m");
        count = a / minute;
    }
    const QString key = (d < 0 ? QStringLiteral("time.ago_") : QStringLiteral("time.in_")) + unit;
    return tx(key, {{QStringLiteral("n"), QString::number(count)}});
}

QString dateOf(const std::optional<QDateTime>& at)
{
    if (!at)
        return kNoDate;
    const QString code = Fmt::loc();
    const QLocale locale(code);
    // A locale such as Arabic may write its own digits, so the finished text is converted as a
    // whole.
    return Fmt::latin(locale.toString(at->toLocalTime().date(), QString::fromLatin1(patternsFor(code).date)));
}

QString dateTimeOf(const std::optional<QDateTime>& at)
{
    if (!at)
        return kNoDate;
    const QString code = Fmt::loc();
    const QLocale locale(code);
    const QDateTime local = at->toLocalTime();
    const QString day = locale.toString(local.date(), QString::fromLatin1(patternsFor(code).monthDay));
    const QString time = locale.toString(local.time(), QStringLiteral("HH:mm"));
    return Fmt::latin(day + QStringLiteral(" · ") + time);
}

} // namespace

std::optional<QDateTime> Fmt::parse(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    return parse(JsonRead::text(value));
}

std::optional<QDateTime> Fmt::parse(const QString& text)
{
    if (text.isEmpty() || text.startsWith(QLatin1String("0000")))
        return std::nullopt;
    QString iso = text;
    if (const auto blank = iso.indexOf(QLatin1Char(' ')); blank >= 0)
        iso[blank] = QLatin1Char('T');
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

QString Fmt::date(const Json& value)
{
    return dateOf(parse(value));
}
QString Fmt::date(const QString& text)
{
    return dateOf(parse(text));
}
QString Fmt::date(const QDateTime& at)
{
    // An invalid QDateTime becomes none here, because the shared formatter tests only for absence.
    return dateOf(at.isValid() ? std::optional(at) : std::nullopt);
}

QString Fmt::dateTime(const Json& value)
{
    return dateTimeOf(parse(value));
}
QString Fmt::dateTime(const QString& text)
{
    return dateTimeOf(parse(text));
}
QString Fmt::dateTime(const QDateTime& at)
{
    return dateTimeOf(at.isValid() ? std::optional(at) : std::nullopt);
}

QString Fmt::relative(const Json& value)
{
    return relativeOf(parse(value));
}
QString Fmt::relative(const QString& text)
{
    return relativeOf(parse(text));
}
QString Fmt::relative(const QDateTime& at)
{
    return relativeOf(at.isValid() ? std::optional(at) : std::nullopt);
}

QString Fmt::greeting(QTime at)
{
    // An invalid time has hour -1 and so greets as morning; hours 12 through 17 are afternoon.
    const int hour = at.hour();
    if (hour < 12)
        return tx(QStringLiteral("greet.morning"));
    if (hour > 17)
        return tx(QStringLiteral("greet.evening"));
    return tx(QStringLiteral("greet.afternoon"));
}

QString Fmt::number(std::optional<double> value)
{
    const double x = value.value_or(0.0);
    // NaN and the infinities leave early, since they have no digits to round or group.
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
    // This is the distance to the nearest whole number, not the part after the point: 12.996 lies
    // 0.004 from 13 and shows as 13, while 2.675 lies 0.325 from 3 and shows as 2.68.
    const double f = x - std::round(x); // std::round takes halves away from zero
    const bool cents = f != 0 && std::fabs(f) >= 0.005;
    return fixedHalfAway(x, cents ? 2 : 0);
}

QString Fmt::money(std::optional<double> value, std::optional<QString> currency)
{
    // Only an absent currency asks the provider; an empty code passed in is kept and shows the
    // number alone.
    if (!currency) {
        const auto& provider = currencyProvider();
        currency = provider ? provider() : QString();
    }
    // Upper case comes first, so "usd" finds the dollar sign and an unknown code is shown in
    // capitals.
    const QString code = currency->toUpper();
    static const QHash<QString, QString> symbols = {
        {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("EUR"), QStringLiteral("€")},
        {QStringLiteral("TRY"), QStringLiteral("₺")},
        {QStringLiteral("GBP"), QStringLiteral("£")},
    };
    const QString amount = number(value);
    QString text = amount;
    if (const auto symbol = symbols.constFind(code); symbol != symbols.cend())
        text = *symbol + amount;
    else if (!code.isEmpty())
        text = amount + QLatin1Char(' ') + code;
    // In a right-to-left language an amount is one left-to-right run wherever it stands: after an
    // Arabic word the digits would otherwise turn Arabic numbers and the sign move behind them, so
    // one card would show "₺1,200" and the next "1,000₺".
    return Translation::instance().isRtl() ? ltrRun(text) : text;
}

QString Fmt::moneyMap(const Json& amounts)
{
    QStringList parts;
    if (amounts.is_object()) {
        for (auto it = amounts.begin(); it != amounts.end(); ++it)
            parts << money(JsonRead::dbl(amounts, it.key()), QString::fromStdString(it.key()));
    }
    // Also reached when the JSON is not an object.
    if (parts.isEmpty())
        return money(0);
    return parts.join(QStringLiteral(" + "));
}

QString Fmt::signedMoney(double amount, const QString& currency)
{
    // The sign stands before the currency symbol, so the amount is passed on without its own:
    // -12.5 in USD gives "− $12.50".
    const QString sign = amount >= 0 ? QStringLiteral("+ ") : QString(QChar(0x2212)) + QLatin1Char(' ');
    return sign + money(std::abs(amount), currency);
}

QString Fmt::latin(const QString& text)
{
    return toLatinDigits(text);
}

QString Fmt::loc()
{
    const QString code = Translation::instance().language();
    return code.isEmpty() ? QStringLiteral("en") : code;
}

void Fmt::setCurrencyProvider(std::function<QString()> provider)
{
    currencyProvider() = std::move(provider);
}
