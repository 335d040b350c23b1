/*
 * Paints a number that an animation moves towards its target. `value_` is the target and `shown_`
 * the number on screen; before the first showing a new value is merely stored, and the first
 * showing starts the count from 0. Later values go through `countTo_`, which either animates from
 * `shown_` or jumps straight to the target.
 */
#include "ui/kit/motion/animated_count.h"

#include "core/format/fmt.h"
#include "ui/theme/motion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

#include <cmath>

AnimatedCount::AnimatedCount(double value, TextStyle style, bool money, std::optional<QString> currency,
                             QWidget* parent)
    : QWidget(parent), value_(value), style_(std::move(style)), money_(money), currency_(std::move(currency))
{
    anim_ = new QVariantAnimation(this);
    anim_->setDuration(kDurationMs);
    anim_->setEasingCurve(QEasingCurve::OutCubic);
    // A step only repaints and asks for no new layout, since the size hint already allows for the
    // final text.
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toDouble();
        update();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString AnimatedCount::textFor(double current, bool money, const std::optional<QString>& currency)
{
    if (money)
        return Fmt::money(current, currency);
    // Plain numbers are rounded at each step, so a count passing 12.4 shows 12; money keeps its
    // fraction for the formatter.
    return Fmt::number(std::round(current));
}

QString AnimatedCount::text() const
{
    return textFor(shown_, money_, currency_);
}

void AnimatedCount::setValue(double value)
{
    value_ = value;
    if (started_)
        countTo_(value);
}

void AnimatedCount::setDuration(int ms)
{
    anim_->setDuration(ms);
}

int AnimatedCount::duration() const
{
    return anim_->duration();
}

void AnimatedCount::countTo_(double target)
{
    // Stopping leaves `shown_` at the number reached, and the next count starts there: one from 0
    // to 100 that is interrupted at 60 by a new value of 80 runs from 60 to 80.
    anim_->stop();
    if (!Motion::on() || !isVisible()) {
        shown_ = target;
        updateGeometry();
        update();
        return;
    }
    anim_->setStartValue(shown_);
    anim_->setEndValue(target);
    anim_->start();
    updateGeometry();
}

void AnimatedCount::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    // The first count starts from 0 when the number first appears.
    started_ = true;
    // This must come before `countTo_`, which takes `shown_` as its start. Qt already reports the
    // widget as visible during the show event, so the count can run.
    shown_ = 0;
    countTo_(value_);
}

void AnimatedCount::setStyle(const TextStyle& style)
{
    style_ = style;
    updateGeometry();
    update();
}

void AnimatedCount::setColor(TvColor color)
{
    color_ = color;
    update();
}

void AnimatedCount::setMoney(bool money, std::optional<QString> currency)
{
    money_ = money;
    currency_ = std::move(currency);
    updateGeometry();
    update();
}

void AnimatedCount::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

QSize AnimatedCount::sizeHint() const
{
    // The current text is measured too, because on the way down from 1000 to 5 it is wider than
    // the final one.
    const QFontMetricsF fm(style_.font);
    // Wide enough for the final text so the layout does not move while counting.
    const qreal w = std::max(fm.horizontalAdvance(textFor(value_, money_, currency_)), fm.horizontalAdvance(text()));
    // `pixelSize()` is -1 for a font sized in points; the font's own height then wins.
    const qreal h = std::max(fm.height(), style_.font.pixelSize() * style_.lineHeight);
    return QSize(int(std::ceil(w)) + 1, int(std::ceil(h)));
}

void AnimatedCount::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(style_.font);
    p.setPen(color_.color());
    // Placement inside the box follows the reading direction; the digits never do.
    const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), alignment_ & Qt::AlignHorizontal_Mask);
    // The alignment has been resolved to left or right above, and `AlignAbsolute` keeps Qt from
    // mirroring it a second time.
    QTextOption option(h | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(QRectF(rect()), text(), option);
}
