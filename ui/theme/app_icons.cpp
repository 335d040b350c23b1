/*
 * Takes a status icon from the repair status styles and asks again for "pending" when the code has
 * none.
 */
#include "ui/theme/app_icons.h"

#include "ui/theme/repair_status_style.h"

TvIcon AppIcons::status(const QString& code)
{
    const RepairStatusStyle* style = findRepairStatusStyle(code);
    // The second result is used without a check, so a "pending" style has to exist.
    if (!style)
        style = findRepairStatusStyle(QStringLiteral("pending"));
    return style->icon;
}
