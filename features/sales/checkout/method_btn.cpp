/*
 * Paints a payment tile from an icon, a label and a selected flag. Whoever owns the tiles calls
 * setSelected, as a tile neither selects itself on a click nor clears its neighbours. A change of
 * the flag or of the language ends in update(), and paintEvent then reads the state and the
 * colours afresh.
 */
#include "features/sales/checkout/method_btn.h"

#include "ui/kit/i18n/language_follow.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int kIcon = 20;
constexpr qreal kRadius = 14;

} // namespace

MethodBtn::MethodBtn(TvIcon icon, UiText label, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), label_(std::move(label))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label_.text());
    // The accessible name is a plain string, so it has to be fetched again in the new language.
    onLanguageChange(this, [this] {
        setAccessibleName(label_.text());
        update();
    });
}

void MethodBtn::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

QSize MethodBtn::sizeHint() const
{
    return QSize(96, kHeight);
}

void MethodBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 pen falls outside the path, so an inset of 0.75 keeps the whole border
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QColor primary = AppColors::primary.color();
    p.setPen(selected_ ? QPen(primary, 1.5) : QPen(AppColors::border.color(), 1.5));
    p.setBrush(selected_ ? primary : AppColors::card.color());
    p.drawRoundedRect(r, kRadius, kRadius);
    if (hasFocus()) {
        p.setPen(QPen(AppColors::primary.color(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), kRadius, kRadius);
    }
    const QColor fore = selected_ ? AppColors::lime.color() : AppColors::ink.color();
    icon_.paint(p, QRectF(r.center().x() - kIcon / 2.0, r.top() + 12, kIcon, kIcon), kIcon,
                selected_ ? AppColors::lime.color() : primary, layoutDirection());
    const QFont font = AppTextStyles::font(TextRole::detail, QFont::Bold);
    p.setFont(font);
    p.setPen(fore);
    // At a height of 64 the icon spans 12.75 to 32.75 and the label 36.75 to 56.75, in a tile that
    // ends at 63.25.
    const QRectF text(r.left() + 6, r.top() + 12 + kIcon + 4, r.width() - 12, 20);
    p.drawText(text, Qt::AlignCenter, QFontMetricsF(font).elidedText(label_.text(), Qt::ElideRight, text.width()));
}
