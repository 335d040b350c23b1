/*
 * Shows progress twice from one source: setSteps sends the number of finished steps to the ring
 * and each step's own state to its row. The ring and the step marks each own a tween and repaint
 * whenever it changes, so painting reads the tween's value and not the target. The ring holds its
 * first fill back until it is shown. A step row turns its done state into its look, its focus
 * policy and its tap handler together, so these cannot drift apart.
 */
#include "features/dashboard/cards/onboarding_card.h"

#include "ui/kit/layout/app_card.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/icon_label.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// The step's mark: an empty ring while not done, a green disc with a white check once done; the
// change eases over 280 ms.
class OnboardingStep::Circle : public QWidget {
public:
    Circle() : tween_(new KitTween(kLookMs, KitTween::emphasized(), this))
    {
        setFixedSize(kCircle, kCircle);
        // A check mark never mirrors.
        setLayoutDirection(Qt::LeftToRight);
        // Every change of the tween schedules a repaint; qOverload picks the update() without
        // arguments.
        connect(tween_, &KitTween::changed, this, qOverload<>(&QWidget::update));
    }

    void setDone(bool done, bool animate)
    {
        // Both branches end at the same value, 1 for done and 0 for not done; only the easing
        // differs.
        if (animate)
            tween_->animateTo(done ? 1 : 0);
        else
            tween_->jumpTo(done ? 1 : 0);
    }
    qreal value() const { return tween_->value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal t = tween_->value();
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QColor success = AppColors::success.color();
        // One value drives the whole mark: at t = 0.5 the outline is halfway between border and
        // success colour, and the disc and the check are at half opacity.
        p.setPen(QPen(mixColor(AppColors::border.color(), success, t), 2));
        p.setBrush(AppColors::success.withOpacity(t));
        p.drawEllipse(box);
        if (t > 0) {
            p.setOpacity(t);
            AppIcons::checkBold.paint(p, rect(), 13, Qt::white, Qt::LeftToRight);
        }
    }

private:
    KitTween* tween_;
};

namespace {

QEasingCurve easeOutCubic()
{
    return QEasingCurve(QEasingCurve::OutCubic);
}

} // namespace

ProgressRing::ProgressRing(QWidget* parent) : QWidget(parent), tween_(new KitTween(kDurationMs, easeOutCubic(), this))
{
    setObjectName(QStringLiteral("onboardingRing"));
    setFixedSize(kSize, kSize);
    setLayoutDirection(Qt::LeftToRight);
    connect(tween_, &KitTween::changed, this, qOverload<>(&QWidget::update));
}

void ProgressRing::setDone(int done, int total)
{
    // Before the first show the numbers are only stored, and showEvent starts the fill from them.
    // A total of 0 becomes 1, which keeps the division valid. The repaint at the end is needed
    // because the text changes at once, even while the arc is still moving.
    done_ = done;
    total_ = qMax(1, total);
    // The ring fills from empty once it is first seen, and from where it stands after that.
    if (started_)
        tween_->animateTo(qreal(done_) / total_);
    update();
}

QString ProgressRing::text() const
{
    return QStringLiteral("%1/%2").arg(done_).arg(total_);
}

qreal ProgressRing::shown() const
{
    return tween_->value();
}

void ProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again each time the ring is hidden and shown, and only the first may start
    // the fill.
    if (started_)
        return;
    started_ = true;
    // With 3 of 6 steps done the target is 0.5. The cast to qreal matters, as whole-number
    // division would give 0 for any unfinished list.
    tween_->animateTo(qreal(done_) / total_);
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 4.5;
    // The inset is half the stroke plus half a pixel, 2.25 + 0.5 = 2.75 on each side, so the thick
    // line is not cut off at the edge.
    const QRectF box =
        QRectF(rect()).adjusted(stroke / 2 + 0.5, stroke / 2 + 0.5, -stroke / 2 - 0.5, -stroke / 2 - 0.5);
    p.setPen(QPen(AppColors::border.color(), stroke));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    const qreal share = tween_->value();
    // A round cap would leave a dot even on an empty arc, so nothing is drawn at 0. Qt measures
    // arcs in sixteenths of a degree, counter-clockwise from three o'clock: the start is 90 * 16 =
    // 1440, and a share of 0.5 spans -2880, half a turn clockwise.
    if (share > 0) {
        QPen arc(AppColors::success.color(), stroke);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // From the top, clockwise.
        p.drawArc(box, 90 * 16, -int(std::round(share * 360 * 16)));
    }
    p.setPen(AppColors::ink.color());
    p.setFont(AppTextStyles::font(TextRole::footnote, QFont::ExtraBold, TextFamily::latin));
    p.drawText(rect(), Qt::AlignCenter, text());
}

OnboardingStep::OnboardingStep(QString step, std::function<void()> action, QWidget* parent)
    : Pressable(nullptr, parent), step_(std::move(step)), action_(std::move(action))
{
    setObjectName(QStringLiteral("onboarding.") + step_);
    setScale(kCardScale);
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(12);
    circle_ = new Circle;
    row->addWidget(circle_, 0, Qt::AlignVCenter);
    label_ = new TextLine(TextKey(QStringLiteral("dash.ob_") + step_), AppTextStyles::font(TextRole::message),
                          AppColors::ink);
    label_->setMinimumWidth(1);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    // The chevron points the way of the text.
    chevron_ = new IconLabel(AppIcons::caretRight, 16, AppColors::faint);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
    setChild(face);
    // Puts the row into its open state, including focus and tap handler. It must come after the
    // circle, label and chevron are made, since setDone uses all three.
    setDone(false);
}

void OnboardingStep::setDone(bool done)
{
    // Compared before done_ is overwritten. The mark eases only on a real change that can be seen;
    // steps already done when the card first appears are drawn finished.
    const bool changed = done != done_;
    done_ = done;
    circle_->setDone(done, changed && isVisible());
    // The font is built afresh on each call, so the strike-out goes away again if a step returns
    // to not done.
    QFont font = AppTextStyles::font(TextRole::message);
    font.setStrikeOut(done);
    label_->setFont(font);
    label_->setColor(done ? AppColors::muted : AppColors::ink);
    chevron_->setVisible(!done);
    // A row without an action is treated like a done one here: no keyboard focus and an empty tap
    // handler. Its look still follows `done` alone.
    setFocusPolicy(done || !action_ ? Qt::NoFocus : Qt::StrongFocus);
    setOnTap(done || !action_ ? std::function<void()>() : action_);
}

QWidget* OnboardingStep::chevron() const
{
    return chevron_;
}

OnboardingCard::OnboardingCard(std::function<void(const QString&)> onStep, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onboardingCard"));
    auto* face = new QWidget;
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    ring_ = new ProgressRing;
    header->addWidget(ring_, 0, Qt::AlignVCenter);
    header->addWidget(
        new TextLine(TextKey("dash.onboarding"), AppTextStyles::font(TextRole::tileTitle), AppColors::ink), 1,
        Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(8);
    for (const char* step : DashboardOnboarding::steps()) {
        const QString key = QString::fromLatin1(step);
        // The store step has no page to lead to.
        std::function<void()> action;
        // The action stays empty for the store step, and for every step when no callback was
        // given; OnboardingStep then makes the row inert.
        if (key != QLatin1String("store") && onStep)
            action = [onStep, key] { onStep(key); };
        auto* row = new OnboardingStep(key, std::move(action));
        steps_ << row;
        column->addWidget(row);
    }
    auto* card = new AppCard(face);
    card->setPadding(16);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

void OnboardingCard::setSteps(const DashboardOnboarding& onboarding)
{
    ring_->setDone(onboarding.doneCount(), DashboardOnboarding::kSteps);
    // Each row is matched by its own step key rather than by position, so the order of the rows
    // does not matter here.
    for (OnboardingStep* row : std::as_const(steps_))
        row->setDone(onboarding.isDone(row->step()));
}
