#include "ui/kit/views/filter_badge.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>

FilterBadge::FilterBadge(QWidget* parent) : QWidget(parent)
{
    // The ring around the disc stands out of it by its pen's half width.
    setFixedSize(kSize + 4, kSize + 4);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    pop_.setDuration(kPopMs);
    pop_.setStartValue(0.0);
    pop_.setEndValue(1.0);
    pop_.setEasingCurve(QEasingCurve::OutBack);
    connect(&pop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        scale_ = v.toReal();
        update();
    });
    hide();
}

bool FilterBadge::event(QEvent* event)
{
    // On the top corner at the end side of the widget it sits on.
    if ((event->type() == QEvent::Show || event->type() == QEvent::LayoutDirectionChange) && parentWidget())
        move(layoutDirection() == Qt::RightToLeft ? 0 : parentWidget()->width() - width(), 0);
    return QWidget::event(event);
}

void FilterBadge::setCount(int count)
{
    const int was = count_;
    count_ = count;
    setVisible(count > 0);
    if (count <= 0) {
        pop_.stop();
        scale_ = 0;
        return;
    }
    // Only the first filter pops the badge in; a later change of the count shows the number.
    if (was > 0 || !Motion::on()) {
        if (pop_.state() != QAbstractAnimation::Running)
            scale_ = 1;
        update();
        return;
    }
    pop_.stop();
    scale_ = 0;
    pop_.start();
}

void FilterBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect().center());
    p.scale(scale_, scale_);
    const QRectF disc(-kSize / 2.0, -kSize / 2.0, kSize, kSize);
    p.setPen(QPen(AppColors::card.color(), 2));
    p.setBrush(AppColors::lime.color());
    p.drawEllipse(disc);
    p.setPen(AppColors::darkFixed.color());
    p.setFont(AppTextStyles::font(TextRole::badge, QFont::Bold));
    p.drawText(disc, Qt::AlignCenter, QString::number(count_));
}
