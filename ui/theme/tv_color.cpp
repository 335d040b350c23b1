/*
 * Picks a token's light or dark value from the process-wide flag at each read.
 */
#include "ui/theme/tv_color.h"

#include "ui/theme/theme_service.h"

quint32 TvColor::argb() const
{
    return ThemeService::isDark() ? dark_ : light_;
}

QColor TvColor::withOpacity(qreal opacity) const
{
    QColor c = color();
    c.setAlphaF(float(qBound(0.0, opacity, 1.0)));
    return c;
}
