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

// How far the blurred picture reaches past the box on each side.
int padFor(const BoxShadow& s)
{
    return int(std::ceil(3.0 * ShadowPainter::sigmaFor(s.blurRadius) + std::max<qreal>(0, s.spreadRadius))) + 1;
}

QPixmap shadowPixmap(const QSizeF& box, qreal radius, const BoxShadow& s, qreal dpr, QPoint* origin)
{
    const qreal sigma = ShadowPainter::sigmaFor(s.blurRadius);
    const int pad = padFor(s);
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

// Along the straight middle of a side every line of a box's shadow is the same. A box much
// longer than its corners and blur is blurred cut short there (`cut` whole pixels) and drawn with
// the line at `split` stretched over what was cut: the cost and the cached picture no longer grow
// with the box, the pixels are those of the whole blur.
struct Middle {
    int split = 0;
    int cut = 0;
};

Middle middleOf(qreal length, qreal radius, const BoxShadow& s)
{
    const int pad = padFor(s);
    const qreal corner = std::max<qreal>(0, radius + s.spreadRadius);
    // The blur reaches less than `pad` past where the straight part begins.
    const int split = int(std::ceil(pad - s.spreadRadius + corner)) + pad + 1;
    const int whole = int(std::ceil(length)) + 2 * pad;
    const int cut = whole - (2 * split + 1);
    // Worth it only where a good part of the picture is saved.
    return cut >= 64 ? Middle{split, cut} : Middle{};
}

// The pieces of one axis: (source start, source length, target start, target length), in pixels
// of the picture.
struct Piece {
    int from, length, to, shown;
};

QList<Piece> piecesOf(int pictureLength, const Middle& m, int dpr)
{
    if (m.cut == 0)
        return {Piece{0, pictureLength, 0, pictureLength}};
    const int split = m.split * dpr;
    const int cut = m.cut * dpr;
    return {Piece{0, split, 0, split}, Piece{split, 1, split, cut + 1},
            Piece{split + 1, pictureLength - split - 1, split + 1 + cut, pictureLength - split - 1}};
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
        const int reach = padFor(s);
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
    // Stretched pieces meet without a seam only on whole device pixels.
    const int wholeDpr = int(dpr);
    const bool sliceable = wholeDpr == dpr && painter.worldTransform().type() <= QTransform::TxTranslate;
    for (const BoxShadow& s : shadows) {
        if (s.color.alpha() == 0)
            continue;
        const Middle across = sliceable ? middleOf(box.width(), radius, s) : Middle{};
        const Middle down = sliceable ? middleOf(box.height(), radius, s) : Middle{};
        QPoint origin;
        const QPixmap pm = shadowPixmap(box.size() - QSizeF(across.cut, down.cut), radius, s, dpr, &origin);
        const QPointF at = box.topLeft() + s.offset + QPointF(origin);
        const QList<Piece> columns = piecesOf(pm.width(), across, wholeDpr);
        const QList<Piece> rows = piecesOf(pm.height(), down, wholeDpr);
        auto draw = [&] {
            if (columns.size() == 1 && rows.size() == 1) {
                painter.drawPixmap(at, pm);
                return;
            }
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            for (const Piece& y : rows) {
                for (const Piece& x : columns) {
                    const QRectF target(at + QPointF(x.to, y.to) / dpr, QSizeF(x.shown, y.shown) / dpr);
                    painter.drawPixmap(target, pm, QRectF(x.from, y.from, x.length, y.length));
                }
            }
            painter.restore();
        };
        if (hidden.isEmpty()) {
            draw();
            continue;
        }
        // A large shadow under an opaque panel: blended only around it, each piece its own
        // rectangle clip so that the pixels drawn are those of the whole picture.
        const QSizeF shown = pm.deviceIndependentSize() + QSizeF(across.cut, down.cut);
        const QRegion shows = QRegion(QRectF(at, shown).toAlignedRect()).subtracted(hidden);
        for (const QRect& piece : shows) {
            painter.save();
            painter.setClipRect(piece, Qt::IntersectClip);
            draw();
            painter.restore();
        }
    }
    painter.setOpacity(old);
}
