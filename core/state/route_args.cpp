/*
 * Turns loosely typed JSON arguments into ids, texts and map entries; the number readers share
 * integer(), so cutting and clamping are the same for them.
 */
#include "core/state/route_args.h"

#include <cmath>
#include <limits>
#include <stdexcept>

std::optional<qint64> RouteArgs::integer(const Json& value)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // Unsigned goes first because is_number_integer() is also true for it, and a value above kMax
    // would not fit there.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n > std::uint64_t(kMax) ? kMax : qint64(n);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (std::isnan(d))
            return std::nullopt;
        constexpr double lo = double(std::numeric_limits<qint64>::min());
        // kMax has no exact double and rounds up to 2^63, so d equal to hi is clamped too:
        // converting it would overflow.
        constexpr double hi = double(kMax);
        if (d <= lo)
            return std::numeric_limits<qint64>::min();
        if (d >= hi)
            return kMax;
        return qint64(d);
    }
    return std::nullopt;
}

Json RouteArgs::id(const Json& value, const Json& fallback, const std::string& what)
{
    if (value.is_null())
        return fallback;
    if (const std::optional<qint64> n = integer(value))
        return *n;
    throw std::invalid_argument(what + " must be a number, got " + value.dump());
}

qint64 RouteArgs::pageId(const Json& value, qint64 max)
{
    // With max 100, 2.9 gives 2, while 0.5, 101 and a text give 0.
    const std::optional<qint64> n = integer(value);
    return n && *n > 0 && *n <= max ? *n : 0;
}

Json RouteArgs::textForm(const Json& value, const Json& fallback)
{
    if (value.is_null())
        return fallback;
    // Returned directly, since dump() would put quotes around it.
    if (value.is_string())
        return value;
    return value.dump();
}

Json RouteArgs::entry(const Json& argument, const char* key)
{
    if (!argument.is_object())
        return nullptr;
    const auto it = argument.find(key);
    return it == argument.end() ? Json(nullptr) : *it;
}
