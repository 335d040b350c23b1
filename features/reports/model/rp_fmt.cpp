/*
 * Reads numbers out of JSON values and words them by declared type. ReportValue::of keeps the text
 * and the number side by side, RpFmt::value picks the wording from the two, and RpFmt::delta
 * compares two raw values. Both use trim() for short decimals, and isNumeric() is the gate that
 * decides whether a type is formatted at all.
 */
#include "features/reports/model/rp_fmt.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double kTiny = 0.0001;

double roundAway(double x, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::round(x * scale) / scale; // std::round takes halves away from zero
}

} // namespace

ReportValue ReportValue::of(const Json& value)
{
    // The text "12" gets the number 12 but isNumber false, so it can be formatted and sorted as a
    // number yet told apart from a real one.
    return ReportValue{JsonRead::text(value), RpFmt::num(value), value.is_number()};
}

bool RpFmt::isNumeric(const QString& type)
{
    static const QStringList numeric{QStringLiteral("money"), QStringLiteral("int"), QStringLiteral("qty"),
                                     QStringLiteral("pct"), QStringLiteral("days")};
    return numeric.contains(type);
}

std::optional<double> RpFmt::num(const Json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

QString RpFmt::trim(int digits, double x)
{
    double r = roundAway(x, digits);
    if (r == 0)
        r = 0; // no "-0"
    QString out = QString::number(r, 'f', digits);
    // Only a text with a point is shortened; otherwise "100" would lose its zeros. So "12.50"
    // becomes "12.5" and "12.00" becomes "12".
    if (out.contains(u'.'))
        out.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return out;
}

QString RpFmt::value(const Json& v, const QString& type, const QString& currency)
{
    return value(ReportValue::of(v), type, currency);
}

QString RpFmt::value(const ReportValue& v, const QString& type, const QString& currency)
{
    // An empty value stays empty in every type instead of reading as 0.
    if (v.text.isEmpty())
        return {};
    if (!v.number || !isNumeric(type))
        return v.text;
    const double n = *v.number;
    if (type == QLatin1String("money"))
        return currency.isEmpty() ? Fmt::number(n) : Fmt::money(n, currency);
    if (type == QLatin1String("int"))
        return Fmt::number(std::round(n));
    if (type == QLatin1String("qty"))
        return trim(2, n);
    if (type == QLatin1String("pct"))
        return trim(1, n) + u'%';
    // Only "days" is left here, as isNumeric has turned away unknown types. A new numeric type
    // needs its own branch above.
    return trim(1, n) + u' ' + tx(QStringLiteral("rp.days"));
}

std::optional<ReportDelta> RpFmt::delta(const Json& value, const Json& prev, const QString& type, bool betterDown)
{
    const std::optional<double> p = num(prev);
    if (!p)
        return std::nullopt;
    const double v = num(value).value_or(0);
    const ReportDelta flat{QStringLiteral("= 0%"), std::nullopt};
    // A previous value this close to zero would make the division meaningless, so it is handled
    // below as "new" or unchanged.
    if (std::fabs(*p) >= kTiny) {
        double d = 0;
        QString text;
        if (type == QLatin1String("pct")) {
            d = std::round((v - *p) * 10) / 10;
            text = (d >= 0 ? QStringLiteral("+") : QString()) + trim(1, d) + QStringLiteral(" pt");
        } else {
            // Dividing by the absolute value keeps the sign of the change: from -50 to -25 gives
            // 25 * 1000 / 50 / 10 = 50, shown as "▲ 50%". Percentages above show the difference in
            // points instead, 10 to 12.5 being "+2.5 pt".
            d = std::round((v - *p) * 1000 / std::fabs(*p)) / 10;
            text = (d >= 0 ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + trim(1, std::fabs(d)) + u'%';
        }
        // After rounding to one decimal, d is either 0 or at least 0.1, so this separates the two.
        // A rise is good unless betterDown flips it.
        if (std::fabs(d) >= 0.05)
            return ReportDelta{text, (d > 0) != betterDown};
        return flat;
    }
    if (std::fabs(v) >= kTiny)
        return ReportDelta{tx(QStringLiteral("rp.new")), (v > 0) != betterDown};
    return flat;
}
