/*
 * Shows what a repair costs the customer, how much of it is paid and, with the finance flag, what
 * the shop earns. The constructor copies the figures into `money_`, then adds the total, the bar
 * and the amount lines from top to bottom. Each amount's label is stored with its key, and the
 * read methods search that list, so they report what is on screen and not the raw figures.
 */
#include "features/repairs/detail/repair_money_card.h"

#include "core/format/fmt.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/motion/kit_tween.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

class RepairMoneyCard::PaidBar : public QWidget {
public:
    PaidBar(double share, TvColor colour) : share_(share), colour_(colour)
    {
        setFixedHeight(kBarHeight);
        // The bar grows to its share once; with motion off it stands there at once.
        grow_ = new KitTween(kBarMs, QEasingCurve::OutCubic, this);
        // Connected before the tween starts, so its first change already repaints the bar.
        connect(grow_, &KitTween::changed, this, [this] { update(); });
        grow_->animateTo(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::surface));
        const qreal r = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), r, r);
        // The share multiplies the full width, so 1 fills the track. A bar 300 wide with a share
        // of 0.4 is 60 wide when the tween is at 0.5 and 120 at its end.
        const qreal w = width() * share_ * grow_->value();
        // With nothing paid, or before the growth begins, just the empty track is left.
        if (w <= 0)
            return;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        p.setBrush(QColor(colour_));
        // The fill starts at the reading side: at 60 of 300 it begins at x 0, or at x 240 in a
        // right-to-left layout.
        p.drawRoundedRect(QRectF(rtl ? width() - w : 0, 0, w, height()), r, r);
    }

private:
    double share_;
    TvColor colour_;
    KitTween* grow_ = nullptr;
};

RepairMoneyCard::RepairMoneyCard(const RepairMoney& money, bool finance, QWidget* parent)
    : AppCard(nullptr, parent), money_(money)
{
    setObjectName(QStringLiteral("money"));
    auto amount = [this](double v) { return Fmt::money(v, money_.currency); };
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SectionTitle(TextKey("repair.payment"), AppIcons::coins));

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new TextLine(TextKey("repair.total"), AppTextStyles::font(TextRole::detail), AppColors::muted),
                        0, Qt::AlignVCenter);
    totalRow->addStretch(1);
    auto* total = new TextLine(amount(money_.total), AppTextStyles::font(TextRole::headlineSmall, QFont::ExtraBold),
                               AppColors::ink);
    total->setForceLtr(true);
    totalRow->addWidget(total);
    // The total has a layout of its own, so it is recorded by hand; otherwise `amountOf` would not
    // find it.
    lineKeys_ << QStringLiteral("repair.total");
    lines_.append({QStringLiteral("repair.total"), total});
    column->addLayout(totalRow);
    // The colour rests on the same test as the remaining line and `barColor`. A remaining amount
    // of 0 or below counts as settled; change all three together.
    column->addWidget(new PaidBar(money_.paidShare(), money_.remaining > 0 ? AppColors::warning : AppColors::success));

    auto addLine = [&](const char* key, double value, TvColor colour, int weight) {
        auto* row = new QHBoxLayout;
        row->addWidget(new TextLine(TextKey(key), AppTextStyles::font(TextRole::detail), AppColors::muted));
        row->addStretch(1);
        auto* a = new TextLine(amount(value), AppTextStyles::font(TextRole::message, weight), colour);
        a->setObjectName(QString::fromLatin1(key));
        a->setForceLtr(true);
        row->addWidget(a);
        column->addLayout(row);
        lineKeys_ << QString::fromLatin1(key);
        lines_.append({QString::fromLatin1(key), a});
    };
    addLine("repair.paid", money_.paid, AppColors::success, QFont::Bold);
    addLine("repair.remaining", money_.remaining, money_.remaining > 0 ? AppColors::warning : AppColors::success,
            QFont::ExtraBold);
    if (finance) {
        column->addWidget(new Hairline);
        addLine("repair.cost", money_.cost, AppColors::ink, QFont::Bold);
        // Parts cost gets a line only above 0, so its key can be missing even with the finance
        // flag.
        if (money_.partsCost > 0)
            addLine("repair.parts_cost", money_.partsCost, AppColors::ink, QFont::Bold);
        // A profit of exactly 0 still has the normal colour; only a loss turns to the danger
        // colour.
        addLine("repair.profit", money_.profit, money_.profit >= 0 ? AppColors::primary : AppColors::danger,
                QFont::ExtraBold);
    }
    setChild(body);
}

// Worked out again from `money_`, because the card keeps no pointer to the bar.
QColor RepairMoneyCard::barColor() const
{
    return money_.remaining > 0 ? QColor(AppColors::warning) : QColor(AppColors::success);
}

// Gives the formatted text with its currency, or an empty string for a line the card does not
// show, such as "repair.profit" without the finance flag.
QString RepairMoneyCard::amountOf(const QString& key) const
{
    for (const Line& l : lines_)
        if (l.key == key)
            return l.amount->text();
    return {};
}

// Searches like `amountOf`; a key without a line gives an invalid colour, to be told apart with
// `isValid()`.
QColor RepairMoneyCard::amountColorOf(const QString& key) const
{
    for (const Line& l : lines_)
        if (l.key == key)
            return l.amount->color();
    return {};
}
