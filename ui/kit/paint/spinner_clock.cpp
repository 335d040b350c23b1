#include "ui/kit/paint/spinner_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QTimer>

namespace {

// The clocks that want frames now, and the one timer that gives them.
struct Frames {
    QList<SpinnerClock*> clocks;
    QPointer<QTimer> timer;
};

Frames& frames()
{
    static Frames f;
    return f;
}

} // namespace

SpinnerClock::SpinnerClock(QWidget* target, std::function<QRect()> area) : target_(target), area_(std::move(area))
{
    if (!target_)
        return;
    target_->installEventFilter(this);
    // A clock may outlive its target: it stops taking frames when the target goes.
    connect(target_, &QObject::destroyed, this, [this] {
        turning_ = false;
        sync_();
    });
}

SpinnerClock::~SpinnerClock()
{
    turning_ = false;
    sync_();
}

void SpinnerClock::start()
{
    if (turning_)
        return;
    turning_ = true;
    parked_ = false;
    since_.start();
    sync_();
}

void SpinnerClock::stop()
{
    if (!turning_)
        return;
    turning_ = false;
    sync_();
}

bool SpinnerClock::framesRunning()
{
    return frames().timer && frames().timer->isActive();
}

int SpinnerClock::tickingClocks()
{
    return int(frames().clocks.size());
}

bool SpinnerClock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        sync_();
    // Whatever brings a parked spinner's area into view (a scroll, a resize, new rows) repaints the
    // target: the painting goes on from there.
    if (watched == target_ && event->type() == QEvent::Paint && parked_ && turning_ && area_
        && !(area_() & target_->rect()).isEmpty()) {
        parked_ = false;
        sync_();
    }
    return QObject::eventFilter(watched, event);
}

void SpinnerClock::sync_()
{
    const bool ticking = turning_ && !parked_ && target_ && target_->isVisible();
    if (ticking == ticking_)
        return;
    ticking_ = ticking;
    Frames& f = frames();
    if (ticking) {
        f.clocks.append(this);
        if (!f.timer) {
            // Owned by the application, so that it goes with it.
            f.timer = new QTimer(QCoreApplication::instance());
            f.timer->setInterval(kFrameMs);
            QObject::connect(f.timer, &QTimer::timeout, f.timer, [] {
                const QList<SpinnerClock*> clocks = frames().clocks;
                for (SpinnerClock* clock : clocks)
                    clock->frame_();
            });
        }
        if (!f.timer->isActive())
            f.timer->start();
    } else {
        f.clocks.removeOne(this);
        if (f.clocks.isEmpty() && f.timer)
            f.timer->stop();
    }
}

void SpinnerClock::frame_()
{
    if (!target_)
        return;
    if (!area_) {
        target_->update();
        return;
    }
    const QRect r = area_() & target_->rect();
    if (r.isEmpty()) {
        // Out of sight (a spinner row scrolled away): no frames, no wake-ups, until a paint of
        // the target shows the area again.
        parked_ = true;
        sync_();
        return;
    }
    target_->update(r);
}
