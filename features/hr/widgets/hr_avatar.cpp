/*
 * Paints a tinted circle, the letter fixed at construction, and then the optional status dot over
 * the circle's edge. Colours are resolved during painting.
 */
#include "features/hr/widgets/hr_avatar.h"

#include "ui/kit/views/user_avatar.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>

HrAvatar::HrAvatar(const QString& name, std::optional<TvColor> dot, QWidget* parent)
    : QWidget(parent), letter_(letterOf(name)), dot_(dot)
{
    setFixedSize(kSize, kSize);
}

QString HrAvatar::letterOf(const QString& name)
{
    return avatarInitial(name);
}

void HrAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = AppColors::primary.color();
    fill.setAlphaF(0.10);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0, 0, kSize, kSize));
    p.setPen(AppColors::primary.color());
    p.setFont(AppTextStyles::font(TextRole::tileTitle, QFont::Bold));
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, letter_);
    if (!dot_)
        return;
    // The end corner: bottom right, bottom left in right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal x = rtl ? 0 : kSize - kDot;
    p.setPen(QPen(AppColors::card.color(), kRing));
    p.setBrush(dot_->color());
    // The pen straddles the outline, so the ellipse is inset by half the ring: with 42, 12 and 2
    // it starts at 31 and is 10 wide, and the ring reaches exactly from 30 to 42 without being
    // clipped at the widget's edge.
    p.drawEllipse(QRectF(x + kRing / 2.0, kSize - kDot + kRing / 2.0, kDot - kRing, kDot - kRing));
}
