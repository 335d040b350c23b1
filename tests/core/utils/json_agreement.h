// What JsonTextParser is held to, shared by its test and its fuzz target: the reading it
// replaced (the nesting scan, then Json::parse), and whether two readings agree in every
// respect a caller can see: accepted or refused, the text they print, and, value by value, the
// kind (unsigned, signed or double; a double to the bit) and the members' order.
#pragma once

#include "core/utils/json_limits.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

namespace json_agreement {

inline std::optional<Json> reference(std::string_view text, int maxDepth)
{
    if (!JsonLimits::nestingWithin(text, maxDepth))
        return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

inline bool sameValue(const Json& a, const Json& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j)
            if (i.key() != j.key() || !sameValue(*i, *j))
                return false;
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i]))
                return false;
        return true;
    }
    case Json::value_t::number_float:
        return std::bit_cast<uint64_t>(a.get<double>()) == std::bit_cast<uint64_t>(b.get<double>());
    default:
        return a == b;
    }
}

inline bool agree(const std::optional<Json>& a, const std::optional<Json>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (sameValue(*a, *b) && a->dump() == b->dump());
}

} // namespace json_agreement
