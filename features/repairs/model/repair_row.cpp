/*
 * Fills a row in one pass: texts for display go through ShownText::line(), while the status code
 * is left as it came.
 */
#include "features/repairs/model/repair_row.h"

#include "core/utils/json_read.h"
#include "core/utils/shown_text.h"

RepairRow RepairRow::from(const Json& row)
{
    RepairRow r;
    r.id = JsonRead::idv(row, "r_id");
    r.track = ShownText::line(JsonRead::str(row, "track"));
    r.status = JsonRead::str(row, "status");
    // An empty code counts as missing too.
    if (r.status.isEmpty())
        r.status = QStringLiteral("pending");
    // Left unset for a missing or null label, so that none differs from an empty text.
    if (row.is_object() && row.contains("status_label") && !row["status_label"].is_null())
        r.statusLabel = ShownText::line(JsonRead::str(row, "status_label"));
    r.overdue = row.is_object() && row.contains("is_overdue") && row["is_overdue"].is_boolean()
                && row["is_overdue"].get<bool>();
    r.overdueLoose = JsonRead::boolv(row, "is_overdue");
    const Json client = JsonRead::mapv(row, "client");
    r.clientName = ShownText::line(JsonRead::str(client, "name"));
    r.clientPhone = ShownText::line(JsonRead::str(client, "phone"));
    // Kept beside the text, because deviceTitle alone cannot tell a missing or null title from an
    // empty one.
    r.hasDeviceTitle = row.is_object() && row.contains("device_title") && !row["device_title"].is_null();
    r.deviceTitle = ShownText::line(JsonRead::str(row, "device_title"));
    r.problem = ShownText::line(JsonRead::str(row, "problem"));
    r.total = JsonRead::dbl(row, "total");
    r.remaining = JsonRead::dbl(row, "remaining");
    r.currency = ShownText::line(JsonRead::str(row, "currency"));
    // A missing time becomes a JSON null, the same as a stored null.
    r.dueAt = row.is_object() && row.contains("due_at") ? row["due_at"] : Json(nullptr);
    return r;
}
