/*
 * Shows the worker's own attendance month and redraws it on the controller's ticks. The check-in
 * card and the month bar are made once and stay; the part below them is built anew by `show_` for
 * each revision, as an error, placeholders or the month. The month bar and the retry only call the
 * controller, whose change then comes back through the subscriptions.
 */
#include "features/hr/mine/my_attendance_page.h"

#include "core/utils/detached.h"
#include "features/hr/attendance/attendance_card.h"
#include "features/hr/widgets/hr_form_parts.h"
#include "features/hr/widgets/hr_month_bar.h"
#include "features/hr/widgets/hr_month_views.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"

#include <QVBoxLayout>

MyAttendancePage::MyAttendancePage(QWidget* parent) : PageScaffold(TextKey("hr.my_attendance"), nullptr, parent)
{
    setObjectName(QStringLiteral("myAttendancePage"));
    setScroll(true);
    setMaxWidth(kMaxWidth);
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kGap);
    card_ = new AttendanceCard;
    column_->addWidget(card_);
    // The callbacks hold guarded pointers, so one that runs after the controller is gone does
    // nothing.
    QPointer<MyAttendanceController> c(controller_.get());
    bar_ = new HrMonthBar(controller_->month.get(), [c](QDate month) {
        if (c)
            c->setMonth(month);
    });
    column_->addWidget(bar_);
    setBody(body);
    QPointer<AttendanceCard> card(card_);
    setOnRefresh([c, card]() -> QCoro::Task<void> {
        if (c)
            co_await c->load();
        if (card)
            co_await card->state()->load();
    });
    // The bar follows the controller's month, whichever caller set it.
    subs_.push_back(controller_->month.listen([this](const QDate& month) { bar_->setMonth(month); }));
    subs_.push_back(controller_->revision.listen([this](int) { show_(); }));
    // Draws the state held now; later ticks redraw it.
    show_();
}

MyAttendancePage::~MyAttendancePage()
{
    // Ends the listening before the members and child widgets go, so no tick reaches `show_` on a
    // page being taken down.
    subs_.clear();
}

void MyAttendancePage::show_()
{
    const MyAttendanceController& c = *controller_.get();
    // A revision already drawn is not built again. The first call passes because there is no
    // content yet and `shownRevision_` starts at -1, below the controller's first revision 0.
    if (content_ && shownRevision_ == c.revision.get())
        return;
    QWidget* next = nullptr;
    // The error takes the place of the content only when there is no data: a failed refresh of the
    // month already loaded leaves its figures standing.
    if (!c.hasData() && c.error()) {
        QPointer<MyAttendanceController> ctl(controller_.get());
        next = new ErrorView(*c.error(), [ctl] {
            if (ctl)
                detached(ctl->load());
        });
    } else if (!c.hasData()) {
        next = new SkeletonList(4, 80);
    } else {
        next = new QWidget;
        auto* month = new QVBoxLayout(next);
        month->setContentsMargins(0, 0, 0, 0);
        month->setSpacing(kGap);
        month->addWidget(new HrTotals(c.statement().totals()));
        // The pay lines depend on the answer's own "show_earnings"; the totals and the days are
        // shown either way.
        if (c.showEarnings())
            month->addWidget(new HrLines(c.statement(), c.employee(), true));
        month->addWidget(new HrDaysList(c.statement().days()));
        next->setObjectName(QStringLiteral("myAttendanceMonth"));
    }
    // The card and the month bar stand above a month only.
    card_->setVisible(c.hasData());
    // Hidden along with the card while there is no month, so the error's retry is then the way on.
    bar_->setVisible(c.hasData());
    hrShowInPlace(column_, content_, next);
    shownRevision_ = c.revision.get();
}
