/*
 * Puts a thin layer over Fusion that changes three things and passes the rest to the base style.
 * It notes whether each palette it polishes is dark, draws the check box indicator from theme
 * values, and fixes that indicator's size. The size reported by pixelMetric() sets the room that
 * drawPrimitive() is later given, so the two belong together.
 */
#include "ui/theme/app_style.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
// Shared by all instances, and empty until the first palette is polished.
std::optional<bool> lastPlatformDark;
} // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

std::optional<bool> AppStyle::platformPaletteDark()
{
    return lastPlatformDark;
}

void AppStyle::polish(QPalette& palette)
{
    // Lightness runs from 0 to 255, so a window colour in the lower half counts as dark. It is
    // read before the base style gets a chance to change the palette.
    lastPlatformDark = palette.color(QPalette::Window).lightness() < 128;
    QProxyStyle::polish(palette);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool ticked = option->state & State_On;
    const bool partly = option->state & State_NoChange;
    // A pen is centred on its path, so moving the box in by half the outline keeps the whole
    // stroke inside the rectangle.
    const qreal inset = AppTheme::kCheckboxSide / 2;
    const QRectF box = QRectF(option->rect).adjusted(inset, inset, -inset, -inset);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it dims box and mark alike; restore() undoes it.
    if (!(option->state & State_Enabled))
        painter->setOpacity(0.5);
    if (ticked || partly) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::checkboxFill(true));
    } else {
        painter->setPen(QPen(AppTheme::radio(false), AppTheme::kCheckboxSide));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawRoundedRect(box, AppTheme::kCheckboxRadius, AppTheme::kCheckboxRadius);
    if (ticked || partly) {
        // If both states were set, the tick would win.
        const TvIcon mark = ticked ? AppIcons::checkBold : AppIcons::minusBold;
        // The mark takes four fifths of the height: 16 for a box of 20. Multiplying first keeps
        // the integer division from giving 0.
        mark.paint(*painter, option->rect, option->rect.height() * 4 / 5, AppColors::white, option->direction);
    }
    painter->restore();
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // One value for width and height keeps the indicator square.
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
        return AppTheme::kCheckboxBox;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
