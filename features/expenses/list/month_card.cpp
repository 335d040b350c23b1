/*
 * Lays out the month's card once and then keeps its widgets in step with the expenses controller.
 * The constructor builds the column, subscribes to the controller's fields and fills the card a
 * first time. Whichever field changes, the same refresh_ runs: it ignores the value the listener
 * was given and reads the current ones back from the controller, so the card shows one state
 * whatever the order of the changes. The chevrons write nothing to the card themselves; they call
 * shift(), and the card follows through the subscriptions. The controller is held by reference and
 * has to outlive the card.
 */
#include "features/expenses/list/month_card.h"

#include "core/format/fmt.h"
#include "core/utils/bidi.h"
#include "features/expenses/list/category_bar.h"
#include "features/expenses/list/expenses_controller.h"
#include "features/expenses/list/month_title.h"
#include "features/expenses/model/expense_month.h"
#include "features/expenses/widgets/expense_look.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/motion/animated_count.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MonthCard::MonthCard(ExpensesController& controller, QWidget* parent)
    : AppCard(nullptr, parent), controller_(controller)
{
    setObjectName(QStringLiteral("monthCard"));
    setColor(AppColors::darkFixed);
    setBorderColor(AppColors::darkFixed);
    setRadius(24);
    setPadding(QMargins(18, 16, 18, 20));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* months = new QHBoxLayout;
    months->setSpacing(10);
    previous_ = new CircleBtn(AppIcons::caretLeft, [this] { controller_.shift(-1); });
    previous_->setObjectName(QStringLiteral("previousMonth"));
    previous_->setGlass(true);
    previous_->setTooltip(TextKey("expenses.prev_month"));
    next_ = new CircleBtn(AppIcons::caretRight, [this] { controller_.shift(1); });
    next_->setObjectName(QStringLiteral("nextMonth"));
    next_->setGlass(true);
    next_->setTooltip(TextKey("expenses.next_month"));
    title_ = new MonthTitle;
    title_->setObjectName(QStringLiteral("monthTitle"));
    months->addWidget(previous_);
    // The stretch of 1 gives the title all the width the two chevrons leave, which keeps both of
    // them at the card's edges whatever the length of the name.
    months->addWidget(title_, 1);
    months->addWidget(next_);
    column->addLayout(months);
    column->addSpacing(8);

    auto* label = new TextLine(TextKey("expenses.total"), AppTextStyles::font(TextRole::note), AppColors::onDark);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);

    total_ = new AnimatedCount(0, AppTextStyles::style(TextRole::headlineLarge, QFont::ExtraBold), true);
    total_->setObjectName(QStringLiteral("monthTotal"));
    total_->setColor(AppColors::white);
    total_->setDuration(kCountMs);
    total_->setAlignment(Qt::AlignHCenter);
    total_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(total_);

    notCost_ = new TextLine(QString(), AppTextStyles::font(TextRole::note, QFont::DemiBold), AppColors::lime);
    notCost_->setObjectName(QStringLiteral("notCostLine"));
    notCost_->setAlignment(Qt::AlignHCenter);
    column->addWidget(notCost_);

    bar_ = new CategoryBar;
    bar_->setObjectName(QStringLiteral("categoryBar"));
    column->addSpacing(10);
    column->addWidget(bar_);

    setChild(body);

    // An answer that sets several fields can run refresh_ several times in a row. The repeats
    // leave a running cross-fade alone, because MonthTitle::setText returns early for the text it
    // already has.
    const auto changed = [this] { refresh_(true); };
    const ExpensesController& c = controller_;
    subs_.push_back(c.month.listen([changed](const QDate&) { changed(); }));
    subs_.push_back(c.monthTotal.listen([changed](const double&) { changed(); }));
    subs_.push_back(c.notCostTotal.listen([changed](const double&) { changed(); }));
    subs_.push_back(c.categoryTotals.listen([changed](const CategoryAmounts&) { changed(); }));
    // Without the service's totals the bar sums the rows loaded so far.
    subs_.push_back(c.items.listen(changed));
    // The month's name is set again in the new language, without the month's cross-fade.
    onLanguageChange(this, [this] { refresh_(false); });
    // The widgets have to exist by now, since refresh_ writes to them without a null check. There
    // is no earlier month to fade from, hence false.
    refresh_(false);
}

MonthCard::~MonthCard() = default;

void MonthCard::refresh_(bool animateTitle)
{
    const ExpensesController& c = controller_;
    title_->setText(monthTitle(c.month.get()), animateTitle);
    // The way forward is shut while the controller is at the current month; the way back has no
    // limit here.
    next_->setEnabled(!c.isCurrent());
    // The currency is read from the session again on each run, and set ahead of the value.
    total_->setMoney(true, storeCurrency());
    total_->setValue(c.monthTotal.get());
    const double notCost = c.notCostTotal.get();
    // An amount of 0, a negative one and NaN all fail the test and hide the line; its old text
    // then stays, unseen, until a positive amount replaces it.
    notCost_->setVisible(notCost > 0);
    if (notCost > 0)
        notCost_->setText(
            TextKey("expenses.not_cost_line", {{QStringLiteral("a"), ltrRun(Fmt::money(notCost, storeCurrency()))}}));
    // An empty list hides the bar and is still handed over, so no segments of the month before
    // stay in it.
    const QList<BarSegment> segments = c.bar();
    bar_->setVisible(!segments.isEmpty());
    bar_->setSegments(segments);
}
