/*
 * Maps a status code to its colour pair and icon through a constant table scanned from the top. A
 * new status needs one entry here, with the light colour before the dark one.
 */
#include "ui/theme/repair_status_style.h"

#include "ui/theme/app_icons.h"

#include <array>

namespace {

// "overdue" is the list's pseudo-status for late tickets, not a state a ticket is stored in.
constexpr std::array kStyles{
    RepairStatusStyle{"pending", {0xFFE8590C, 0xFFF08A4B}, AppIcons::clock},
    RepairStatusStyle{"progress", {0xFF0E8FC9, 0xFF4CB8E8}, AppIcons::spinnerGap},
    RepairStatusStyle{"ready", {0xFF4F46E5, 0xFF8C86F0}, AppIcons::checkCircle},
    RepairStatusStyle{"delivered", {0xFF10A673, 0xFF3CC48A}, AppIcons::truck},
    RepairStatusStyle{"cancelled", {0xFFDC3B3B, 0xFFEE6F68}, AppIcons::xCircle},
    RepairStatusStyle{"overdue", {0xFFE11D48, 0xFFF0587A}, AppIcons::timer},
    RepairStatusStyle{"awaiting", {0xFFD97706, 0xFFE9A13B}, AppIcons::hourglassMedium},
    RepairStatusStyle{"rejected", {0xFFDB2777, 0xFFEC6AA6}, AppIcons::handPalm},
    RepairStatusStyle{"unrepairable", {0xFF64748B, 0xFF94A3B8}, AppIcons::prohibit},
};

} // namespace

// The comparison is exact and case-sensitive: "ready" finds its entry, "Ready" gives null. The
// pointer leads into the static table, so it stays valid and must not be deleted.
const RepairStatusStyle* findRepairStatusStyle(const QString& code)
{
    for (const auto& style : kStyles) {
        if (code == QLatin1String(style.code))
            return &style;
    }
    return nullptr;
}
