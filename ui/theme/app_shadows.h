// Shared shadows.
#pragma once

#include "ui/theme/tv_color.h"

#include <QColor>
#include <QList>
#include <QPointF>

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;
};

class AppShadows {
public:
    AppShadows() = delete;

    // A soft glow in the token's colour of the mode in force; read it when painting.
    static QList<BoxShadow> glow(const TvColor& color);
    // The two soft shadows of a card (and of a round button) in the mode in force.
    static QList<BoxShadow> soft();
};
