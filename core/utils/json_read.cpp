/*
 * Reads single fields out of loosely typed JSON objects and turns ids into comparable keys. The
 * accessors look a field up through find, which gives null for a missing key or a map that is no
 * object, and then convert by the value's actual type, falling back to a default instead of
 * failing. Numbers held as text go through JsonRead::text before they are parsed. JsonId::of
 * builds a key from a kind letter and the value's text, so that comparing ids is comparing
 * strings.
 */
#include "core/utils/json_read.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// The pointer leads into `map`, so it is good only while the map lives and is not changed.
const Json* find(const Json& map, std::string_view key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

qint64 truncated(double x)
{
    // Out-of-range conversion is undefined behaviour, so the ends are clamped first.
    if (std::isnan(x))
        return 0;
    constexpr double lo = -9223372036854775808.0;
    // This is 2^63, one above the largest qint64, which a double cannot hold exactly; hence >= in
    // the test below.
    constexpr double hi = 9223372036854775808.0;
    if (x <= lo)
        return std::numeric_limits<qint64>::min();
    if (x >= hi)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(x);
}

// A number's id text: every whole value as its digits, whatever type it came in, so that 12,
// 12.0 and 1.2e1 are one id; any other real as the shortest digits that give it back.
QString numberKey(const Json& v)
{
    // Asked first because is_number_integer is also true for unsigned values, and those above the
    // qint64 range would come out negative.
    if (v.is_number_unsigned())
        return QString::number(v.get<quint64>());
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    const double x = v.get<double>();
    constexpr double two63 = 9223372036854775808.0;
    if (std::isfinite(x) && x == std::trunc(x)) {
        if (x >= -two63 && x < two63)
            return QString::number(qint64(x));
        // Whole reals from 2^63 up to below 2^64 fit only the unsigned type, and so match the same
        // id sent as an integer.
        if (x > 0 && x < 2 * two63)
            return QString::number(quint64(x));
    }
    // Not whole, or beyond every integer: the text holds a point or an exponent, never plain digits.
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// The same form that `of` gives a whole number, so JsonId(12) and an id read from 12.0 both have
// the key "n12".
JsonId::JsonId(qint64 number) : key_(QLatin1Char('n') + QString::number(number)) {}

std::optional<JsonId> JsonId::of(const Json& value)
{
    // The kind leads the key, so that a text never meets a number of the same digits.
    if (value.is_null())
        return std::nullopt;
    if (value.is_number())
        return JsonId(QLatin1Char('n') + numberKey(value));
    if (value.is_string())
        return JsonId(QLatin1Char('s') + QString::fromStdString(value.get_ref<const std::string&>()));
    if (value.is_boolean())
        return JsonId(QLatin1String(value.get<bool>() ? "b1" : "b0"));
    // Lists and objects compare by their dumped text, in which key order counts: the same members
    // in another order are another id.
    return JsonId(QLatin1Char('j') + JsonRead::text(value));
}

QString JsonRead::text(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    // Broken UTF-8 inside a nested text is replaced, as dump would otherwise throw.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString JsonRead::str(const Json& map, std::string_view key, const QString& fallback)
{
    const Json* v = find(map, key);
    // Only absent and null take the fallback; an empty text is returned as it is.
    if (!v || v->is_null())
        return fallback;
    return text(*v);
}

qint64 JsonRead::intv(const Json& map, std::string_view key)
{
    const Json* v = find(map, key);
    if (!v)
        return 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<quint64>();
        constexpr auto top = std::numeric_limits<qint64>::max();
        // Values above the qint64 range become its maximum instead of wrapping to a negative
        // number.
        return u > static_cast<quint64>(top) ? top : static_cast<qint64>(u);
    }
    if (v->is_number_integer())
        return v->get<qint64>();
    if (v->is_number_float())
        return truncated(v->get<double>());
    bool ok = false;
    // The whole text must be an integer: "12" gives 12, while "12.5", "true" and the empty text of
    // null give 0.
    const qint64 n = text(*v).toLongLong(&ok, 10);
    return ok ? n : 0;
}

double JsonRead::dbl(const Json& map, std::string_view key)
{
    const Json* v = find(map, key);
    if (!v)
        return 0;
    if (v->is_number())
        return v->get<double>();
    bool ok = false;
    const double x = text(*v).toDouble(&ok);
    return ok ? x : 0;
}

bool JsonRead::boolv(const Json& map, std::string_view key)
{
    const Json* v = find(map, key);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() == 1.0;
    if (v->is_string()) {
        // An exact match, so "True" and "yes" read as false.
        const auto& s = v->get_ref<const std::string&>();
        return s == "1" || s == "true";
    }
    return false;
}

Json JsonRead::mapv(const Json& map, std::string_view key)
{
    const Json* v = find(map, key);
    if (v && v->is_object())
        return *v;
    return Json::object();
}

QList<Json> JsonRead::takeList(Json& map, std::string_view key)
{
    QList<Json> out;
    if (!map.is_object())
        return out;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_array())
        return out;
    out.reserve(qsizetype(it->size()));
    for (Json& item : *it) {
        // A moved-out item leaves null in its place, so the array keeps its length and a second
        // call finds none of these objects.
        if (item.is_object())
            out.append(std::move(item));
    }
    return out;
}

QList<Json> JsonRead::listv(const Json& map, std::string_view key)
{
    QList<Json> out;
    const Json* v = find(map, key);
    if (!v || !v->is_array())
        return out;
    out.reserve(qsizetype(v->size()));
    for (const Json& item : *v) {
        if (item.is_object())
            out.append(item);
    }
    return out;
}

std::optional<JsonId> JsonRead::idv(const Json& map, std::string_view key)
{
    const Json* v = find(map, key);
    // A null value also ends as no id, through JsonId::of.
    return v ? JsonId::of(*v) : std::nullopt;
}
