/*
 * Sweeps a light band over a child widget by giving it a graphics effect and feeding that effect a
 * phase from an endlessly looping animation. Showing the widget or a change of the motion switch
 * runs syncMotion_, which turns the band and the animation on or off together; hiding stops the
 * animation alone. While inactive the effect draws the child unchanged.
 */
#include "ui/kit/feedback/shimmer.h"

#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

Shimmer::Shimmer(QWidget* child, QWidget* parent) : QWidget(parent), child_(child), effect_(new ShimmerEffect(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    child->setGraphicsEffect(effect_);
    anim_.setStartValue(0.0);
    anim_.setEndValue(1.0);
    anim_.setDuration(kPeriodMs);
    anim_.setLoopCount(-1);
    connect(&anim_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { effect_->setPhase(v.toReal()); });
    motionSub_ = Motion::allowed().listen([this](bool) { syncMotion_(); });
}

Shimmer::~Shimmer()
{
    motionSub_.cancel();
    anim_.stop();
}

qreal Shimmer::phase() const
{
    return effect_->phase();
}

std::pair<qreal, qreal> Shimmer::band(qreal t, qreal width)
{
    const auto px = [width](qreal align) { return (align + 1.0) / 2.0 * width; };
    // At t = 0 the band spans -0.3 to 0.2 of the width and at t = 1 it spans 1.3 to 1.8, so it is
    // half a width wide and has left the right edge from about t = 0.81.
    return {px(3.2 * t - 1.6), px(3.2 * t - 0.6)};
}

void Shimmer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncMotion_();
}

void Shimmer::syncMotion_()
{
    // With decorative motion off the sheen stays away: its end state is the bare shapes.
    const bool run = Motion::on() && isVisible();
    effect_->setActive(run);
    if (run && anim_.state() != QAbstractAnimation::Running)
        anim_.start();
    else if (!run)
        anim_.stop();
}

void Shimmer::hideEvent(QHideEvent* event)
{
    anim_.stop();
    QWidget::hideEvent(event);
}

void ShimmerEffect::setPhase(qreal t)
{
    t_ = t;
    update();
}

void ShimmerEffect::setActive(bool active)
{
    active_ = active;
    update();
}

void ShimmerEffect::draw(QPainter* painter)
{
    if (!active_) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    const qreal dpr = source.devicePixelRatio();
    // The pixmap counts device pixels: 600 of them at a ratio of 2 are 300 logical ones, the unit
    // the painter works in.
    const qreal width = source.width() / dpr;
    const auto [x1, x2] = Shimmer::band(t_, width);
    // Nothing of the band falls inside, so the copy to an image is skipped.
    if (x2 <= 0 || x1 >= width) {
        painter->drawPixmap(offset, source);
        return;
    }
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        // SourceAtop keeps the alpha already in the image, so the gaps between the shapes stay
        // transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        const qreal peak = ThemeService::isDark() ? 0.07 : 0.60;
        QLinearGradient g(QPointF(x1, 0), QPointF(x2, 0));
        g.setColorAt(0.0, QColor(255, 255, 255, 0));
        g.setColorAt(0.5, QColor(255, 255, 255, qRound(255 * peak)));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        // Logical coordinates: the image keeps the pixmap's device pixel ratio.
        p.fillRect(QRectF(qMax<qreal>(0, x1), 0, qMin(width, x2) - qMax<qreal>(0, x1), image.height() / dpr), g);
    }
    painter->drawImage(offset, image);
}
