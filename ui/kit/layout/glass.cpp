/*
 * Paints a tinted, rounded panel over a blurred picture of what its ancestors draw behind it. The
 * picture is taken again only when the panel's place or size, the window's size or the colour mode
 * changes; other paints reuse it and draw just the tint and the border anew.
 */
#include "ui/kit/layout/glass.h"

#include "ui/kit/paint/shadow_painter.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/pixmap_key.h"
#include "ui/theme/theme_service.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

Glass::Glass(QWidget* child, qreal radius, QMargins padding, qreal blur, QWidget* parent)
    : SingleChildHost(child, padding, parent), radius_(radius), blur_(blur)
{}

QImage paintedBehind(const QWidget* widget, const QRect& area, QImage::Format format)
{
    const qreal dpr = widget->devicePixelRatioF();
    QImage image(area.size() * dpr, format);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QList<QWidget*> chain;
    // Stops at the window and puts the outermost ancestor first, so nearer ones paint over it as
    // on screen.
    for (QWidget* w = widget->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.prepend(w);
    for (QWidget* w : chain) {
        // `area` is in the widget's coordinates and is mapped into each ancestor's. The render
        // flags leave out DrawChildren; with it, the widget itself would be drawn again from
        // within its own paint event.
        const QRect under(widget->mapTo(w, area.topLeft()), area.size());
        // Only the window gets its palette background; below it, what each ancestor paints.
        w->render(&image, QPoint(), QRegion(under),
                  w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    return image;
}

// The panels sit on plain backgrounds, so what their ancestors paint is all that lies behind.
QImage Glass::takeBackdrop_() const
{
    const qreal dpr = devicePixelRatioF();
    // A margin so the blur near the edges draws on real pixels, not on transparency.
    const int margin = int(std::ceil(3 * ShadowPainter::sigmaFor(blur_)));
    const QImage image =
        paintedBehind(this, rect().adjusted(-margin, -margin, margin, margin), QImage::Format_ARGB32_Premultiplied);
    QImage blurred = image;
    // The image is in device pixels, so sigma grows with the ratio.
    ShadowPainter::gaussianBlur(blurred, ShadowPainter::sigmaFor(blur_) * dpr);
    // Cuts the margin off again, also in device pixels: 12 at ratio 2 starts the copy at 24.
    return blurred.copy(QRect(QPoint(margin, margin) * dpr, size() * dpr));
}

void Glass::paintEvent(QPaintEvent*)
{
    const QPoint at = mapTo(window(), QPoint(0, 0));
    const QSize frame = window()->size();
    const QString key = pixmapKey(u'G', qint32(at.x()), qint32(at.y()), qint32(width()), qint32(height()),
                                  qint32(frame.width()), qint32(frame.height()), quint8(ThemeService::isDark()));
    if (key != backdropKey_) {
        backdrop_ = takeBackdrop_();
        backdrop_.setDevicePixelRatio(devicePixelRatioF());
        backdropKey_ = key;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius_, radius_);
    // Keeps the square corners of the backdrop from showing outside the rounded shape.
    p.setClipPath(shape);
    p.drawImage(QPointF(0, 0), backdrop_);
    QLinearGradient tint(rect().topLeft(), rect().bottomRight());
    QColor a = QColor::fromRgba(0xFF144034);
    a.setAlphaF(0.55);
    QColor b = QColor::fromRgba(0xFF071E18);
    b.setAlphaF(0.65);
    tint.setColorAt(0, a);
    tint.setColorAt(1, b);
    p.setPen(QPen(AppColors::white12.color(), 1.0));
    p.setBrush(tint);
    p.drawRoundedRect(r, radius_, radius_);
}
