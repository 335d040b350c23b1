/*
 * Draws one centred line of text and cross-fades it to the next. setText keeps the old and the new
 * string, the animation moves progress_ from 0 to 1 and asks for a repaint at each step, and
 * paintEvent draws both strings with opacities that add up to 1. At rest progress_ is 1, so the
 * old string is still stored but not drawn.
 */
#include "features/expenses/list/month_title.h"

#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

MonthTitle::MonthTitle(QWidget* parent)
    : QWidget(parent), font_(AppTextStyles::font(TextRole::titleMedium, QFont::Bold))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fade_.setDuration(kFadeMs);
    fade_.setStartValue(0.0);
    fade_.setEndValue(1.0);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
}

void MonthTitle::setText(const QString& text, bool animate)
{
    // Setting the same text again must not restart or cut short a fade that is running.
    if (text == text_)
        return;
    previous_ = text_;
    text_ = text;
    // Stopped before progress_ is set below; a fade still running would go on writing its own
    // values over the 1.
    fade_.stop();
    if (!animate || previous_.isEmpty() || !Motion::on() || !isVisible()) {
        progress_ = 1;
        updateGeometry();
        update();
        return;
    }
    progress_ = 0;
    updateGeometry();
    fade_.start();
}

QSize MonthTitle::sizeHint() const
{
    const QFontMetricsF fm(font_);
    return QSize(int(std::ceil(fm.horizontalAdvance(text_))) + 2, int(std::ceil(fm.height())) + 4);
}

QSize MonthTitle::minimumSizeHint() const
{
    // The small minimum width lets a layout squeeze the title below its text; paintEvent then
    // elides it.
    return QSize(40, sizeHint().height());
}

void MonthTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font_);
    p.setPen(AppColors::white.color());
    const QFontMetricsF fm(font_);
    const auto draw = [&](const QString& s, qreal opacity) {
        if (opacity <= 0 || s.isEmpty())
            return;
        p.setOpacity(opacity);
        p.drawText(QRectF(rect()), Qt::AlignCenter, fm.elidedText(s, Qt::ElideRight, width()));
    };
    // At a progress_ of 0.25 the old name is drawn at 0.75 and the new one at 0.25.
    draw(previous_, 1 - progress_);
    draw(text_, progress_);
}
