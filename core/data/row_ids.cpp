#include "core/data/row_ids.h"

#include "core/utils/json_read.h"

#include <optional>

namespace {

// The row's id as text, or none for a row that has none.
std::optional<QString> idOf(const Json& row, const std::string& key)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return std::nullopt;
    return JsonRead::str(row, key);
}

} // namespace

void RowIds::reset(const QList<Json>& shown)
{
    ids_.clear();
    ids_.reserve(shown.size());
    for (const Json& row : shown) {
        if (std::optional<QString> id = idOf(row, idKey_))
            ids_.insert(std::move(*id));
    }
}

QList<Json> RowIds::admit(QList<Json> rows)
{
    QList<Json> fresh;
    fresh.reserve(rows.size());
    QList<QString> added;
    for (Json& row : rows) {
        std::optional<QString> id = idOf(row, idKey_);
        if (id && ids_.contains(*id))
            continue;
        if (id)
            added.append(std::move(*id));
        fresh.append(std::move(row));
    }
    for (QString& id : added)
        ids_.insert(std::move(id));
    return fresh;
}
