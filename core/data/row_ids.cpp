/*
 * Keeps the ids of shown rows in a set, so filtering a further page takes one lookup per row.
 */
#include "core/data/row_ids.h"

void RowIds::reset(const QList<Json>& shown)
{
    ids_.clear();
    ids_.reserve(shown.size());
    for (const Json& row : shown) {
        if (std::optional<JsonId> id = JsonRead::idv(row, idKey_))
            ids_.insert(std::move(*id));
    }
}

QList<Json> RowIds::admit(QList<Json> rows)
{
    QList<Json> fresh;
    fresh.reserve(rows.size());
    QList<JsonId> added;
    for (Json& row : rows) {
        std::optional<JsonId> id = JsonRead::idv(row, idKey_);
        if (id && ids_.contains(*id))
            continue;
        if (id)
            added.append(std::move(*id));
        fresh.append(std::move(row));
    }
    // Ids join only after the loop, so two rows sharing a new id within one page are both
    // admitted.
    for (JsonId& id : added)
        ids_.insert(std::move(id));
    return fresh;
}
