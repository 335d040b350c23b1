/*
 * Shows one tab of the HR board under a section bar and swaps the content as the controller
 * changes. The tab and revision listeners both call show_(), which rebuilds only when the tab or
 * that tab's revision differs from what was built. tabContent_() chooses between error,
 * placeholder and view, and wires the view's actions to the controller or to open_(). Callbacks
 * that call the controller directly hold it through a QPointer and do nothing once it is gone.
 */
#include "features/hr/board/hr_page.h"

#include "core/utils/detached.h"
#include "features/hr/board/hr_payroll_view.h"
#include "features/hr/board/hr_settings_form.h"
#include "features/hr/board/hr_today_view.h"
#include "features/hr/hr.h"
#include "features/hr/widgets/hr_form_parts.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/nav/app_nav.h"
#include "ui/theme/app_icons.h"

#include <QVBoxLayout>

HrPage::HrPage(const QString& tab, QWidget* parent)
    : PageScaffold(TextKey("hr.title"), nullptr, parent), controller_(tab)
{
    setObjectName(QStringLiteral("hrPage"));
    setSubtitle(TextKey("hr.subtitle"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    QPointer<HrBoardController> c(controller_.get());
    setOnRefresh([c]() -> QCoro::Task<void> {
        if (c)
            co_await c->load();
    });
    add_ = new AppButton(TextKey("hr.add_worker"), [this] { open_(Json{{"id", 0}, {"tab", "profile"}}); });
    add_->setObjectName(QStringLiteral("hrAddWorker"));
    add_->setSmall(true);
    add_->setIcon(AppIcons::userPlus);
    setActions({add_});

    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kGap);
    setBody(body);
    subs_.push_back(controller_->revision.listen([this](int) { show_(); }));
    // Needed beside the revision: switching tabs need not raise a count, yet the new tab's kept
    // content should appear at once.
    subs_.push_back(controller_->tab.listen([this](const QString&) { show_(); }));
    show_();
}

HrPage::~HrPage()
{
    // Ends the listeners while the members that show_() uses still exist.
    subs_.clear();
}

void HrPage::open_(Json args)
{
    QPointer<HrBoardController> c(controller_.get());
    // The arguments go in as parameters, which the coroutine frame keeps. Captures would live in
    // this temporary lambda and be gone once the statement ends.
    detached([](Json a, QPointer<HrBoardController> ctl) -> QCoro::Task<> {
        co_await AppNav::to(QString::fromLatin1(HrRoutes::kEmployee), std::move(a));
        if (ctl)
            co_await ctl->load();
    }(std::move(args), c));
}

void HrPage::showBar_()
{
    const QString tab = controller_->tab.get();
    if (bar_ && barTab_ == tab)
        return;
    QPointer<HrBoardController> c(controller_.get());
    QWidget* bar = hrSectionBar(tab, [c](const QString& key) {
        if (c)
            c->setTab(key);
    });
    if (bar_) {
        column_->replaceWidget(bar_, bar);
        // replaceWidget() only takes the old bar out of the layout, so it is hidden by hand.
        // Deletion waits for the event loop, because a chip of this very bar may still be running
        // its callback.
        bar_->hide();
        bar_->deleteLater();
    } else {
        column_->insertWidget(0, bar);
    }
    bar_ = bar;
    barTab_ = tab;
}

QWidget* HrPage::tabContent_()
{
    HrBoardController& c = *controller_.get();
    const QString tab = c.tab.get();
    // The answer is asked for before the error, so a failed reload leaves the shown content in
    // place.
    if (!c.hasAnswer()) {
        if (const auto error = c.error()) {
            QPointer<HrBoardController> ctl(&c);
            return new ErrorView(*error, [ctl] {
                if (ctl)
                    detached(ctl->load());
            });
        }
        return tab == QLatin1String(HrBoardController::kSettings) ? new SkeletonList(3, 90) : new SkeletonList(4, 72);
    }
    QPointer<HrBoardController> ctl(&c);
    if (tab == QLatin1String(HrBoardController::kToday)) {
        HrTodayView::Actions actions;
        actions.punch = [ctl](qint64 id, const QString& expect) {
            if (ctl)
                detached(ctl->punchFor(id, expect));
        };
        actions.open = [this](qint64 id, const QString& fileTab) {
            Json args{{"id", id}};
            if (!fileTab.isEmpty())
                args["tab"] = fileTab.toStdString();
            open_(std::move(args));
        };
        return new HrTodayView(*c.board(), std::move(actions));
    }
    if (tab == QLatin1String(HrBoardController::kPayroll)) {
        HrPayrollView::Actions actions;
        actions.month = [ctl](QDate month) {
            if (ctl)
                ctl->setMonth(month);
        };
        actions.open = [this](qint64 id, const QString& month) {
            open_(Json{{"id", id}, {"month", month.toStdString()}});
        };
        // payroll() returns a temporary that lives only through this statement, so the view must
        // copy what it needs later. hasAnswer() has already established that it holds a value.
        return new HrPayrollView(*c.payroll(), c.month.get(), std::move(actions));
    }
    return new HrSettingsForm(c.settings(), c.employees(), [ctl](const Json& answer) {
        if (ctl)
            ctl->settingsSaved(answer);
    });
}

void HrPage::show_()
{
    showBar_();
    const QString tab = controller_->tab.get();
    const int revision = controller_->revisionOf(tab);
    // A today view built at revision 2 stays as it is when a settings answer raises only the
    // settings count.
    if (content_ && shownTab_ == tab && shownRevision_ == revision)
        return;
    QWidget* next = tabContent_();
    hrShowInPlace(column_, content_, next);
    shownTab_ = tab;
    shownRevision_ = revision;
}
