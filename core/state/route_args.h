// How routes read their one argument, so that every page reads an id, a text or a map entry the
// same way. Each route decides what an argument of the wrong kind means.
#pragma once

#include "core/utils/json.h"

#include <QtGlobal>

#include <limits>
#include <optional>

class RouteArgs {
public:
    RouteArgs() = delete;

    // A number cut towards zero, stopping at the ends of the 64-bit range; none for anything
    // that is not a number (absent, null, a text).
    static std::optional<qint64> integer(const Json& value);
    // An argument that must be a number or absent: `integer` of a number, `fallback` (null for
    // none) when absent; anything else is the caller's error, std::invalid_argument naming `what`.
    static Json id(const Json& value, const Json& fallback, const std::string& what);
    // The record a page opens: `integer` of the value when it is a positive number no larger than
    // `max` (the page's own id type), else 0, which names no record and shows the page's "not
    // found" state.
    static qint64 pageId(const Json& value, qint64 max = std::numeric_limits<qint64>::max());
    // The value's text form: a text as it is, anything else as JSON writes it; absent gives `fallback`.
    static Json textForm(const Json& value, const Json& fallback);
    // A map entry, read only when the argument is a map; absent gives null.
    static Json entry(const Json& argument, const char* key);
};
