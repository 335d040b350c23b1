#include "ui/kit/charts/chart_fonts.h"

#include "ui/theme/app_text_styles.h"

QFont chartLabelFont()
{
    QFont f = AppTextStyles::style(TextRole::bodySmall).font;
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont chartValueFont()
{
    QFont f = AppTextStyles::style(TextRole::bodySmall).font;
    f.setWeight(QFont::ExtraBold);
    return f;
}
