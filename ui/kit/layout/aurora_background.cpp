/*
 * Paints a vertical gradient with a round glow over it. The static functions work out and draw the
 * picture for a given area, and the paint event keeps their result in a pixmap that it draws again
 * until the key changes.
 */
#include "ui/kit/layout/aurora_background.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/pixmap_key.h"
#include "ui/theme/theme_service.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

AuroraBackground::AuroraBackground(QWidget* child, qreal intensity, QWidget* parent)
    : SingleChildHost(child, {}, parent), intensity_(intensity)
{}

QPointF AuroraBackground::glowCentre(const QSize& size)
{
    // Top edge, 85 % of the way from the middle to the right edge; not mirrored.
    return QPointF(size.width() / 2.0 + 0.85 * size.width() / 2.0, 0.0);
}

qreal AuroraBackground::glowRadius(const QSize& size)
{
    // The shorter side decides: 400 by 800 gives 440.
    return 1.1 * std::min(size.width(), size.height());
}

void AuroraBackground::paintBackground(QPainter& painter, const QRect& rect)
{
    QLinearGradient base(rect.topLeft(), rect.bottomLeft());
    base.setColorAt(0, AppColors::dark.color());
    base.setColorAt(1, AppColors::darker.color());
    painter.fillRect(rect, base);
    const qreal radius = glowRadius(rect.size());
    // An empty area has no glow to draw.
    if (radius <= 0)
        return;
    QRadialGradient glow(rect.topLeft() + glowCentre(rect.size()), radius);
    glow.setColorAt(0, AppColors::lime.withOpacity(0.07));
    // The glow ends in the same lime at zero alpha, so it fades out without shifting in hue, and
    // nothing is added beyond the radius.
    QColor clear = AppColors::lime.color();
    clear.setAlpha(0);
    glow.setColorAt(1, clear);
    painter.fillRect(rect, glow);
}

void AuroraBackground::paintEvent(QPaintEvent*)
{
    // Gradients of a whole screen are drawn once per size and mode, then only blitted.
    const qreal dpr = devicePixelRatioF();
    const QString key = pixmapKey(u'A', qint32(width()), qint32(height()), dpr, quint8(ThemeService::isDark()));
    if (key != cacheKey_) {
        // Sized in device pixels, while the ratio set next lets the painting go on in logical
        // ones: 400 wide at ratio 2 is 800 pixels.
        QPixmap pm(size() * dpr);
        pm.setDevicePixelRatio(dpr);
        QPainter pp(&pm);
        paintBackground(pp, QRect(QPoint(0, 0), size()));
        cache_ = pm;
        cacheKey_ = key;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, cache_);
}
