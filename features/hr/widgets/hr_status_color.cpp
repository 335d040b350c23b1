/*
 * Turns an HR status into a theme colour in two steps: the status gives a tone and the tone gives
 * the colour, with muted for whatever the other cases do not name.
 */
#include "features/hr/widgets/hr_status_color.h"
#include "features/hr/hr.h"

#include "ui/theme/app_colors.h"

TvColor hrToneColor(HrTone tone)
{
    switch (tone) {
    case HrTone::success:
        return AppColors::success;
    case HrTone::primary:
        return AppColors::primary;
    case HrTone::warning:
        return AppColors::warning;
    case HrTone::danger:
        return AppColors::danger;
    case HrTone::info:
        return AppColors::info;
    case HrTone::muted:
        break;
    }
    return AppColors::muted;
}

TvColor hrStatusColor(const QString& status)
{
    return hrToneColor(HrStatus::tone(status));
}
