/*
 * Plays the entrance of several widgets from one effect on their container. A single animation
 * counts elapsed milliseconds, and each tick repaints the container. draw() then cuts the
 * container's picture into horizontal strips, one per visible item, and paints each strip with the
 * pose that frameAt() gives for that moment. When the count ends, the effect takes itself off the
 * container.
 */
#include "ui/kit/motion/stagger_effect.h"

#include "ui/theme/motion.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

StaggerEffect::Frame StaggerEffect::frameAt(const StaggerItem& item, qint64 elapsedMs)
{
    // Time on the item's own clock. Until its delay has passed the item holds its starting pose at
    // opacity 0, so draw() leaves its strip out.
    const qint64 local = elapsedMs - item.delayMs;
    if (local <= 0)
        return {0.0, item.risePx, item.scaleFrom, item.slideShare};
    // The slide has its own length and may outlast the fade, so it is worked out before the fade's
    // early return and carried into it.
    const int slideMs = item.slideMs > 0 ? item.slideMs : item.durationMs;
    const qreal slide = slideMs <= 0 || local >= slideMs
                            ? 0.0
                            : item.slideShare * (1.0 - item.curve.valueForProgress(qreal(local) / slideMs));
    if (item.durationMs <= 0 || local >= item.durationMs)
        return {1.0, 0.0, 1.0, slide};
    // With OutCubic, halfway through gives t = 0.875: a rise of 16 px has 2 px left, and a scale
    // from 0.8 has reached 0.975.
    const qreal p = qreal(local) / item.durationMs;
    const qreal t = item.curve.valueForProgress(p);
    // The fade keeps its own curve: an overshooting growth must not push opacity past 1.
    const qreal fade = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(p);
    return {std::clamp(fade, 0.0, 1.0), item.risePx * (1.0 - t), item.scaleFrom + (1.0 - item.scaleFrom) * t, slide};
}

StaggerEffect* StaggerEffect::play(QWidget* container, QList<StaggerItem> items)
{
    if (!container || items.isEmpty() || !Motion::on())
        return nullptr;
    auto* effect = new StaggerEffect(container, std::move(items));
    container->setGraphicsEffect(effect); // deletes an earlier effect
    effect->anim_->start(QAbstractAnimation::DeleteWhenStopped);
    return effect;
}

StaggerEffect::StaggerEffect(QWidget* container, QList<StaggerItem> items)
    : QGraphicsEffect(container), container_(container), items_(std::move(items))
{
    anim_ = new QVariantAnimation(this);
    anim_->setStartValue(0);
    // The value runs from 0 to the total over that same number of milliseconds with the default
    // linear curve, so it reads directly as elapsed time.
    anim_->setEndValue(totalMs());
    anim_->setDuration(std::max(1, totalMs()));
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        elapsed_ = v.toInt();
        update();
    });
    // Taking the effect off deletes it, so nothing may touch its members afterwards. The check
    // leaves alone an effect that has since taken its place.
    connect(anim_, &QAbstractAnimation::finished, this, [this] {
        // The container is painted directly again.
        if (container_ && container_->graphicsEffect() == this)
            container_->setGraphicsEffect(nullptr);
    });
}

QRectF StaggerEffect::boundingRectFor(const QRectF& rect) const
{
    // The largest rise and slide of the items set the extra room. Both sides get the slide, since
    // the end side depends on the layout direction.
    qreal rise = 0;
    qreal slide = 0;
    for (const StaggerItem& item : items_) {
        rise = std::max(rise, item.risePx);
        slide = std::max(slide, item.slideShare * (item.widget ? item.widget->width() : 0));
    }
    return rect.adjusted(-slide - 1, 0, slide + 1, rise + 1);
}

bool StaggerEffect::isRunning() const
{
    // The animation deletes itself when it stops, which leaves the pointer null.
    return anim_ && anim_->state() == QAbstractAnimation::Running;
}

int StaggerEffect::totalMs() const
{
    int total = 0;
    for (const StaggerItem& item : items_)
        total = std::max(total, item.delayMs + std::max(item.durationMs, item.slideMs));
    return total;
}

void StaggerEffect::draw(QPainter* painter)
{
    if (!container_)
        return;
    QPoint offset;
    const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const qreal dpr = pm.devicePixelRatio();
    const int width = int(pm.width() / dpr);
    const int height = int(pm.height() / dpr);

    struct Band {
        const StaggerItem* item;
        QRect place; // the item inside the container
    };
    QList<Band> bands;
    for (const StaggerItem& item : items_) {
        if (!item.widget || !item.widget->isVisible())
            continue;
        // Places are kept in the picture's coordinates, whose origin lies at offset in the
        // container because the picture includes the padding of the bounds.
        const QPoint at = item.widget->mapTo(container_, QPoint(0, 0)) - offset;
        bands.append({&item, QRect(at, item.widget->size())});
    }
    // The strips are cut between neighbours, so the items must run from top to bottom whatever
    // their order in the list.
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.place.top() < b.place.top(); });
    if (bands.isEmpty()) {
        painter->drawPixmap(offset, pm);
        return;
    }
    // Each item owns the strip from halfway to the item above to halfway to the item below.
    for (qsizetype i = 0; i < bands.size(); ++i) {
        // An item ending at row 39 and the next starting at 52 meet at (39 + 52) / 2 = 45. The
        // first and last strips reach the picture's edges.
        const int top = i == 0 ? 0 : (bands[i - 1].place.bottom() + bands[i].place.top()) / 2;
        const int bottom = i + 1 == bands.size() ? height : (bands[i].place.bottom() + bands[i + 1].place.top()) / 2;
        if (bottom <= top)
            continue;
        const Frame f = frameAt(*bands[i].item, elapsed_);
        if (f.opacity <= 0.0)
            continue;
        const QRectF strip(0, top, width, bottom - top);
        // The target strip is in logical pixels, but the source rect of a pixmap counts device
        // pixels.
        const QRectF source(strip.x() * dpr, strip.y() * dpr, strip.width() * dpr, strip.height() * dpr);
        painter->save();
        painter->setOpacity(painter->opacity() * f.opacity);
        const qreal endward = container_->layoutDirection() == Qt::RightToLeft ? -1.0 : 1.0;
        painter->translate(QPointF(offset) + QPointF(endward * f.slide * bands[i].place.width(), f.offset));
        if (!qFuzzyCompare(f.scale, 1.0)) {
            // Growth is centred on the item itself, not on its strip, which may reach further on
            // one side.
            const QPointF c = QRectF(bands[i].place).center();
            painter->translate(c);
            painter->scale(f.scale, f.scale);
            painter->translate(-c);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
        }
        painter->drawPixmap(strip, pm, source);
        painter->restore();
    }
}
