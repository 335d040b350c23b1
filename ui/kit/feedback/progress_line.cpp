/*
 * Turns the time on a clock into a phase from 0 to 1 and fills one segment over a faint track at
 * that phase. The constructor, a change of the motion switch and each show go through syncMotion_,
 * which starts or stops the clock; painting reads the clock and can stop it as well.
 */
#include "ui/kit/feedback/progress_line.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/motion.h"

#include <QPainter>

ProgressLine::ProgressLine(QWidget* parent) : QWidget(parent), clock_(this)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    motionSub_ = Motion::allowed().listen([this](bool) { syncMotion_(); });
    syncMotion_();
}

ProgressLine::~ProgressLine()
{
    motionSub_.cancel();
}

qreal ProgressLine::phase() const
{
    return clock_.isTurning() ? qreal(clock_.elapsed() % kPeriodMs) / kPeriodMs : kStillPhase;
}

QRectF ProgressLine::segment(qreal t, qreal width, qreal height, Qt::LayoutDirection dir)
{
    const qreal w = width * kSegmentShare;
    // With a width of 100 the segment is 30 wide, so x goes from -30 at t = 0 through 9 at t = 0.3
    // to 100 at t = 1.
    const qreal x = -w + t * (width + w);
    return QRectF(dir == Qt::RightToLeft ? width - x - w : x, 0, w, height);
}

void ProgressLine::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncMotion_();
}

void ProgressLine::syncMotion_()
{
    if (Motion::on())
        clock_.start();
    else
        clock_.stop();
    update();
}

void ProgressLine::paintEvent(QPaintEvent*)
{
    // A frame of a line that runs while the desktop has asked for reduced motion since: it stops
    // where the still line stands.
    if (clock_.isTurning() && !Motion::on())
        clock_.stop();
    QPainter p(this);
    p.fillRect(rect(), AppColors::primary.withOpacity(0.15));
    p.fillRect(segment(phase(), width(), height(), layoutDirection()), AppColors::primary.color());
}
