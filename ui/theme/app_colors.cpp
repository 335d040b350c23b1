/*
 * Takes a status colour from the repair status style of that code, so no second list of codes is
 * kept here.
 */
#include "ui/theme/app_colors.h"

#include "ui/theme/repair_status_style.h"

TvColor AppColors::status(const QString& code)
{
    const RepairStatusStyle* style = findRepairStatusStyle(code);
    return style ? style->color : muted;
}
