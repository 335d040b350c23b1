/*
 * Builds its shadow lists anew on each call from the colours of the moment, so a list kept across
 * a change of mode goes stale.
 */
#include "ui/theme/app_shadows.h"

#include "ui/theme/theme_service.h"

QList<BoxShadow> AppShadows::glow(const TvColor& color)
{
    return {BoxShadow{color.withOpacity(0.35), QPointF(0, 8), 24, 0}};
}

QList<BoxShadow> AppShadows::soft()
{
    // Both modes return two shadows of the same geometry. In dark mode the wide one is
    // transparent, which leaves only the tight black one, at about 30 percent alpha, to be seen.
    if (ThemeService::isDark())
        return {BoxShadow{QColor::fromRgba(0x4D000000), QPointF(0, 1), 3, 0},
                BoxShadow{QColor(Qt::transparent), QPointF(0, 4), 14, 0}};
    const QColor soft = QColor::fromRgba(0x0A102820);
    return {BoxShadow{soft, QPointF(0, 1), 3, 0}, BoxShadow{soft, QPointF(0, 4), 14, 0}};
}
