#include "ui/theme/app_shadows.h"

QList<BoxShadow> AppShadows::glow(const TvColor& color)
{
    return {BoxShadow{color.withOpacity(0.35), QPointF(0, 8), 24, 0}};
}
