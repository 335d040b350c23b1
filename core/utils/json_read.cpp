#include "core/utils/json_read.h"

#include <cmath>
#include <limits>

namespace {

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
    constexpr double hi = 9223372036854775808.0;
    if (x <= lo)
        return std::numeric_limits<qint64>::min();
    if (x >= hi)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(x);
}

} // namespace

QString JsonRead::text(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString JsonRead::str(const Json& map, std::string_view key, const QString& fallback)
{
    const Json* v = find(map, key);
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
        return u > static_cast<quint64>(top) ? top : static_cast<qint64>(u);
    }
    if (v->is_number_integer())
        return v->get<qint64>();
    if (v->is_number_float())
        return truncated(v->get<double>());
    bool ok = false;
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
