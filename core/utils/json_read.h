// Server records are read only through these accessors: the service is loose about types
// (numbers as text, 1 for true, null for absent), and a record must never throw on reading.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <string_view>

class JsonRead {
public:
    JsonRead() = delete;

    // Every accessor treats a `map` that is not an object as empty.

    // Text as the value reads (numbers and booleans as their JSON text); `fallback` when absent or null.
    static QString str(const Json& map, std::string_view key, const QString& fallback = {});
    // A number truncated toward zero; else the value's text read as a whole decimal number; else 0.
    static qint64 intv(const Json& map, std::string_view key);
    // A number; else the value's text read as a real number; else 0.
    static double dbl(const Json& map, std::string_view key);
    // True only for true, the number 1, "1" and "true".
    static bool boolv(const Json& map, std::string_view key);
    // A copy of a nested object; else an empty object.
    static Json mapv(const Json& map, std::string_view key);
    // Copies of the object items of a nested list, other items left out; else an empty list.
    static QList<Json> listv(const Json& map, std::string_view key);
    // The same, the items moved out of `map` instead of copied.
    static QList<Json> takeList(Json& map, std::string_view key);

    // The text of a single value, as `str` reads it; the empty text for null.
    static QString text(const Json& value);
};
