/*
 * Keeps a widget stacked just below a target and paints the target's shadow on it. Nearly
 * everything about placement goes through follow_, which picks the host, sizes the caster to the
 * target plus the shadows' reach, and settles stacking and visibility. The event filter calls it
 * again when the target or a watched container between target and host changes. Setters that
 * affect only the look ask for a repaint, while the scroll edge setting runs follow_ because it
 * can change the host.
 */
#include "ui/kit/paint/shadow_caster.h"

#include "ui/kit/paint/shadow_painter.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

ShadowCaster::ShadowCaster(QWidget* target, std::function<QList<BoxShadow>()> shadows, qreal radius)
    : QWidget(target->parentWidget()), target_(target), shadows_(std::move(shadows)), radius_(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    // The caster is a child of the host, not of the target, so parent ownership alone would leave
    // it behind when the target is deleted.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow_();
}

void ShadowCaster::setBox(std::function<QRectF()> box)
{
    box_ = std::move(box);
    update();
}

void ShadowCaster::setRadius(qreal radius)
{
    radius_ = radius;
    update();
}

void ShadowCaster::setStrength(qreal strength)
{
    if (qFuzzyCompare(strength_, strength))
        return;
    strength_ = strength;
    update();
}

void ShadowCaster::setScale(qreal scale)
{
    if (qFuzzyCompare(scale_, scale))
        return;
    scale_ = scale;
    update();
}

void ShadowCaster::setPastScrollEdge(bool past)
{
    if (pastScrollEdge_ == past)
        return;
    pastScrollEdge_ = past;
    follow_();
}

QWidget* ShadowCaster::viewport_() const
{
    if (!pastScrollEdge_)
        return nullptr;
    // Climbs from the target to the first widget that a scroll area names as its viewport, so with
    // nested areas the innermost one counts.
    for (QWidget* w = target_ ? target_->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            return w;
    }
    return nullptr;
}

bool ShadowCaster::eventFilter(QObject* watched, QEvent* event)
{
    // A container that moves shifts the target within the host without any event on the target
    // itself, so the containers count too.
    if (watched == target_ || watched_.contains(qobject_cast<QWidget*>(watched))) {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        // A widget shown or hidden while its window is not yet on screen gets only these.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ZOrderChange:
            follow_();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Plain containers only lay out their children and paint nothing; the shadow passes them.
// A scroll area's viewport is a boundary: the shadow scrolls with the content inside it.
QWidget* ShadowCaster::host_() const
{
    QWidget* host = target_ ? target_->parentWidget() : nullptr;
    // Past the scroll area: hosted where the area itself lies.
    if (QWidget* viewport = viewport_())
        host = viewport->parentWidget()->parentWidget();
    // A scroll area's viewport is often a plain QWidget as well, so it is recognised by its
    // parent. A subclass without Q_OBJECT shares QWidget's meta-object and is passed through like
    // a plain container.
    while (host && !host->isWindow() && host->metaObject() == &QWidget::staticMetaObject && !host->autoFillBackground()
           && !qobject_cast<QAbstractScrollArea*>(host->parentWidget()) && host->parentWidget())
        host = host->parentWidget();
    return host;
}

void ShadowCaster::watchChain_(QWidget* host)
{
    for (const QPointer<QWidget>& w : std::as_const(watched_))
        if (w)
            w->removeEventFilter(this);
    watched_.clear();
    // The walk stops before the host: the caster lives inside it and moves along with it.
    for (QWidget* w = target_ ? target_->parentWidget() : nullptr; w && w != host; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_ << w;
    }
}

void ShadowCaster::follow_()
{
    QWidget* host = host_();
    if (!target_ || !host) {
        hide();
        return;
    }
    if (parentWidget() != host) {
        // Changing the parent hides a widget; the setVisible call at the end brings it back.
        setParent(host);
        watchChain_(host);
    }
    // The branch of the host's children that holds the target.
    QWidget* branch = target_;
    // stackUnder works only between siblings, so the climb ends at the direct child of the host.
    while (branch->parentWidget() && branch->parentWidget() != host)
        branch = branch->parentWidget();
    const QMargins reach = ShadowPainter::extent(shadows_ ? shadows_() : QList<BoxShadow>{});
    const QRect inHost(target_->mapTo(host, QPoint(0, 0)), target_->size());
    // With a target of 100 by 40 at (10, 10) and margins of 20, 16, 20 and 24 (left, top, right,
    // bottom), the caster lies at (-10, -6) and measures 140 by 80.
    setGeometry(inHost.marginsAdded(reach));
    // Stacking is itself a z-order change: do it only when needed.
    const QObjectList& siblings = host->children();
    // Qt keeps child widgets in stacking order, lowest first, so directly below the branch means
    // an index one less.
    const qsizetype me = siblings.indexOf(this);
    const qsizetype it = siblings.indexOf(branch);
    if (me < 0 || it < 0 || me != it - 1)
        stackUnder(branch);
    // Visibility is asked relative to the host, so it comes out right even before the window is on
    // screen.
    setVisible(target_->isVisibleTo(host));
    update();
}

void ShadowCaster::paintEvent(QPaintEvent*)
{
    if (!target_ || !shadows_ || strength_ <= 0.0)
        return;
    QRectF box = box_ ? box_() : QRectF(target_->rect());
    // Moves the box from the target's coordinates to the caster's: a target at (10, 10) under a
    // caster at (-10, -6) starts at (20, 16).
    box.translate(QPointF(target_->mapTo(parentWidget(), QPoint(0, 0)) - geometry().topLeft()));
    if (!qFuzzyCompare(scale_, 1.0)) {
        const QPointF c = box.center();
        // Shrinks or grows about the centre: a box 100 wide at scale 0.96 becomes 96 wide and
        // starts 2 further in.
        box = QRectF(c.x() - box.width() * scale_ / 2, c.y() - box.height() * scale_ / 2, box.width() * scale_,
                     box.height() * scale_);
    }
    QPainter p(this);
    if (QWidget* viewport = viewport_()) {
        // A target scrolled partly out of view casts no shadow beside the area's edges.
        const QRect area(viewport->mapTo(parentWidget(), QPoint(0, 0)) - geometry().topLeft(), viewport->size());
        // QRect::right() is the last pixel inside while QRectF::right() is the edge itself, hence
        // the + 1: an area 200 wide from 0 has right 199, and a box ending at 200 is not cut.
        const bool cutAcross = box.left() < area.left() || box.right() > area.right() + 1;
        const bool cutAlong = box.top() < area.top() || box.bottom() > area.bottom() + 1;
        // Each axis is clipped on its own; one where the target fits keeps the caster's full span,
        // so the shadow still spreads there.
        if (cutAcross || cutAlong)
            p.setClipRect(QRect(cutAcross ? area.left() : 0, cutAlong ? area.top() : 0,
                                cutAcross ? area.width() : width(), cutAlong ? area.height() : height()));
    }
    ShadowPainter::paint(p, box, radius_ * scale_, shadows_(), strength_, coveredArea());
}
