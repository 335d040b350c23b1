/*
 * Paints a lime disc with the upper-case first character of the trimmed name, or "?" when the name
 * is blank.
 */
#include "features/repairs/form/client_avatar.h"

#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QPainter>

ClientAvatar::ClientAvatar(const QString& name, int size, QWidget* parent) : QWidget(parent)
{
    const QString t = name.trimmed();
    letter_ = t.isEmpty() ? QStringLiteral("?") : t.left(1).toUpper();
    setFixedSize(size, size);
}

void ClientAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::lime.color());
    p.drawEllipse(rect());
    // A width of 40 asks for size 16; below a width of 20 the floor of 8 applies.
    QFont f = AppTextStyles::fitted(qMax(8, int(width() * 0.4)), QFont::ExtraBold);
    p.setFont(f);
    p.setPen(AppColors::darkFixed.color());
    p.drawText(rect(), Qt::AlignCenter, letter_);
}
