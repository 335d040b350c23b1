/*
 * Draws one worker's file from the state its controller holds, and sends what is clicked back to
 * that controller. The constructor listens to the controller's tab, month and revision; on a
 * change of tab or revision, show_() decides whether the body must be rebuilt, frame_() sets the
 * titles and tabContent_() builds the widget that fits the state found. Payments, advances and day
 * edits run as detached tasks through a sheet or a question. Their outcome reaches the page as a
 * new revision from the controller, not as a returned value.
 */
#include "features/hr/employee/hr_employee_page.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/hr/employee/hr_employee_sheets.h"
#include "features/hr/employee/hr_profile_form.h"
#include "features/hr/hr.h"
#include "features/hr/widgets/hr_form_parts.h"
#include "features/hr/widgets/hr_month_bar.h"
#include "features/hr/widgets/hr_month_views.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/glyph_button.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/feedback/error_view.h"
#include "ui/kit/feedback/skeleton_list.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/kit/layout/app_card.h"
#include "ui/kit/layout/section_title.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/hairline.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/paint/wrapping_text.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QHash>
#include <QVBoxLayout>

namespace {

constexpr int kUndoSize = 20;

// Cards and rows take widgets, so a bare layout gets one of its own here. Widgets already in the
// layout become children of the new widget at setLayout(), so they need no parent beforehand. The
// margins are cleared, the spacing set by the caller stays.
QWidget* boxed(QLayout* layout, const char* name = nullptr)
{
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    if (name)
        w->setObjectName(QString::fromLatin1(name));
    return w;
}

TextLine* muted(const UiText& text)
{
    return new TextLine(text, AppTextStyles::font(TextRole::note), AppColors::muted);
}

// Forced left to right so that sign, digits and currency keep their order inside a right-to-left
// page.
TextLine* amountText(const QString& text, TvColor color = AppColors::ink)
{
    auto* line = new TextLine(text, AppTextStyles::font(TextRole::tileTitle, QFont::Bold), color);
    line->setForceLtr(true);
    return line;
}

// Hairlines stand only between rows: three rows get two, a single row none. An empty list would
// still give a padded card, so the callers check for rows first.
AppCard* rowsCard(const QList<QWidget*>& rows)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(new Hairline);
        column->addWidget(rows[i]);
    }
    auto* card = new AppCard(inner);
    card->setPadding(14);
    return card;
}

// A line with `start` taking the room and `end` at the row's end.
QWidget* endRow(QWidget* start, QWidget* end)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(start, 1);
    row->addWidget(end, 0, Qt::AlignVCenter);
    return boxed(row);
}

QWidget* twoLines(QWidget* first, QWidget* second)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(first);
    column->addWidget(second);
    return boxed(column);
}

} // namespace

HrEmployeePage::HrEmployeePage(const Json& args, QWidget* parent)
    : PageScaffold(TextKey("hr.title"), nullptr, parent), controller_(args)
{
    setObjectName(QStringLiteral("hrEmployeePage"));
    setScroll(true);
    setMaxWidth(kMaxWidth);

    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kGap);
    // The callbacks below live in child widgets, which the base class destroys after this page's
    // members, the controller among them. The guarded pointer turns a late call into nothing.
    QPointer<HrEmployeeController> c(controller_.get());
    tabs_ = new PillTabs<QString>(
        {QString::fromLatin1(HrEmployeeController::kPay), QString::fromLatin1(HrEmployeeController::kAttendance),
         QString::fromLatin1(HrEmployeeController::kProfile)},
        controller_->tab.get(),
        [](const QString& key) {
            // The keys repeat the values of kPay, kAttendance and kProfile; a key changed in the
            // controller has to change here too, or its chip finds no label.
            static const QHash<QString, QString> labels{{QStringLiteral("pay"), QStringLiteral("hr.tab_statement")},
                                                        {QStringLiteral("att"), QStringLiteral("hr.tab_attendance")},
                                                        {QStringLiteral("profile"), QStringLiteral("hr.tab_profile")}};
            return tx(labels.value(key));
        },
        [c](const QString& key) {
            if (c)
                c->setTab(key);
        });
    tabs_->setObjectName(QStringLiteral("hrFileTabs"));
    column_->addWidget(tabs_);
    bar_ = new HrMonthBar(controller_->month.get(), [c](QDate month) {
        if (c)
            c->setMonth(month);
    });
    column_->addWidget(bar_);
    setBody(body);

    // A new month moves only the bar. The figures below wait for the revision that the finished
    // load raises.
    subs_.push_back(controller_->month.listen([this](const QDate& month) { bar_->setMonth(month); }));
    subs_.push_back(controller_->revision.listen([this](int) { show_(); }));
    subs_.push_back(controller_->tab.listen([this](const QString& tab) {
        // The chips are set from here as well as by a click, because the controller can change the
        // tab itself, as when a new worker was saved and his statement opens.
        tabs_->setSelected(tab);
        show_();
    }));
    // Lines joined from data and texts are made again in a new language; the profile form keeps
    // what was typed.
    onLanguageChange(this, [this] {
        // With the profile form open, show_() can return before it reaches frame_(), so the titles
        // are set here first. For the other tabs -1 matches no revision, as that count starts at 0
        // and goes up, and show_() has to rebuild them.
        frame_();
        if (shownTab_ != QLatin1String(HrEmployeeController::kProfile))
            shownRevision_ = -1;
        show_();
    });
    // Draws the state as it stands now; later draws come from the listeners above.
    show_();
}

HrEmployeePage::~HrEmployeePage()
{
    // The listeners capture this page and use its tabs and bar, so they are dropped before any
    // member is torn down.
    subs_.clear();
}

void HrEmployeePage::frame_()
{
    const HrEmployeeController& c = *controller_.get();
    // Returns before the refresh handler is set: a worker with no id has nothing to load, and a
    // pull must not touch the form being filled in.
    if (c.isNew()) {
        setTitle(TextKey("hr.add_worker"));
        setSubtitle(UiText());
        return;
    }
    const HrEmployeeFile& f = c.file();
    setTitle(f.name.isEmpty() ? UiText(TextKey("hr.title")) : UiText(f.name));
    // The job wins over the role, and the role is shown through a translation key: a role "x"
    // reads "hr.role_x". With neither, the subtitle is emptied so that an earlier one does not
    // stay.
    if (!f.job.isEmpty())
        setSubtitle(UiText(f.job));
    else if (!f.role.isEmpty())
        setSubtitle(TextKey(QStringLiteral("hr.role_") + f.role));
    else
        setSubtitle(UiText());
    // Set once, the first time an existing worker is drawn; a new worker's page gets it after his
    // save gave him an id. The lambda's captures are not part of the coroutine's frame, so `ctl`
    // is read only before the wait.
    if (!refreshing_) {
        refreshing_ = true;
        QPointer<HrEmployeeController> ctl(controller_.get());
        setOnRefresh([ctl]() -> QCoro::Task<void> {
            if (ctl)
                co_await ctl->load();
        });
    }
}

void HrEmployeePage::show_()
{
    const HrEmployeeController& c = *controller_.get();
    const QString tab = c.tab.get();
    const bool profile = tab == QLatin1String(HrEmployeeController::kProfile);
    // A profile form keeps what was typed across the reload after its save.
    const bool keptForm = profile && c.hasData() && qobject_cast<HrProfileForm*>(content_.data());
    // Nothing is rebuilt while the tab and revision on screen are still current. With revision 3
    // shown, a call at 3 returns and a call at 4 rebuilds, unless the profile form is open with
    // data loaded: then it stays through any number of revisions, and leaving the tab is what
    // replaces it.
    if (content_ && shownTab_ == tab && (shownRevision_ == c.revision.get() || keptForm))
        return;
    frame_();
    QWidget* next = tabContent_();
    // Until there is data, only the placeholders or the error stand on the page, without chips or
    // month bar. The profile does not depend on a month, so the bar is hidden there too.
    tabs_->setVisible(!c.isNew() && c.hasData());
    bar_->setVisible(!c.isNew() && c.hasData() && !profile);
    hrShowInPlace(column_, content_, next);
    // The marks the next show_() compares with. They count only while content_ is set: it is a
    // guarded pointer, so content destroyed elsewhere reads as null and is built again.
    shownTab_ = tab;
    shownRevision_ = c.revision.get();
}

QWidget* HrEmployeePage::tabContent_()
{
    HrEmployeeController& c = *controller_.get();
    // Has to come first: a new worker has no data, and the check below would leave him on
    // placeholders instead of the form.
    if (c.isNew())
        return profile_();
    if (!c.hasData()) {
        // An error is shown only when there is no data. If a reload failed and the data was kept,
        // the tab stays as it is.
        if (c.error()) {
            QPointer<HrEmployeeController> ctl(&c);
            return new ErrorView(*c.error(), [ctl] {
                if (ctl)
                    detached(ctl->load());
            });
        }
        return new SkeletonList(4, 90);
    }
    const QString tab = c.tab.get();
    if (tab == QLatin1String(HrEmployeeController::kPay))
        return statement_();
    if (tab == QLatin1String(HrEmployeeController::kAttendance))
        return attendance_();
    if (tab == QLatin1String(HrEmployeeController::kProfile))
        return profile_();
    // A tab the file does not know: nothing under the chips.
    return new QWidget;
}

QWidget* HrEmployeePage::statement_()
{
    const HrEmployeeFile& f = controller_->file();
    auto* column = new QVBoxLayout;
    column->setSpacing(kGap);

    auto* top = new QHBoxLayout;
    top->addWidget(hrBadge(f.status, QString::fromLatin1(HrStatus::kPayPrefix)), 0, Qt::AlignVCenter);
    top->addStretch(1);
    auto* advance = new TextButton(TextKey("hr.btn_advance"), AppColors::primary);
    advance->setObjectName(QStringLiteral("hrGiveAdvance"));
    connect(advance, &QAbstractButton::clicked, this, [this] { openAdvance(); });
    top->addWidget(advance);
    column->addLayout(top);

    column->addWidget(new HrLines(f.statement, f.employee, false));
    if (f.advancesOpen > 0) {
        auto* note =
            wrappingText(new TextLine(TextKey("hr.adv_open_note", {{QStringLiteral("a"), f.money(f.advancesOpen)}}),
                                      AppTextStyles::font(TextRole::note), AppColors::warning),
                         3);
        note->setObjectName(QStringLiteral("hrAdvancesNote"));
        column->addWidget(note);
    }
    // With nothing left to pay, or a negative rest, there is no pay button. The advance button
    // above does not depend on the rest.
    if (f.remaining > 0) {
        auto* pay = new AppButton(TextKey("hr.btn_pay"), [this] { openPay(); });
        pay->setObjectName(QStringLiteral("hrPay"));
        pay->setIcon(AppIcons::handCoins);
        pay->setExpand(true);
        column->addWidget(pay);
    }

    column->addWidget(new SectionTitle(TextKey("hr.payments"), AppIcons::receipt));
    if (f.payments.isEmpty())
        column->addWidget(muted(TextKey("hr.no_payments")));
    for (const HrPayment& p : f.payments) {
        auto* detail = wrappingText(muted(p.detail(f.currency())), 3);
        auto* texts = twoLines(amountText(f.money(p.total())), detail);
        auto* undoButton = new GlyphButton(AppIcons::arrowUUpLeft, kUndoSize, AppColors::danger);
        undoButton->setObjectName(QStringLiteral("hrUndoPay"));
        undoButton->setToolTip(tx(QStringLiteral("hr.btn_undo_pay")));
        undoButton->setCursor(Qt::PointingHandCursor);
        // Copied for the click: `p` belongs to the controller's file, which a later load can
        // replace while this button still exists.
        const Json id = p.id;
        connect(undoButton, &QAbstractButton::clicked, this, [this, id] { undo(id); });
        auto* card = new AppCard(endRow(texts, undoButton));
        card->setObjectName(QStringLiteral("hrPayment"));
        card->setPadding(14);
        card->setRadius(AppCard::kSmallRadius);
        column->addWidget(card);
    }

    if (!f.advances.isEmpty()) {
        column->addWidget(new SectionTitle(TextKey("hr.advances_open"), AppIcons::handCoins));
        QList<QWidget*> rows;
        for (const HrAdvance& a : f.advances) {
            auto* line = new QHBoxLayout;
            line->setSpacing(12);
            auto* date = muted(a.date);
            date->setForceLtr(true);
            line->addWidget(date);
            line->addWidget(new TextLine(a.note, AppTextStyles::font(TextRole::message), AppColors::ink), 1);
            line->addWidget(amountText(f.money(a.amount)));
            rows << boxed(line);
        }
        column->addWidget(rowsCard(rows));
    }

    if (!f.repairs.isEmpty()) {
        // The heading shows the file's own count, not the number of rows listed; the sales heading
        // below does the same.
        column->addWidget(new SectionTitle(
            TextKey("hr.repairs_done", {{QStringLiteral("n"), QString::number(f.repairsCount)}}), AppIcons::wrench));
        QList<QWidget*> rows;
        for (const HrRepairDone& r : f.repairs) {
            auto* first = new TextLine(QStringLiteral("#") + r.track + QStringLiteral(" · ") + r.device,
                                       AppTextStyles::font(TextRole::message, QFont::DemiBold), AppColors::ink);
            auto* second = muted(UiText(r.date + QStringLiteral(" · ")) + UiText(TextKey("hr.profit"))
                                 + UiText(QStringLiteral(" ") + Fmt::number(r.profit)));
            rows << endRow(twoLines(first, second), amountText(f.money(r.commission), AppColors::success));
        }
        column->addWidget(rowsCard(rows));
    }

    if (!f.sales.isEmpty()) {
        column->addWidget(new SectionTitle(
            TextKey("hr.sales_done", {{QStringLiteral("n"), QString::number(f.salesCount)}}), AppIcons::shoppingCart));
        QList<QWidget*> rows;
        for (const HrSaleDone& s : f.sales) {
            auto* line =
                new TextLine(UiText(QStringLiteral("#") + QString::number(s.no) + QStringLiteral(" · ") + s.date
                                    + QStringLiteral(" · "))
                                 + UiText(TextKey("hr.profit")) + UiText(QStringLiteral(" ") + Fmt::number(s.profit)),
                             AppTextStyles::font(TextRole::message), AppColors::ink);
            rows << endRow(line, amountText(f.money(s.commission), AppColors::success));
        }
        column->addWidget(rowsCard(rows));
    }
    return boxed(column, "hrStatement");
}

// The clicked day comes back as the whole Json entry, so the editor can start from the status,
// times and note that day already has.
QWidget* HrEmployeePage::attendance_()
{
    const HrEmployeeFile& f = controller_->file();
    auto* column = new QVBoxLayout;
    column->setSpacing(kGap);
    column->addWidget(new HrTotals(f.statement.totals()));
    column->addWidget(muted(TextKey("hr.click_day")));
    column->addWidget(new HrDaysList(f.statement.days(), [this](const Json& day) { editDay(day); }));
    return boxed(column, "hrFileAttendance");
}

// A new worker's form starts from an empty object. After the save the id goes to the controller,
// which decides what is shown next; the form does not switch the page itself.
QWidget* HrEmployeePage::profile_()
{
    QPointer<HrEmployeeController> c(controller_.get());
    const Json employee = controller_->isNew() ? Json::object() : controller_->file().employee;
    return new HrProfileForm(employee, [c](qint64 id) {
        if (c)
            c->profileSaved(id);
    });
}

// The sheet's result is dropped on purpose by detached(): the sheet writes through the controller,
// and its reload brings the new figures here.
void HrEmployeePage::openPay()
{
    detached(showPaySheet(controller_->file(), controller_.get()));
}

void HrEmployeePage::openAdvance()
{
    detached(showAdvanceSheet(controller_->file().currency(), controller_.get()));
}

void HrEmployeePage::undo(const Json& paymentId)
{
    QPointer<HrEmployeeController> c(controller_.get());
    // Pointer and id are parameters, not captures: this lambda is a temporary that is gone once
    // the call returns, while parameters are copied into the coroutine's frame and last through
    // the waits.
    detached([](QPointer<HrEmployeeController> c, Json id) -> QCoro::Task<> {
        ConfirmOptions options;
        options.text = TextKey("hr.confirm_undo_pay");
        options.danger = true;
        auto asked = confirmDialog(TextKey("hr.btn_undo_pay"), options);
        const bool yes = co_await asked;
        // The page may have been closed while the question was open, so the controller is checked
        // again after the wait.
        if (yes && c) {
            auto undone = c->undoPay(id);
            co_await undone;
        }
    }(c, paymentId));
}

void HrEmployeePage::editDay(const Json& day)
{
    detached(showDayEditor(day, controller_.get()));
}
