/*
 * Builds one month's payroll view: a month bar, a band with three totals, a pressable card for
 * each row and a closing hint. The constructor lays everything out once from the given answer and
 * adds up no amounts itself, so new figures need a new view. Month choices and taps leave through
 * the actions_ callbacks, which may be unset. totals_, remaining_ and rows_ collect their widgets
 * in display order.
 */
#include "features/hr/board/hr_payroll_view.h"

#include "core/format/fmt.h"
#include "features/hr/hr.h"
#include "features/hr/widgets/hr_avatar.h"
#include "ui/kit/buttons/pressable.h"
#include "ui/kit/feedback/empty_view.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The totals band: a dark gradient whatever the theme.
class TotalsBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, AppColors::darker.color());
        g.setColorAt(1, AppColors::darkFixed.color());
        // The default pen would trace an outline round the band.
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), AppCard::kRadius, AppCard::kRadius);
    }
};

QString money(double value, const QString& currency)
{
    return Fmt::money(value, currency);
}

} // namespace

UiText HrPayrollView::earnedLine(const HrPayrollRow& row, const QString& currency)
{
    // Gross pay is shown whatever its value; commissions and open advances join only above zero.
    // Gross 3000, commissions 200 and no advances give the earned and commission parts with one
    // separator.
    UiText line = UiText(TextKey("hr.earned")) + UiText(QStringLiteral(" ") + money(row.gross, currency));
    if (row.commissions > 0)
        line = line + UiText(QStringLiteral(" · ")) + UiText(TextKey("hr.comm_short"))
               + UiText(QStringLiteral(" ") + money(row.commissions, currency));
    if (row.advancesOpen > 0)
        line = line + UiText(QStringLiteral(" · ")) + UiText(TextKey("hr.adv_short"))
               + UiText(QStringLiteral(" ") + money(row.advancesOpen, currency));
    return line;
}

TvColor HrPayrollView::remainingColor(double remaining)
{
    // Strictly above zero: 150 takes the danger colour, while 0 and -20 take the success colour.
    return remaining > 0 ? AppColors::danger : AppColors::success;
}

HrPayrollView::HrPayrollView(const HrPayroll& payroll, QDate month, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("hrPayroll"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    // The handler may lead the page to replace this view, so nothing here should touch a member
    // after the call.
    column->addWidget(hrMonthBar(month, [this](QDate d) {
        if (actions_.month)
            actions_.month(d);
    }));

    auto* band = new TotalsBand;
    band->setObjectName(QStringLiteral("hrTotals"));
    auto* figures = new QHBoxLayout(band);
    figures->setContentsMargins(18, 16, 18, 16);
    figures->setSpacing(12);
    // The order here is the display order, and so the order of totals_: due, paid, remaining.
    const struct {
        const char* key;
        double value;
        TvColor color;
    } cells[] = {{"hr.k_total_due", payroll.gross, AppColors::white},
                 {"hr.k_paid", payroll.paid, AppColors::white},
                 {"hr.k_remaining", payroll.remaining, AppColors::lime}};
    for (const auto& cell : cells) {
        auto* c = new QVBoxLayout;
        c->setSpacing(4);
        c->addWidget(
            wrappingText(new TextLine(TextKey(cell.key), AppTextStyles::font(TextRole::note), AppColors::onDark), 2));
        auto* value = new TextLine(money(cell.value, payroll.currency),
                                   AppTextStyles::font(TextRole::titleMedium, QFont::Bold), cell.color);
        // The figure itself runs left to right, while AlignLeading below still follows the
        // layout's direction.
        value->setForceLtr(true);
        totals_ << value;
        c->addWidget(value, 0, Qt::AlignLeading);
        // Equal stretch shares the spare width evenly among the three columns.
        figures->addLayout(c, 1);
    }
    column->addWidget(band);

    // An empty staff list still keeps the month bar, the totals and the hint, so another month can
    // be chosen.
    if (payroll.rows.isEmpty())
        column->addWidget(new EmptyView(TextKey("hr.empty_staff"), AppIcons::users));
    // Copied for the tap handlers, which may run after `payroll` is gone. It is the answer's own
    // month, not the `month` argument that sets the bar.
    const QString answerMonth = payroll.month;
    for (const HrPayrollRow& row : payroll.rows) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new HrAvatar(row.name), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(
            new TextLine(row.name, AppTextStyles::font(TextRole::tileTitle, QFont::DemiBold), AppColors::ink));
        auto* earned = wrappingText(
            new TextLine(earnedLine(row, payroll.currency), AppTextStyles::font(TextRole::note), AppColors::muted), 2);
        earned->setObjectName(QStringLiteral("hrEarned"));
        texts->addWidget(earned);
        // The texts take the spare width, which pushes the amount and badge to the trailing edge.
        line->addLayout(texts, 1);
        auto* end = new QVBoxLayout;
        end->setSpacing(4);
        auto* remaining =
            new TextLine(money(row.remaining, payroll.currency), AppTextStyles::font(TextRole::tileTitle, QFont::Bold),
                         remainingColor(row.remaining));
        remaining->setObjectName(QStringLiteral("hrRemaining"));
        remaining->setForceLtr(true);
        // Filled once per row, as rows_ is below, so the same index in both means the same worker.
        remaining_ << remaining;
        end->addWidget(remaining, 0, Qt::AlignTrailing);
        end->addWidget(hrBadge(row.status, QString::fromLatin1(HrStatus::kPayPrefix)), 0, Qt::AlignTrailing);
        line->addLayout(end);

        auto* card = new AppCard(content);
        card->setPadding(14);
        card->setRadius(AppCard::kSmallRadius);
        auto* press = new Pressable(card);
        press->setObjectName(QStringLiteral("hrPayrollRow"));
        // Only the id is captured, since `row` refers into the caller's data.
        const qint64 id = row.id;
        press->setOnTap([this, id, answerMonth] {
            if (actions_.open)
                actions_.open(id, answerMonth);
        });
        rows_ << press;
        column->addWidget(press);
    }
    auto* hint = wrappingText(
        new TextLine(TextKey("hr.payroll_help"), AppTextStyles::font(TextRole::note), AppColors::muted), 4);
    column->addWidget(hint);
}
