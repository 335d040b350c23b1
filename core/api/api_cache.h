// The offline copy: the latest first page of a fixed set of read endpoints, per account.
#pragma once

#include "core/utils/json.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class ApiCache {
public:
    ApiCache() = delete;

    static constexpr const char* kContainer = "tolvaren_cache";
    static constexpr const char* kIndexKey = "_index";
    static constexpr int kMaxKeys = 120;
    static const QStringList& endpoints();

    static void init();
    // The endpoint is one of the list and the query asks for the first page.
    static bool cacheable(const QString& endpoint, const Json& query);
    // Account tag | endpoint | sorted query text; the tag is a digest, never the token.
    static QString key(const QString& endpoint, const Json& query);
    static std::optional<Json> read(const QString& key);
    // Never fails: a store that cannot be written leaves the request unaffected.
    static void write(const QString& key, const Json& answer);
    // The same with the answer's JSON text as it came, when that text parses to the answer.
    static void writeText(const QString& key, std::string text);
    static void clear();
};
