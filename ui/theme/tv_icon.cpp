/*
 * Draws an icon as a glyph of the icon font. paint() works out where it goes and at what pixel
 * ratio, and pixmap() supplies the picture from QPixmapCache or renders it. Everything that alters
 * the pixels must be part of the cache key, or one icon would be shown for another.
 */
#include "ui/theme/tv_icon.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/pixmap_key.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>

QString TvIcon::text() const
{
    const char32_t cp[] = {codePoint_};
    return QString::fromUcs4(cp, 1);
}

QFont TvIcon::font(qreal pixelSize) const
{
    return AppFonts::icons(pixelSize, bold_);
}

QPixmap TvIcon::pixmap(int pixelSize, const QColor& color, Qt::LayoutDirection direction, qreal devicePixelRatio) const
{
    pixelSize = qMax(1, pixelSize);
    const bool mirrored = mirrorsIn(direction);
    // Drawn once into an image and flipped as a bitmap: the mirrored icon is then pixel for
    // pixel the mirror of the upright one, which a flipped painter does not guarantee.
    const QString key = pixmapKey(u'I', quint32(codePoint_), qint32(pixelSize), quint32(color.rgba()), devicePixelRatio,
                                  quint8(bold_), quint8(mirrored));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    // The image is in device pixels: size 24 at ratio 1.5 gives a side of 36, and the font is
    // asked for at that side too.
    const int side = qMax(1, qRound(pixelSize * devicePixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(color);
        p.setFont(font(side));
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, text());
    }
    if (mirrored)
        image = image.mirrored(true, false);
    QPixmap result = QPixmap::fromImage(image);
    // Makes the 36-pixel picture count as 24 logical pixels again, so it is drawn sharp and not
    // enlarged.
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

void TvIcon::paint(QPainter& painter, const QRectF& rect, int pixelSize, const QColor& color,
                   Qt::LayoutDirection direction) const
{
    if (isNull())
        return;
    const QRect bounds = rect.toAlignedRect();
    const QRect logical = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(pixelSize, pixelSize), bounds);
    const QRect target = QStyle::visualRect(direction, bounds, logical);
    // A painter without a device falls back to a ratio of 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(target, pixmap(pixelSize, color, direction, dpr));
}
