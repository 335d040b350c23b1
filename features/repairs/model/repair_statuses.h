// The status codes a repair ticket moves through, in the order every status choice, tab and
// message list shows them. A shop may hide three of them; "overdue" is only a filter and a
// badge, never a status a ticket holds.
#pragma once

#include "core/utils/json.h"

#include <QString>
#include <QStringList>

class RepairStatus {
public:
    RepairStatus() = delete;

    static constexpr const char* kOverdue = "overdue";

    // The eight codes in their order.
    static const QStringList& all();
    // A shop may hide it with "st_<code>" false in its field settings.
    static bool hideable(const QString& code);
};

// The codes the shop offers: all eight minus each hideable one whose "st_<code>" in
// `fieldShow` is exactly false, unless it is `current` (a ticket keeps its own status).
QStringList repairStatusesFor(const Json& fieldShow, const QString& current = {});
// The same over the signed-in shop's field settings.
QStringList repairStatuses(const QString& current = {});
