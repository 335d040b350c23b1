#include "ui/kit/paint/shadow_painter.h"

#include "ui/theme/pixmap_key.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Box widths whose three passes add up to a Gaussian of deviation `sigma`.
std::vector<int> boxesFor(qreal sigma)
{
    const int n = 3;
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    const int mi = int(std::round(m));
    std::vector<int> sizes;
    for (int i = 0; i < n; ++i)
        sizes.push_back(i < mi ? lower : upper);
    return sizes;
}

// One running-sum pass of half-width `r` along lines of `count` pixels `stride` apart.
void boxPass(const quint32* src, quint32* dst, int lines, int count, int lineStep, int stride, int r)
{
    if (r <= 0) {
        for (int l = 0; l < lines; ++l)
            for (int i = 0; i < count; ++i)
                dst[l * lineStep + i * stride] = src[l * lineStep + i * stride];
        return;
    }
    const int span = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        const quint32* in = src + l * lineStep;
        quint32* out = dst + l * lineStep;
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= count)
                return; // outside counts as transparent
            const quint32 p = in[i * stride];
            sum[0] += sign * int(p >> 24);
            sum[1] += sign * int((p >> 16) & 0xFF);
            sum[2] += sign * int((p >> 8) & 0xFF);
            sum[3] += sign * int(p & 0xFF);
        };
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        for (int i = 0; i < count; ++i) {
            out[i * stride] = (quint32(sum[0] / span) << 24) | (quint32(sum[1] / span) << 16)
                              | (quint32(sum[2] / span) << 8) | quint32(sum[3] / span);
            add(i + r + 1, 1);
            add(i - r, -1);
        }
    }
}

QPixmap shadowPixmap(const QSizeF& box, qreal radius, const BoxShadow& s, qreal dpr, QPoint* origin)
{
    const qreal sigma = ShadowPainter::sigmaFor(s.blurRadius);
    const int pad = int(std::ceil(3.0 * sigma + std::max<qreal>(0, s.spreadRadius))) + 1;
    *origin = QPoint(-pad, -pad);
    const QString key = pixmapKey(u'S', qreal(box.width()), qreal(box.height()), radius, qreal(s.blurRadius),
                                  qreal(s.spreadRadius), dpr, quint32(s.color.rgba()));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    const QSize px((int(std::ceil(box.width())) + 2 * pad) * dpr, (int(std::ceil(box.height())) + 2 * pad) * dpr);
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(s.color);
        const QRectF r =
            QRectF(QPointF(pad, pad), box).adjusted(-s.spreadRadius, -s.spreadRadius, s.spreadRadius, s.spreadRadius);
        const qreal rr = std::max<qreal>(0, radius + s.spreadRadius);
        p.drawRoundedRect(r, std::min(rr, r.height() / 2), std::min(rr, r.height() / 2));
    }
    ShadowPainter::gaussianBlur(image, sigma * dpr);
    cached = QPixmap::fromImage(std::move(image));
    cached.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, cached);
    return cached;
}

} // namespace

qreal ShadowPainter::sigmaFor(qreal blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0;
}

void ShadowPainter::gaussianBlur(QImage& image, qreal sigma)
{
    if (sigma <= 0.0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    std::vector<quint32> tmp(size_t(stride) * h);
    auto* data = reinterpret_cast<quint32*>(image.bits());
    for (int box : boxesFor(sigma)) {
        const int r = (box - 1) / 2;
        boxPass(data, tmp.data(), h, w, stride, 1, r); // rows
        boxPass(tmp.data(), data, w, h, 1, stride, r); // columns
    }
}

QMargins ShadowPainter::extent(const QList<BoxShadow>& shadows)
{
    int l = 0, t = 0, r = 0, b = 0;
    for (const BoxShadow& s : shadows) {
        const int reach = int(std::ceil(3.0 * sigmaFor(s.blurRadius) + std::max<qreal>(0, s.spreadRadius))) + 1;
        l = std::max(l, reach - int(s.offset.x()));
        r = std::max(r, reach + int(std::ceil(s.offset.x())));
        t = std::max(t, reach - int(s.offset.y()));
        b = std::max(b, reach + int(std::ceil(s.offset.y())));
    }
    return QMargins(std::max(l, 0), std::max(t, 0), std::max(r, 0), std::max(b, 0));
}

QRegion ShadowPainter::solidPart(const QRect& box, qreal radius)
{
    // One pixel in from every edge, and the corners' squares left out.
    const int r = int(std::ceil(std::max<qreal>(0, radius))) + 1;
    const QRect across = box.adjusted(1, r, -1, -r);
    const QRect along = box.adjusted(r, 1, -r, -1);
    QRegion solid;
    if (across.isValid())
        solid += across;
    if (along.isValid())
        solid += along;
    return solid;
}

void ShadowPainter::paint(QPainter& painter, const QRectF& box, qreal radius, const QList<BoxShadow>& shadows,
                          qreal opacity, const QRegion& hidden)
{
    if (box.isEmpty() || opacity <= 0.0)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal old = painter.opacity();
    painter.setOpacity(old * opacity);
    for (const BoxShadow& s : shadows) {
        if (s.color.alpha() == 0)
            continue;
        QPoint origin;
        const QPixmap pm = shadowPixmap(box.size(), radius, s, dpr, &origin);
        const QPointF at = box.topLeft() + s.offset + QPointF(origin);
        if (hidden.isEmpty()) {
            painter.drawPixmap(at, pm);
            continue;
        }
        // A large shadow under an opaque panel: blended only around it, each piece its own
        // rectangle clip so that the pixels drawn are those of the whole picture.
        const QRegion shows = QRegion(QRectF(at, pm.deviceIndependentSize()).toAlignedRect()).subtracted(hidden);
        for (const QRect& piece : shows) {
            painter.save();
            painter.setClipRect(piece, Qt::IntersectClip);
            painter.drawPixmap(at, pm);
            painter.restore();
        }
    }
    painter.setOpacity(old);
}
