/*
 * Fades a view in while it rises to its place, later for higher indices. `Enter::enter` wraps the
 * view in a host whose first showing starts a clock over delay plus duration; each tick is turned
 * into a frame by `frameAt` and drawn by a graphics effect. At the end, or when `settle` is
 * called, the effect is removed. With motion off the view comes back unwrapped, so callers must
 * place the returned widget.
 */
#include "ui/kit/motion/enter.h"

#include "ui/kit/motion/kit_tween.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

// Draws the view faded and lowered; exists only while the entrance runs.
class EnterEffect : public QGraphicsEffect {
public:
    explicit EnterEffect(QObject* parent) : QGraphicsEffect(parent) {}

    void setFrame(Enter::Frame f)
    {
        frame_ = f;
        update();
    }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        // The view is drawn below its resting place, so the bounds grow downwards by the largest
        // offset and a spare pixel; otherwise its lower edge would be cut off.
        return rect.adjusted(0, 0, 0, rect.height() * Enter::kRise + 1);
    }

    void draw(QPainter* painter) override
    {
        if (frame_.opacity <= 0.0)
            return;
        QPoint offset;
        const QPixmap pm = sourcePixmap(Qt::LogicalCoordinates, &offset);
        painter->save();
        painter->setOpacity(painter->opacity() * frame_.opacity);
        painter->drawPixmap(QPointF(offset) + QPointF(0, frame_.offset * sourceBoundingRect().height()), pm);
        painter->restore();
    }

private:
    // Starts fully transparent, so the view does not flash up before the first tick.
    Enter::Frame frame_{0.0, Enter::kRise};
};

int Enter::delayMs(int index)
{
    // Negative indices start at once, and those beyond `kMaxIndex` share its delay, so a long list
    // does not keep its last rows waiting.
    return std::clamp(index, 0, kMaxIndex) * kStepMs;
}

Enter::Frame Enter::frameAt(qint64 elapsedMs, int index)
{
    const qint64 local = elapsedMs - delayMs(index);
    if (local <= 0)
        return {0.0, kRise};
    if (local >= kDurationMs)
        return {1.0, 0.0};
    // Opacity and rise share one eased value. Halfway through, OutCubic gives 1 - 0.5³ = 0.875:
    // the view is 87.5 % opaque with an eighth of the rise left.
    const qreal t = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(qreal(local) / kDurationMs);
    return {t, kRise * (1.0 - t)};
}

QWidget* Enter::enter(QWidget* view, int index)
{
    if (!view || !Motion::on())
        return view;
    return new EnterHost(view, index);
}

void Enter::atRest(QWidget* root)
{
    if (!root)
        return;
    // `findChildren` leaves out the root itself, so a root that is a host is added by hand.
    QList<EnterHost*> hosts = root->findChildren<EnterHost*>();
    if (auto* self = qobject_cast<EnterHost*>(root))
        hosts << self;
    for (EnterHost* host : hosts)
        host->settle();
    for (KitTween* tween : root->findChildren<KitTween*>())
        tween->jumpTo(tween->target());
}

EnterHost::EnterHost(QWidget* view, int index) : view_(view), delay_(Enter::delayMs(index))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setSizePolicy(view->sizePolicy());
    effect_ = new EnterEffect(this);
    setGraphicsEffect(effect_);
}

EnterHost::~EnterHost() = default;

bool EnterHost::isPlaying() const
{
    return anim_ && anim_->state() == QAbstractAnimation::Running;
}

void EnterHost::settle()
{
    // Set even if the host was never shown, so that a later showing does not start the entrance.
    played_ = true;
    if (anim_)
        anim_->stop();
    setGraphicsEffect(nullptr);
    // The widget owns its effect and deletes it when another is set, so the pointer must be
    // cleared along with it.
    effect_ = nullptr;
}

void EnterHost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (played_)
        return;
    played_ = true;
    if (!Motion::on()) {
        setGraphicsEffect(nullptr);
        effect_ = nullptr;
        return;
    }
    anim_ = new QVariantAnimation(this);
    // Running from 0 to the duration with the default linear easing makes the animated value the
    // elapsed milliseconds that `frameAt` expects; the easing is applied there.
    anim_->setStartValue(0);
    anim_->setEndValue(delay_ + Enter::kDurationMs);
    anim_->setDuration(delay_ + Enter::kDurationMs);
    // The delay is a whole multiple of the step, so the division gives back the clamped index
    // exactly.
    const int index = delay_ / Enter::kStepMs;
    connect(anim_, &QVariantAnimation::valueChanged, this, [this, index](const QVariant& v) {
        if (effect_)
            effect_->setFrame(Enter::frameAt(v.toInt(), index));
    });
    connect(anim_, &QAbstractAnimation::finished, this, [this] {
        // The finished view is painted directly again.
        setGraphicsEffect(nullptr);
        effect_ = nullptr;
    });
    anim_->start(QAbstractAnimation::DeleteWhenStopped);
}
