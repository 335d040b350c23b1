/*
 * Maps a status string to its colour group by a linear scan of one constant table, with muted as
 * the result when no row matches.
 */
#include "features/hr/model/hr_status.h"

#include <array>
#include <utility>

namespace {

// Both tables at once: no value is a day status and a pay status alike.
constexpr std::array<std::pair<const char*, HrTone>, 18> kTones{{
    {"in", HrTone::success},
    {"left", HrTone::primary},
    {"not_yet", HrTone::warning},
    {"absent", HrTone::danger},
    {"rest", HrTone::muted},
    {"leave", HrTone::info},
    {"sick", HrTone::info},
    {"off", HrTone::muted},
    {"present", HrTone::success},
    {"working", HrTone::success},
    {"no_out", HrTone::warning},
    {"future", HrTone::muted},
    {"not_employed", HrTone::muted},
    {"no_record", HrTone::muted},
    {"due", HrTone::warning},
    {"partial", HrTone::primary},
    {"paid", HrTone::success},
    {"nothing", HrTone::muted},
}};

} // namespace

HrTone HrStatus::tone(const QString& status)
{
    // The array size is written out and must change with the rows: a size above the row count
    // would leave a null entry that matches an empty status and returns success.
    for (const auto& [value, tone] : kTones) {
        if (status == QLatin1String(value))
            return tone;
    }
    return HrTone::muted;
}
