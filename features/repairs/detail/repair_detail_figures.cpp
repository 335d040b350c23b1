/*
 * Turns the raw detail record into the values the cards draw: the progress step, the money amounts
 * and the timeline entries. These are plain value types without shared state, each made by a
 * static function from Json or a status text, and missing or odd input ends in a usable default.
 */
#include "features/repairs/detail/repair_detail_figures.h"

#include "core/utils/json_read.h"

#include <algorithm>
#include <cmath>

namespace {

double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0;
}

} // namespace

const QStringList& RepairProgress::steps()
{
    static const QStringList s{QStringLiteral("pending"), QStringLiteral("progress"), QStringLiteral("ready"),
                               QStringLiteral("delivered")};
    return s;
}

RepairProgress RepairProgress::of(const QString& status)
{
    RepairProgress p;
    // A cancelled repair keeps step 0 and an empty note, so `cancelled` has to be looked at before
    // the step.
    if (status == QLatin1String("cancelled")) {
        p.cancelled = true;
        return p;
    }
    // Statuses beside the track are counted at one of its four steps: "rejected" counts as
    // "ready", which gives step 2 with the note "rejected".
    QString counted = status;
    if (status == QLatin1String("awaiting"))
        counted = QStringLiteral("progress");
    else if (status == QLatin1String("rejected") || status == QLatin1String("unrepairable"))
        counted = QStringLiteral("ready");
    // An unknown status gives -1 from indexOf, which is raised to 0, the "pending" step.
    p.step = int(std::max<qsizetype>(0, steps().indexOf(counted)));
    if (status == QLatin1String("awaiting") || status == QLatin1String("rejected")
        || status == QLatin1String("unrepairable"))
        p.note = status;
    return p;
}

RepairMoney RepairMoney::from(const Json& repair, double partsCost)
{
    RepairMoney m;
    m.currency = JsonRead::str(repair, "currency");
    m.total = finiteOr0(JsonRead::dbl(repair, "total"));
    m.paid = finiteOr0(JsonRead::dbl(repair, "paid"));
    // Remaining and profit are taken as sent, not worked out from the other amounts.
    m.remaining = finiteOr0(JsonRead::dbl(repair, "remaining"));
    m.cost = finiteOr0(JsonRead::dbl(repair, "cost"));
    m.partsCost = finiteOr0(partsCost);
    m.profit = finiteOr0(JsonRead::dbl(repair, "profit"));
    return m;
}

double RepairMoney::paidShare() const
{
    // 150 paid of 200 gives 0.75; 250 of 200 would give 1.25 and is held at 1. The test on total
    // also keeps the division away from zero.
    if (total > 0)
        return std::clamp(paid / total, 0.0, 1.0);
    return paid > 0 ? 1.0 : 0.0;
}

RepairLogEntry RepairLogEntry::from(const Json& entry)
{
    RepairLogEntry e;
    e.status = JsonRead::str(entry, "status");
    // A missing or null label leaves the optional empty, which sends title() to the translated
    // text.
    if (entry.is_object() && entry.contains("status_label") && !entry["status_label"].is_null())
        e.label = JsonRead::str(entry, "status_label");
    e.at = entry.is_object() && entry.contains("at") ? entry["at"] : Json(nullptr);
    return e;
}

QList<RepairLogEntry> RepairLogEntry::listFrom(const QList<Json>& log)
{
    QList<RepairLogEntry> out;
    out.reserve(log.size());
    // Reverses the order as sent without comparing the `at` values, so the log must arrive oldest
    // first.
    for (auto it = log.crbegin(); it != log.crend(); ++it)
        out.append(from(*it));
    return out;
}

UiText RepairLogEntry::title() const
{
    if (label)
        return UiText(*label);
    // Status "ready" gives the key "status.ready".
    return TextKey(QStringLiteral("status.") + status);
}
