/*
 * Draws the step row by hand from animated numbers and turns clicks into step indexes. Each circle
 * has a tween running from 0 through 1 to 2, each joining bar one from 0 to 1, and their changed
 * signals only ask for a repaint, so paintEvent works out the look from the current values.
 * setCurrent moves the targets; a click merely emits stepTapped, and current_ stays put until the
 * owner calls setCurrent. Painting and hit testing mirror the step order in the same way for
 * right-to-left layouts.
 */
#include "features/repairs/form/form_stepper.h"

#include "core/state/translation.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kSmall = 38;
constexpr int kLarge = 46;
constexpr int kBarHeight = 3;
constexpr int kLabelGap = 6;

struct StepLook {
    const char* label;
    TvIcon icon;
};

// Indexed by step number, so the order here is the order of the steps. Labels are translation
// keys, looked up at paint time.
const StepLook kLooks[FormStepper::kSteps] = {
    {"repair_form.s_client", AppIcons::user},
    {"repair_form.s_device", AppIcons::deviceMobile},
    {"repair_form.s_problem", AppIcons::wrench},
    {"repair_form.s_money", AppIcons::money},
};

QFont labelFont(bool current)
{
    return AppTextStyles::font(TextRole::note, current ? QFont::ExtraBold : QFont::DemiBold);
}

} // namespace

FormStepper::FormStepper(int current, QWidget* parent) : QWidget(parent), current_(current)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    for (int i = 0; i < kSteps; ++i) {
        auto* look = new KitTween(kLookMs, KitTween::emphasized(), this);
        // The start state is set without animation. With current 2 the circles begin at 2, 2, 1, 0
        // and the bars at 1, 1, 0.
        look->jumpTo(i < current_ ? 2 : i == current_ ? 1 : 0);
        connect(look, &KitTween::changed, this, qOverload<>(&QWidget::update));
        looks_.append(look);
        if (i + 1 < kSteps) {
            auto* bar = new KitTween(kBarMs, QEasingCurve::OutCubic, this);
            bar->jumpTo(i < current_ ? 1 : 0);
            connect(bar, &KitTween::changed, this, qOverload<>(&QWidget::update));
            bars_.append(bar);
        }
    }
}

void FormStepper::setCurrent(int step)
{
    if (step == current_)
        return;
    current_ = step;
    // All circles get a new target, not just the two at the ends. Going from step 0 to step 3
    // sends circles 1 and 2 from 0 to 2, so they pass through the "current" look on their way to
    // "done".
    for (int i = 0; i < kSteps; ++i)
        looks_[i]->animateTo(i < current_ ? 2 : i == current_ ? 1 : 0);
    for (int i = 0; i < bars_.size(); ++i)
        bars_[i]->animateTo(i < current_ ? 1 : 0);
}

QSize FormStepper::sizeHint() const
{
    // Measured with the current step's heavier font, so the height does not depend on which step
    // is current.
    const int h = kLarge + kLabelGap + int(QFontMetricsF(labelFont(true)).height()) + 2;
    return QSize(4 * 80, h);
}

QSize FormStepper::minimumSizeHint() const
{
    return QSize(4 * kLarge + 30, sizeHint().height());
}

QPoint FormStepper::centreOf(int step) const
{
    const double cell = width() / double(kSteps);
    // Steps are numbered in reading order while cells count from the left. At width 400, step 1 is
    // centred at x 150, or at x 250 in a right-to-left layout, where it becomes cell 2.
    const int visual = layoutDirection() == Qt::RightToLeft ? kSteps - 1 - step : step;
    return QPoint(int(cell * visual + cell / 2), kLarge / 2);
}

int FormStepper::stepAt_(QPoint at) const
{
    // Besides rejecting a release outside the widget, this keeps the division below away from a
    // zero width and the result within the step range.
    if (at.x() < 0 || at.x() >= width() || at.y() < 0 || at.y() >= height())
        return -1;
    const int visual = int(at.x() / (width() / double(kSteps)));
    return layoutDirection() == Qt::RightToLeft ? kSteps - 1 - visual : visual;
}

void FormStepper::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int step = stepAt_(event->position().toPoint());
    if (step >= 0)
        Q_EMIT stepTapped(step);
}

void FormStepper::changeEvent(QEvent* event)
{
    // The labels are translated and the cells mirrored in paintEvent, so a repaint is enough for
    // either change.
    if (isLanguageChange(event) || event->type() == QEvent::LayoutDirectionChange)
        update();
    QWidget::changeEvent(event);
}

void FormStepper::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Qt::LayoutDirection dir = layoutDirection();
    const QColor lime = AppColors::lime.color();
    const QColor primary = AppColors::primary.color();
    const QColor card = AppColors::card.color();
    const QColor border = AppColors::border.color();
    const QColor faint = AppColors::faint.color();
    const QColor ink = AppColors::ink.color();
    const double mid = kLarge / 2.0;

    // The bars first, under the circles.
    for (int i = 0; i < bars_.size(); ++i) {
        const QPointF a = centreOf(i);
        const QPointF b = centreOf(i + 1);
        // The gap is taken from the large circle on both sides, so a bar keeps its length while
        // circles grow or shrink. At width 320 the first two centres are 40 and 120, which gives a
        // bar from 69 to 91; cells of 58 px or less leave no room and the bar is skipped.
        const double left = std::min(a.x(), b.x()) + kLarge / 2.0 + 6;
        const double right = std::max(a.x(), b.x()) - kLarge / 2.0 - 6;
        if (right <= left)
            continue;
        const QRectF track(left, mid - kBarHeight / 2.0, right - left, kBarHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(border);
        p.drawRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
        const double fill = bars_[i]->value();
        if (fill > 0) {
            QRectF done = track;
            done.setWidth(track.width() * fill);
            // The filled part grows from the side of the earlier step, which is the right end
            // here.
            if (dir == Qt::RightToLeft)
                done.moveRight(track.right());
            p.setBrush(lime);
            p.drawRoundedRect(done, kBarHeight / 2.0, kBarHeight / 2.0);
        }
    }

    for (int i = 0; i < kSteps; ++i) {
        const double v = looks_[i]->value(); // 0 later, 1 current, 2 done
        // Rises to 1 at v = 1 and falls back to 0 at v = 2. At v = 1.5 both shares are 0.5, so the
        // circle is 42 px wide and halfway between primary and lime.
        const double currentShare = v <= 1 ? v : 2 - v;
        const double doneShare = std::max(0.0, v - 1);
        const double d = kSmall + (kLarge - kSmall) * currentShare;
        const QPointF c = centreOf(i);
        const QRectF circle(c.x() - d / 2, mid - d / 2, d, d);
        QColor fill = v <= 1 ? mixColor(card, primary, v) : mixColor(primary, lime, doneShare);
        if (currentShare > 0.01) {
            QColor glow = primary;
            glow.setAlphaF(0.18 * currentShare);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            // Reaches 6 px below the circle but only 2 above, so the glow reads as a soft shadow.
            p.drawEllipse(circle.adjusted(-4, -2, 4, 6));
        }
        p.setBrush(fill);
        // The outline fades out as the circle fills with the primary colour, and is gone once the
        // step is current.
        if (v < 1) {
            QColor ring = border;
            ring.setAlphaF(1 - v);
            p.setPen(QPen(ring, 1.5));
        } else {
            p.setPen(Qt::NoPen);
        }
        p.drawEllipse(circle);
        // Icons cannot blend, so the check mark replaces the step's own icon halfway between
        // current and done.
        const bool done = v > 1.5;
        const TvIcon icon = done ? AppIcons::checkBold : kLooks[i].icon;
        const int iconSize = done ? 18 : int(17 + 4 * currentShare);
        const QColor iconColor = done ? AppColors::darkFixed.color() : v >= 0.5 ? mixColor(faint, lime, v) : faint;
        icon.paint(p, circle, iconSize, iconColor, dir);

        // The label follows current_ rather than the tween: its weight and colour switch at once
        // while the circle still eases.
        const bool current = i == current_;
        p.setFont(labelFont(current));
        p.setPen(current || i < current_ ? ink : faint);
        const double cell = width() / double(kSteps);
        const QRectF label(c.x() - cell / 2, kLarge + kLabelGap, cell, height() - kLarge - kLabelGap);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   tx(QString::fromLatin1(kLooks[i].label)));
    }
}
