// The ids of the rows a list shows, gathered once and then kept as pages arrive, so that telling
// a page's new rows from those already shown costs that page, not every row shown so far. Ids
// are told apart as `JsonId` compares them.
#pragma once

#include "core/utils/json.h"
#include "core/utils/json_read.h"

#include <QList>
#include <QSet>

#include <string>

class RowIds {
public:
    explicit RowIds(std::string idKey) : idKey_(std::move(idKey)) {}

    const std::string& idKey() const { return idKey_; }
    // Gathers the ids of `shown` again, forgetting every other.
    void reset(const QList<Json>& shown);
    void clear() { ids_.clear(); }
    // The rows of `rows` whose id is not among those kept, in their order (a row without an id
    // is always new); their ids are kept from then on. Rows of one page are not told apart.
    QList<Json> admit(QList<Json> rows);

private:
    std::string idKey_;
    QSet<JsonId> ids_;
};
