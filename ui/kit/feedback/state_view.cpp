/*
 * Stacks a disc, a title and, where given, a text and a button in one group, and plays an entrance
 * on the first show. One linear animation of 450 ms feeds setProgress_ with two values: the group
 * fades in and rises over the first 300 ms while the disc grows and fades in over the full run.
 * Text heights are fixed by hand in fitLines_, which runs on each resize and language change.
 */
#include "ui/kit/feedback/state_view.h"

#include "ui/kit/buttons/app_button.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kGroupMs = 300;
constexpr int kDiscMs = 450;
constexpr qreal kRise = 0.06;
constexpr qreal kDiscFrom = 0.6;

// The tinted disc with the icon; it grows in while it fades in.
class StateDisc : public QWidget {
public:
    StateDisc(TvIcon icon, TvColor color, QWidget* parent) : QWidget(parent), icon_(icon), color_(color)
    {
        setFixedSize(StateView::kDisc, StateView::kDisc);
    }
    void setAppear(qreal scale, qreal opacity)
    {
        scale_ = scale;
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity_);
        // Moves the origin to the middle and back so that the disc scales about its centre, not
        // its top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(scale_, scale_);
        p.translate(-width() / 2.0, -height() / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(color_.withOpacity(0.08));
        p.drawEllipse(QRectF(rect()));
        icon_.paint(p, rect(), StateView::kIcon, color_.color(), layoutDirection());
    }

private:
    TvIcon icon_;
    TvColor color_;
    qreal scale_ = 1;
    qreal opacity_ = 1;
};

} // namespace

StateView::StateView(StateViewSpec spec, bool topAligned, QWidget* parent)
    : QWidget(parent),
      spec_(std::move(spec)),
      topAligned_(topAligned),
      outer_(new QVBoxLayout(this)),
      group_(new QWidget(this))
{
    outer_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer_->setSpacing(0);
    // Stretches above and below share the spare height and centre the group; without the upper one
    // it stays at the top.
    if (!topAligned_)
        outer_->addStretch(1);
    outer_->addWidget(group_);
    outer_->addStretch(1);

    auto* column = new QVBoxLayout(group_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    disc_ = new StateDisc(spec_.icon, spec_.color, group_);
    column->addWidget(disc_, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    title_ = new TextLine(spec_.title, AppTextStyles::font(TextRole::titleMedium, QFont::Bold), AppColors::ink, group_);
    title_->setMaxLines(3);
    title_->setAlignment(Qt::AlignHCenter);
    column->addWidget(title_);

    if (spec_.text) {
        column->addSpacing(6);
        const TextStyle body = AppTextStyles::style(TextRole::bodyMedium);
        text_ = new TextLine(*spec_.text, body.font, AppColors::muted, group_);
        text_->setMaxLines(4);
        text_->setLineHeight(body.lineHeight);
        text_->setAlignment(Qt::AlignHCenter);
        column->addWidget(text_);
    }
    // A label without an action, or the reverse, gives no button.
    if (spec_.actionLabel && spec_.onAction) {
        column->addSpacing(20);
        button_ = new AppButton(*spec_.actionLabel, spec_.onAction, group_);
        button_->setKind(BtnKind::ghost);
        button_->setSmall(true);
        button_->setIcon(kActionIcon);
        column->addWidget(button_, 0, Qt::AlignHCenter);
    }
}

StateView::~StateView() = default;

QSize StateView::sizeHint() const
{
    const QSize g = group_->sizeHint();
    return QSize(g.width() + 2 * kMargin, g.height() + 2 * kMargin);
}

void StateView::resizeEvent(QResizeEvent* event)
{
    fitLines_();
    QWidget::resizeEvent(event);
}

void StateView::fitLines_()
{
    // Wrapped lines take the height their width needs; nested layouts do not pass that on.
    const int w = qMax(1, width() - 2 * kMargin);
    title_->setFixedHeight(title_->heightForWidth(w));
    if (text_)
        text_->setFixedHeight(text_->heightForWidth(w));
}

void StateView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Before the lines see the event themselves: the new texts may take more lines.
    title_->setText(spec_.title);
    if (text_ && spec_.text)
        text_->setText(*spec_.text);
    fitLines_();
}

void StateView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (played_)
        return;
    played_ = true;
    if (!Motion::on()) {
        setProgress_(1, 1);
        return;
    }
    fade_ = new QGraphicsOpacityEffect(group_);
    group_->setGraphicsEffect(fade_);
    anim_ = new QVariantAnimation(this);
    anim_->setStartValue(0.0);
    anim_->setEndValue(1.0);
    anim_->setDuration(kDiscMs);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal ms = v.toReal() * kDiscMs;
        // At 225 ms of the 450 the group is at 225 / 300 = 0.75, eased to about 0.98; from 300 ms
        // on it stays at 1.
        const qreal group = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(qMin<qreal>(1, ms / kGroupMs));
        setProgress_(group, v.toReal());
    });
    connect(anim_, &QVariantAnimation::finished, this, [this] {
        setProgress_(1, 1);
        // Setting null deletes the effect, so fade_ is cleared right after; setProgress_ would
        // otherwise write to a deleted object on its next call.
        group_->setGraphicsEffect(nullptr);
        fade_ = nullptr;
    });
    // Puts the starting look in place before the first paint, so the finished view does not flash.
    setProgress_(0, 0);
    anim_->start();
}

void StateView::setProgress_(qreal group, qreal disc)
{
    progress_ = qMin(group, disc);
    if (fade_)
        fade_->setOpacity(group);
    const int rise = qRound((1.0 - group) * kRise * group_->sizeHint().height());
    // What the top margin gains the bottom one loses, up to a rise of 32, so the group moves
    // without a change in the height left to it: for a group 200 px high the margins start at 44
    // and 20 and end at 32 each.
    outer_->setContentsMargins(kMargin, kMargin + rise, kMargin, qMax(0, kMargin - rise));
    // OutBack overshoots, so the scale climbs from 0.6 to slightly over 1 before it settles; the
    // opacity gets the plain value.
    const qreal scale = kDiscFrom + (1.0 - kDiscFrom) * QEasingCurve(QEasingCurve::OutBack).valueForProgress(disc);
    static_cast<StateDisc*>(disc_)->setAppear(scale, disc);
}
