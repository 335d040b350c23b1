/*
 * Draws a filled circle with a centred letter. The free function does the painting for the widget
 * and for list rows alike and expects the letter ready-made. The widget works its letter out once,
 * in the constructor.
 */
#include "features/customers/widgets/customer_avatar.h"

#include "ui/kit/views/user_avatar.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>

namespace {

constexpr qreal kLetterShare = 0.4;

} // namespace

void paintCustomerAvatar(QPainter& p, const QRectF& circle, const QString& initial)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::lime.color());
    p.drawEllipse(circle);
    // A circle of 46 gives a letter of 18; one of 16 would give 6 and is raised to 8.
    p.setFont(AppTextStyles::fitted(qMax(8, int(circle.width() * kLetterShare)), QFont::ExtraBold));
    p.setPen(AppColors::darkFixed.color());
    p.drawText(circle, Qt::AlignCenter, initial);
    p.restore();
}

CustomerAvatar::CustomerAvatar(const QString& name, int size, QWidget* parent)
    : QWidget(parent), initial_(avatarInitial(name)), size_(size)
{
    setFixedSize(size_, size_);
}

void CustomerAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintCustomerAvatar(p, QRectF(rect()), initial_);
}
