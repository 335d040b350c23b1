/*
 * Lays out an icon, a wrapping sentence and a chevron inside a pressable face, and paints a tinted
 * background behind them. The sentence is empty until setCount supplies the number.
 */
#include "features/dashboard/cards/low_stock_card.h"

#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/color_mix.h"
#include "ui/theme/icon_label.h"

#include <QHBoxLayout>
#include <QPainter>

LowStockCard::LowStockCard(std::function<void()> onTap, QWidget* parent) : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("lowStock"));
    setScale(kButtonScale);
    setFocusPolicy(Qt::StrongFocus);
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(16, 14, 14, 14);
    row->setSpacing(12);
    auto* warning = new IconLabel(AppIcons::warningCircle, 24, AppColors::warning);
    // The warning sign is pinned to left-to-right so it does not mirror, unlike the chevron
    // further down.
    warning->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(warning, 0, Qt::AlignVCenter);
    text_ = wrappingText(new TextLine(QString(), AppTextStyles::font(TextRole::message), AppColors::ink), 2);
    text_->setObjectName(QStringLiteral("lowStockText"));
    // The text takes all the spare width, which pushes the chevron to the far edge.
    row->addWidget(text_, 1, Qt::AlignVCenter);
    // The chevron points the way of the text.
    row->addWidget(new IconLabel(AppIcons::caretRight, 18, AppColors::warning), 0, Qt::AlignVCenter);
    setChild(face);
    setOnTap(std::move(onTap));
}

void LowStockCard::setCount(qint64 count)
{
    // The number is filled into the translated sentence as `n`, so a count of 3 passes "3" and
    // each language decides where it stands.
    text_->setText(TextKey("dash.low_stock", {{QStringLiteral("n"), QString::number(count)}}));
}

void LowStockCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor warning = AppColors::warning.color();
    // The outline takes 35% of the warning colour and the fill 12%, so the edge stands out from
    // the face while both stay tied to the card colour.
    p.setPen(QPen(mixColor(AppColors::card.color(), warning, 0.35), 1));
    p.setBrush(mixColor(AppColors::card.color(), warning, 0.12));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
