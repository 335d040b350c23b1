/*
 * Looks up a status code's colour, giving muted for unknown codes.
 */
#include "app/theme/app_colors.h"

#include "app/theme/repair_status_style.h"

TvColor AppColors::status(const QString& code)
{
    const RepairStatusStyle* style = findRepairStatusStyle(code);
    return style ? style->color : muted;
}
