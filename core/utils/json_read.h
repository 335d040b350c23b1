// Server records are read only through these accessors: the service is loose about types
// (numbers as text, 1 for true, null for absent), and a record must never throw on reading.
#pragma once

#include "core/utils/json.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// A record's id as a value, the one rule by which every list tells its rows apart: a number and
// a text are different ids even where they read alike ("12" is not 12), a number is the same id
// however it is written (12.0 is 12), and null or absent is no id. A boolean, a list or an
// object is an id as it stands.
class JsonId {
public:
    // A whole number id, as the service gives most.
    JsonId(qint64 number);
    // None for null.
    static std::optional<JsonId> of(const Json& value);

    // A text that two ids share exactly when they are the same id.
    const QString& key() const { return key_; }

    friend bool operator==(const JsonId&, const JsonId&) = default;
    friend size_t qHash(const JsonId& id, size_t seed = 0) noexcept { return qHash(id.key_, seed); }

private:
    explicit JsonId(QString key) : key_(std::move(key)) {}
    QString key_;
};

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
    // The id of a record, compared as values (`JsonId`); none when absent or null.
    static std::optional<JsonId> idv(const Json& map, std::string_view key);

    // The text of a single value, as `str` reads it; the empty text for null.
    static QString text(const Json& value);
};
