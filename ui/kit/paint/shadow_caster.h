// The shadow of a widget, drawn by a widget of its own just below it so that it may spread
// past the widget's rectangle (a widget cannot paint outside itself). It lives in the nearest
// ancestor that paints something itself (plain layout containers are passed through, so the
// shadow is not cut at their edges), stacked under the branch that holds the widget. It
// follows the widget's geometry, visibility and parents, and never takes pointer input.
#pragma once

#include "ui/theme/app_shadows.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>

class ShadowCaster : public QWidget {
    Q_OBJECT
public:
    // `shadows` is read at paint time, so a shadow built from tokens follows the theme.
    // The caster belongs to `target` and goes with it.
    ShadowCaster(QWidget* target, std::function<QList<BoxShadow>()> shadows, qreal radius);

    // The box inside the target that casts (the whole target when not set).
    void setBox(std::function<QRectF()> box);
    void setRadius(qreal radius);
    // 0 hides the shadow, 1 shows it fully.
    void setStrength(qreal strength);
    qreal strength() const { return strength_; }
    // A uniform scale of the box about its centre (pressed widgets shrink).
    void setScale(qreal scale);
    // For a target inside a scroll area: the shadow spreads past the area's edges (a glow under a
    // chosen card, a shadow under a selected pill), cut only where the target itself is cut.
    void setPastScrollEdge(bool past);

protected:
    // Where, in this widget, a subclass paints opaque over the shadow (none by default).
    virtual QRegion coveredArea() const { return {}; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow_();
    QWidget* host_() const;
    // The viewport the target scrolls in, when the shadow spreads past it.
    QWidget* viewport_() const;
    void watchChain_(QWidget* host);

    QPointer<QWidget> target_;
    QList<QPointer<QWidget>> watched_;
    std::function<QList<BoxShadow>()> shadows_;
    std::function<QRectF()> box_;
    qreal radius_;
    qreal strength_ = 1.0;
    qreal scale_ = 1.0;
    bool pastScrollEdge_ = false;
};
