// A bright band sweeping over placeholder shapes once every 1,300 ms, left to right in every
// language, drawn only over the pixels the shapes paint.
#pragma once

#include "core/state/obs_notifier.h"

#include <QGraphicsEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <utility>

class ShimmerEffect;

class Shimmer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 1300;

    // Takes ownership of `child` and lays it out to fill the shimmer.
    explicit Shimmer(QWidget* child, QWidget* parent = nullptr);
    ~Shimmer() override;

    QWidget* child() const { return child_; }
    // Where the sweep stands, 0 to 1.
    qreal phase() const;
    bool isRunning() const { return anim_.state() == QAbstractAnimation::Running; }

    // The band's start and end in pixels across a width `width` at phase `t`: the gradient
    // runs from 3.2·t − 1.6 to 3.2·t − 0.6 in alignment units (−1 left edge, +1 right edge).
    static std::pair<qreal, qreal> band(qreal t, qreal width);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncMotion_();

    QWidget* child_;
    ShimmerEffect* effect_;
    QVariantAnimation anim_;
    Subscription motionSub_;
};

class ShimmerEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setPhase(qreal t);
    qreal phase() const { return t_; }
    void setActive(bool active);

protected:
    void draw(QPainter* painter) override;

private:
    qreal t_ = 0;
    bool active_ = false;
};
