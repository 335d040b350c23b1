/*
 * Builds a fixed column of labels and amounts once in the constructor, then only changes figures
 * in it. The amounts start at 0 without a currency, and setFinance fills all four figures from one
 * answer. The helpers above the class give every label and icon the same dark colour, and the card
 * paints its own gradient behind them. Its glow is added later, when the card gets a parent.
 */
#include "features/dashboard/cards/finance_card.h"

#include "core/format/fmt.h"
#include "ui/kit/layout/tinted_box.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/paint/shadow_caster.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_shadows.h"
#include "ui/theme/app_text_styles.h"
#include "ui/theme/icon_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The direction is pinned to left-to-right so that the icon is not mirrored in a right-to-left
// layout.
IconLabel* plainIcon(TvIcon icon)
{
    auto* label = new IconLabel(icon, 18, AppColors::darkFixed);
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

TextLine* label(const char* key, TextRole role = TextRole::detail, int weight = QFont::DemiBold)
{
    auto* line = new TextLine(TextKey(key), AppTextStyles::font(role, weight), AppColors::darkFixed);
    // Lets the line shrink below its text width, so a long translation does not widen the card.
    line->setMinimumWidth(1);
    return line;
}

// Makes an amount that reads 0 with an empty currency until setFinance gives it both. The caller
// keeps the pointer and places the widget in a layout, which gives it its parent.
AnimatedCount* amount(TextRole role, TvColor color)
{
    auto* count = new AnimatedCount(0, AppTextStyles::style(role, QFont::ExtraBold), true, QString());
    count->setColor(color);
    count->setMinimumWidth(1);
    return count;
}

// A figure of its own on the card: a small label over an amount.
QWidget* panel(const char* key, AnimatedCount* count)
{
    auto* box = new TintedBox(AppColors::white, 0.45, 16);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    column->addWidget(label(key, TextRole::footnote));
    // Leading alignment keeps the amount at its own width on the side where text starts, instead
    // of stretching it across the panel.
    column->addWidget(count, 0, Qt::AlignLeading);
    return box;
}

} // namespace

FinanceCard::FinanceCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("financeCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(6);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(plainIcon(AppIcons::trendUp), 0, Qt::AlignVCenter);
    title->addWidget(label("dash.finance", TextRole::tileTitle, QFont::Bold), 1, Qt::AlignVCenter);
    column->addLayout(title);
    column->addSpacing(6);

    column->addWidget(label("dash.revenue"));
    revenue_ = amount(TextRole::headlineMedium, AppColors::darkFixed);
    revenue_->setObjectName(QStringLiteral("financeRevenue"));
    column->addWidget(revenue_, 0, Qt::AlignLeading);
    column->addSpacing(4);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(10);
    profit_ = amount(TextRole::tileTitle, AppColors::primary);
    expenses_ = amount(TextRole::tileTitle, AppColors::danger);
    // Equal stretch factors share the width evenly between the two panels, however long either
    // amount is.
    panels->addWidget(panel("dash.profit", profit_), 1);
    panels->addWidget(panel("dash.expenses", expenses_), 1);
    column->addLayout(panels);
    column->addSpacing(4);

    auto* owed = new QHBoxLayout;
    owed->setSpacing(8);
    owed->addWidget(plainIcon(AppIcons::wallet), 0, Qt::AlignVCenter);
    owed->addWidget(label("dash.outstanding", TextRole::detail, QFont::Medium), 1, Qt::AlignVCenter);
    outstanding_ =
        new TextLine(QString(), AppTextStyles::font(TextRole::message, QFont::ExtraBold), AppColors::darkFixed);
    outstanding_->setObjectName(QStringLiteral("financeOutstanding"));
    // Keeps the amount and its currency in left-to-right order even when the interface runs right
    // to left.
    outstanding_->setForceLtr(true);
    owed->addWidget(outstanding_, 0, Qt::AlignVCenter);
    column->addLayout(owed);
}

void FinanceCard::setFinance(const DashboardFinance& finance)
{
    // The currency goes in before the values, so the count towards the new figures already runs in
    // the new currency rather than starting in the previous one.
    for (AnimatedCount* count : {revenue_, profit_, expenses_})
        count->setMoney(true, finance.currency);
    revenue_->setValue(finance.revenue);
    profit_->setValue(finance.profit);
    expenses_->setValue(finance.expenses);
    // This is a plain text line, so the amount is formatted here in one go with the same currency.
    outstanding_->setText(Fmt::money(finance.outstanding, finance.currency));
}

void FinanceCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A ParentChange also arrives when a widget loses its parent, hence the parentWidget() test.
    // The glow_ test stops a later move to another parent from adding a second caster.
    if (event->type() == QEvent::ParentChange && !glow_ && parentWidget())
        glow_ = new ShadowCaster(
            this, [] { return AppShadows::glow(AppColors::lime); }, kRadius);
}

void FinanceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The gradient runs from corner to corner of the box, so its slant follows the card's
    // proportions.
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, AppColors::lime.color());
    g.setColorAt(1, AppColors::limeDeep.color());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, kRadius, kRadius);
}
