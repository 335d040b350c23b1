/*
 * Both fonts use the small body style and differ only in weight.
 */
#include "ui/kit/charts/chart_fonts.h"

#include "ui/theme/app_text_styles.h"

QFont chartLabelFont()
{
    return AppTextStyles::font(TextRole::bodySmall, QFont::DemiBold);
}

QFont chartValueFont()
{
    return AppTextStyles::font(TextRole::bodySmall, QFont::ExtraBold);
}
