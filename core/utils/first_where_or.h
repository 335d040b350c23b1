#pragma once

#include <optional>

// The first element for which `test` holds, or none.
template <typename Container, typename Test>
auto firstWhereOr(const Container& items, Test test) -> std::optional<typename Container::value_type>
{
    for (const auto& item : items) {
        if (test(item))
            return item;
    }
    return std::nullopt;
}
