/*
 * Turns a pull at the top of a scroll area, F5 or a direct call into one run of an asynchronous
 * action. The event filter adds up wheel notches or measures a drag, setPull_ moves the indicator
 * along, and release_ decides whether the pull went far enough. From refresh until run_ finishes,
 * refreshing_ blocks another run and keeps pulls from moving the indicator.
 */
#include "ui/kit/lists/pull_refresh.h"

#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/paint/shadow_painter.h"
#include "ui/theme/app_colors.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int kDisc = 40;
constexpr int kMargin = 6; // room for the disc's shadow
// A wheel pull that pauses this long is let go.
constexpr int kWheelReleaseMs = 220;
} // namespace

// The round busy indicator that comes down from the top edge.
class RefreshIndicatorView : public QWidget {
public:
    explicit RefreshIndicatorView(QWidget* parent) : QWidget(parent)
    {
        // The disc lies over the content, so clicks have to pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(kDisc + 2 * kMargin, kDisc + 2 * kMargin);
        // Inside the disc, 10 pixels in from its edge.
        spinner_ = new BusySpinner(kDisc - 20, PullRefresh::kStroke, AppColors::primary, this);
        spinner_->setGeometry(kMargin + 10, kMargin + 10, kDisc - 20, kDisc - 20);
        spinner_->setSpinning(false);
        hide();
    }

    void setSpinning(bool on)
    {
        spinner_->setSpinning(on);
        update();
    }
    // 0..1 of the trigger distance while pulling; the arc grows with it.
    void setProgress(qreal p)
    {
        progress_ = p;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(kMargin, kMargin, kDisc, kDisc);
        // Elevation 2.
        ShadowPainter::paint(
            p, disc, kDisc / 2.0,
            {BoxShadow{QColor(0, 0, 0, 51), QPointF(0, 1), 4, 0}, BoxShadow{QColor(0, 0, 0, 30), QPointF(0, 2), 2, 0}});
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::card.color());
        p.drawEllipse(disc);
        // While refreshing the spinner turns over the disc; while pulling, the arc grows.
        if (!spinner_->isSpinning()) {
            // The same box as the spinner's, so the arc and the spinner swap in place.
            const QRectF arc = disc.adjusted(10, 10, -10, -10);
            QPen pen(AppColors::primary.color(), PullRefresh::kStroke);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // Angles are in sixteenths of a degree: the arc starts at the top and grows clockwise,
            // 150 degrees at half the distance and 300 at the trigger. The box is inset by half
            // the stroke, so the line stays within it.
            p.drawArc(arc.adjusted(1.25, 1.25, -1.25, -1.25), 90 * 16, int(-300 * 16 * progress_));
        }
    }

private:
    BusySpinner* spinner_ = nullptr;
    qreal progress_ = 0;
};

PullRefresh::PullRefresh(QAbstractScrollArea* area, std::function<QCoro::Task<void>()> onRefresh)
    : QObject(area), area_(area), onRefresh_(std::move(onRefresh))
{
    // A child of the area and not of the viewport; its positions are therefore in the area's
    // coordinates.
    indicator_ = new RefreshIndicatorView(area);
    viewport_ = area->viewport();
    viewport_->installEventFilter(this);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), area);
    // F5 works while the area or something inside it has the focus, so several such areas in one
    // window do not compete for it.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &PullRefresh::refresh);
}

PullRefresh::~PullRefresh() = default;

bool PullRefresh::atTop_() const
{
    // Also true when the content fits, as the bar's range is then empty.
    return area_ && area_->verticalScrollBar()->value() <= area_->verticalScrollBar()->minimum();
}

// Stores the pull, never below 0, and shows it. During a run the indicator is left alone, because
// it then belongs to the spinner.
void PullRefresh::setPull_(qreal pull)
{
    pull_ = std::max<qreal>(0, pull);
    if (!area_ || refreshing_)
        return;
    if (pull_ <= 0) {
        indicator_->hide();
        return;
    }
    const qreal t = std::min<qreal>(1.0, pull_ / kTrigger);
    indicator_->setProgress(t);
    // From just above the area down to kDisplacement: the view is 40 + 2 * 6 = 52 high, so it goes
    // from -52 at no pull over -6 halfway to 40 at the trigger, and no further.
    const int y = int(-indicator_->height() + (kDisplacement + indicator_->height()) * t);
    indicator_->move((area_->width() - indicator_->width()) / 2, y);
    indicator_->show();
    indicator_->raise();
}

void PullRefresh::release_()
{
    // Read before the reset, which sets the pull to 0. The reset also hides the indicator, and
    // refresh shows it again if it runs.
    const bool trigger = pull_ >= kTrigger;
    setPull_(0);
    if (trigger)
        refresh();
}

void PullRefresh::refresh()
{
    if (refreshing_ || !onRefresh_ || !area_)
        return;
    // Set before the action starts: its first part runs within this call and might itself ask for
    // a refresh.
    refreshing_ = true;
    pull_ = 0;
    // Less the shadow's margin, so that the disc itself stands at kDisplacement.
    indicator_->move((area_->width() - indicator_->width()) / 2, kDisplacement - kMargin);
    indicator_->setSpinning(true);
    indicator_->show();
    indicator_->raise();
    Q_EMIT refreshingChanged(true);
    run_(QPointer<PullRefresh>(this), onRefresh_);
}

// Static, with its arguments by value: they live in the coroutine, so the action and what it
// captured survive even if the PullRefresh is deleted during the wait.
QCoro::Task<> PullRefresh::run_(QPointer<PullRefresh> self, std::function<QCoro::Task<void>()> action)
{
    // Covers both an exception thrown before the action returns its task and one that arrives
    // through the wait.
    try {
        QCoro::Task<void> task = action();
        co_await std::move(task);
    } catch (...) {
        // The page reports its own failures; the indicator only has to go away.
    }
    // The object may have gone while the action ran; nothing of it may be touched then.
    if (!self)
        co_return;
    // Cleared before the signal, so a listener can start the next run straight away.
    self->refreshing_ = false;
    self->indicator_->setSpinning(false);
    self->indicator_->hide();
    Q_EMIT self->refreshingChanged(false);
}

bool PullRefresh::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the stored viewport: the area may be half destroyed while its viewport
    // still sends events.
    if (!viewport_ || watched != viewport_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        // A notch of 120 adds 20 pixels, so four notches reach the trigger of 80. Away from the
        // top, or during a run, the wheel scrolls as usual.
        if (dy > 0 && atTop_() && !refreshing_) {
            // Each notch pulls 20 pixels; a pause lets go.
            setPull_(pull_ + dy / 6.0);
            lastWheelMs_ = QDateTime::currentMSecsSinceEpoch();
            // Every notch starts its own timer, and only one that finds the wheel quiet for long
            // enough lets go. With notches at 0 and 100 ms, the first timer sees a pause of about
            // 130 ms and does nothing; the second sees about 230 and releases.
            QTimer::singleShot(kWheelReleaseMs + 10, this, [this] {
                if (pull_ > 0 && !dragging_ && QDateTime::currentMSecsSinceEpoch() - lastWheelMs_ >= kWheelReleaseMs)
                    release_();
            });
            return true;
        }
        // Turning the wheel back gives the pull up without a refresh, and this notch does not
        // scroll.
        if (dy < 0 && pull_ > 0) {
            setPull_(0);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only noted here; the press goes on to the view, since it may be an ordinary click.
        if (me->button() == Qt::LeftButton && atTop_() && !refreshing_) {
            dragging_ = true;
            dragStartY_ = me->position().y();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (dragging_ && (me->buttons() & Qt::LeftButton)) {
            // The distance from the press replaces the pull instead of adding to it, so moving
            // part of the way back shortens it.
            const qreal d = me->position().y() - dragStartY_;
            if (d > 0 && atTop_()) {
                setPull_(d);
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            dragging_ = false;
            // Without a pull the release goes on and completes a normal click.
            if (pull_ > 0) {
                release_();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
