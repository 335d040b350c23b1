// One worker's file offscreen against the test back office: a new worker's page (the form alone,
// no request, the save turning it into his statement), the statement with the salary sheet (the
// deduction rewriting the cash, the payment and its undo through the question), the day editor
// (the type it opens on, times hidden yet sent), the time field's picker, the profile form without
// a login, a language switch keeping the tab, the month, a sheet's typed amounts and the form, and
// the pictures.
#include "core/state/translation.h"
#include "features/hr/employee/hr_employee_page.h"
#include "features/hr/employee/hr_employee_sheets.h"
#include "features/hr/employee/hr_profile_form.h"
#include "features/hr/hr.h"
#include "features/hr/widgets/hr_month_bar.h"
#include "features/hr/widgets/hr_month_views.h"
#include "features/hr/widgets/hr_time_field.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/overlays/app_overlay.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"

#include <QLineEdit>
#include <QTimeEdit>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// Shared by the log filter and the override, so both concern the same service.
const QString kHr = QStringLiteral("hr");

// A widget just created may have no size yet, and a click on it would miss. It waits up to three
// seconds and returns false for null or a widget that never shows, so the caller's QVERIFY names
// the failing step.
bool clickWhenLaidOut(QWidget* w)
{
    if (!w || !QTest::qWaitFor([w] { return w->isVisible() && !w->size().isEmpty(); }, 3000))
        return false;
    click(w);
    return true;
}

// Goes through real key presses, so the field reacts as it does to a user, after each key. The old
// text is removed first, otherwise the new one would be added to it.
void type(AppTextField* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    // Ends this helper alone. The failure is recorded, but the calling test runs on.
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

// Gives a marker for a missing field, so a comparison fails with a readable text instead of a
// crash.
QString shown(AppTextField* field)
{
    auto* line = field ? qobject_cast<QLineEdit*>(field->editor()) : nullptr;
    return line ? line->text() : QStringLiteral("<none>");
}

} // namespace

// Each test opens the employee route in a window of its own, works it by clicks and keys, and
// checks both the widgets and the requests that reached the back office. open() puts the window
// into root_ and waits for the first load; sheet() and gone() wait for overlays, which come and go
// through the event loop. Page and widget pointers belong to root_ and end with it.
class TstHrEmployeePages : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // Owns the window under test. Being declared last, it is also destroyed first, before the
    // fixture its pages talk to.
    std::unique_ptr<Navigator> root_;

    QList<HttpRequest> requests(const char* action) const
    {
        QList<HttpRequest> out;
        for (const HttpRequest& r : bo_.log().of(kHr)) {
            // The action sits in the query of a read and in the body of a write.
            const Json& values = r.method == "GET" ? r.query : r.body;
            if (DemoShop::textOf(values, "action") == QLatin1String(action))
                out << r;
        }
        return out;
    }
    // Hands the window to the caller. The picture builders use it directly because they give the
    // window away, while open() keeps it in root_.
    static std::unique_ptr<Navigator> file(const Json& argument, QSize size = QSize(1000, 900))
    {
        return page_test::showSection(HrRoutes::sectionRoutes(), QString::fromLatin1(HrRoutes::kEmployee), argument,
                                      size);
    }
    HrEmployeePage* open(const Json& argument)
    {
        root_ = file(argument);
        auto* page = qobject_cast<HrEmployeePage*>(root_->currentPage());
        // Null stands for a wrong page, a window that never appeared or a load that didn't settle.
        // After a page is returned, its data can be checked without further waiting.
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !bo_.settle())
            return nullptr;
        return page;
    }
    // Overlays are found by their class anywhere below root_, so this works for a sheet, a picker
    // or a question alike. Null after three seconds without a visible one.
    template <class W>
    W* sheet() const
    {
        W* found = nullptr;
        const bool open = QTest::qWaitFor(
            [this, &found] {
                found = root_->findChild<W*>();
                return found && found->isVisible();
            },
            3000);
        return open ? found : nullptr;
    }
    // Looks for the widget itself, not whether it is visible: a sheet that is hidden but still in
    // the tree doesn't count as gone.
    template <class W>
    bool gone() const
    {
        return QTest::qWaitFor([this] { return !root_->findChild<W*>(); }, 3000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        page_test::setUpLook(false);
        AppNav::setShellWait(1, std::chrono::milliseconds(10));
    }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.log().clear();
    }
    void cleanup()
    {
        QVERIFY(bo_.settleWithTick());
        // The window goes after the last replies and before the fixture, so no page is left
        // holding on to a back office that has been taken down.
        root_.reset();
        f_.tearDown();
    }

    // Follows the page through its change from a bare form to a statement. The page object stays
    // the same; its content, title and bars change.
    void aNewWorker()
    {
        // No argument at all means a new worker, just as id 0 does for the controller.
        HrEmployeePage* page = open(nullptr);
        QVERIFY(page);
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Add employee"));
        QVERIFY(bo_.log().of(kHr).isEmpty());
        auto* form = qobject_cast<HrProfileForm*>(page->content());
        QVERIFY(form);
        QVERIFY(!page->tabs()->isVisibleTo(page));
        QVERIFY(!page->monthBar()->isVisibleTo(page));
        // Without a login: no commissions, the self check-in off and locked.
        QVERIFY(form->commissionNote() && form->commissionNote()->isVisibleTo(page));
        // Both commission groups are locked, for repairs and for sales, since commissions need a
        // login.
        for (ChoiceChip* c : form->chips("rep") + form->chips("sale"))
            QVERIFY(!c->isEnabled());
        QVERIFY(!form->field("target")->isEnabled());
        QVERIFY(!form->selfSwitch()->isEnabled());
        QVERIFY(!form->selfSwitch()->isChecked());
        QCOMPARE(form->chips("days").size(), 7);
        // Chips are counted from 0 and days from 1, so chip 5 is day 6, the last default working
        // day, and chip 6 is day 7.
        QVERIFY(form->chips("days").at(5)->isSelected());
        QVERIFY(!form->chips("days").at(6)->isSelected());

        // No name: the message, and nothing sent.
        QVERIFY(clickWhenLaidOut(form->saveButton()));
        QVERIFY(QTest::qWaitFor([] { return Toast::current() != nullptr; }, 3000));
        // The form's own check speaks here, before any request. The empty log below tells it apart
        // from the service's refusal.
        QCOMPARE(Toast::current()->text(), QStringLiteral("Name is required"));
        QVERIFY(requests("save_employee").isEmpty());

        type(form->field("name"), QStringLiteral("Ayse Kara"));
        // The second pay chip is hourly, as the sent pay_type shows further down.
        QVERIFY(clickWhenLaidOut(form->chips("pay").at(1)));
        // A new worker starts as tracked, so the warning depends on the store's flag alone. It is
        // compared with the flag because that is shared state and not set in this test.
        QVERIFY(form->hourlyWarning()->isVisibleTo(page) == !HrState::attendanceOn());
        type(form->field("pay_amount"), QStringLiteral("150"));
        QVERIFY(clickWhenLaidOut(form->saveButton()));
        QVERIFY(bo_.settle());
        const QList<HttpRequest> saves = requests("save_employee");
        QCOMPARE(saves.size(), 1);
        QVERIFY(!saves.first().body.contains("id"));
        QCOMPARE(saves.first().body["pay_type"], Json("hourly"));
        // The content is replaced once the save has been answered. The form pointer must not be
        // used from here on.
        QVERIFY(QTest::qWaitFor([page] { return page->content() && page->content()->objectName() == "hrStatement"; },
                                3000));
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Ayse Kara"));
        QCOMPARE(page->controller()->tab.get(), QStringLiteral("pay"));
        QVERIFY(page->tabs()->isVisibleTo(page));
        // The last read asks for the id the service has just given, not for 0.
        QCOMPARE(DemoShop::textOf(requests("employee").last().query, "id"), QString::number(page->controller()->id()));
    }

    void aPaymentAndItsUndo()
    {
        // Without a tab or a month the page opens on the statement of the current month, which the
        // sent body confirms below.
        HrEmployeePage* page = open(Json{{"id", 2}});
        QVERIFY(page);
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Emre Tekin"));
        QCOMPARE(page->subtitleLine()->text(), QStringLiteral("Technician"));
        QVERIFY(page->content()->findChild<HrLines*>());
        QVERIFY(page->content()->findChild<QWidget*>(QStringLiteral("hrAdvancesNote")));
        auto* pay = page->content()->findChild<AppButton*>(QStringLiteral("hrPay"));
        QVERIFY(clickWhenLaidOut(pay));
        auto* paySheet = sheet<HrPaySheet>();
        QVERIFY(paySheet);
        QCOMPARE(shown(paySheet->deductField()), QStringLiteral("2000"));
        QCOMPARE(shown(paySheet->cashField()), QStringLiteral("31350"));
        type(paySheet->deductField(), QStringLiteral("200"));
        // Rewritten from what is owed, 33350 - 200 = 33150, and with two decimals, unlike the
        // suggestion it started with.
        QCOMPARE(shown(paySheet->cashField()), QStringLiteral("33150.00"));
        QVERIFY(clickWhenLaidOut(paySheet->methodChip(QStringLiteral("transfer"))));
        QVERIFY(paySheet->methodChip(QStringLiteral("transfer"))->isSelected());
        // The methods exclude each other, so choosing one has to release the one selected at the
        // start.
        QVERIFY(!paySheet->methodChip(QStringLiteral("cash"))->isSelected());

        // Refused: the sheet stays with what was typed.
        ReplyOverride refused;
        // The text in the reply is shown to the user as it is, in place of the code next to it.
        refused.response = Envelope::fail(422, QStringLiteral("x"), {{"text", "Not now."}});
        refused.times = 1;
        // Limited to writes, so a read can't use up the single override before the payment is
        // sent.
        refused.when = [](const HttpRequest& r) { return r.method == "POST"; };
        bo_.server().addOverride(kHr, refused);
        QVERIFY(clickWhenLaidOut(paySheet->confirmButton()));
        QVERIFY(bo_.settle());
        QVERIFY(QTest::qWaitFor([] { return Toast::current() && Toast::current()->text() == "Not now."; }, 3000));
        // Compares the pointer: a sheet closed and opened again would have lost the method and the
        // typed amounts.
        QVERIFY(root_->findChild<HrPaySheet*>() == paySheet);
        QCOMPARE(shown(paySheet->cashField()), QStringLiteral("33150.00"));

        // The override is used up, so the next attempt reaches the service. Clearing the log keeps
        // the refused one out of the count.
        bo_.log().clear();
        QVERIFY(clickWhenLaidOut(paySheet->confirmButton()));
        QVERIFY(bo_.settle());
        QVERIFY(gone<HrPaySheet>());
        const QList<HttpRequest> pays = requests("pay");
        QCOMPARE(pays.size(), 1);
        // The amounts go out as the text in the fields, and the empty note is sent as well rather
        // than left out.
        QCOMPARE(pays.first().body, (Json{{"action", "pay"},
                                          {"emp_id", 2},
                                          {"month", hrMonth(QDate::currentDate()).toStdString()},
                                          {"cash", "33150.00"},
                                          {"deduct", "200"},
                                          {"method", "transfer"},
                                          {"note", ""}}));
        QVERIFY(QTest::qWaitFor([page] { return page->content()->findChild<QWidget*>(QStringLiteral("hrPayment")); },
                                3000));
        // 33150 in cash and 200 taken off cover the whole 33350. Nothing is owed any more, so
        // there is nothing to pay.
        QVERIFY(!page->content()->findChild<AppButton*>(QStringLiteral("hrPay")));

        // The undo asks first; only a yes sends the payment's id.
        auto* undo = page->content()->findChild<QWidget*>(QStringLiteral("hrUndoPay"));
        // Cleared before the click, so the single undo counted below is the one sent after the
        // answer to the question.
        bo_.log().clear();
        QVERIFY(clickWhenLaidOut(undo));
        auto* question = sheet<ConfirmDialogView>();
        QVERIFY(question);
        QVERIFY(clickWhenLaidOut(question->confirmButton()));
        QVERIFY(bo_.settle());
        QCOMPARE(requests("undo_pay").size(), 1);
        // This is the id of the payment, not the worker's 2.
        QCOMPARE(requests("undo_pay").first().body["pay_id"], Json(3));
        // The reload after the undo makes the month due again, and the pay button returns with it.
        QVERIFY(
            QTest::qWaitFor([page] { return page->content()->findChild<AppButton*>(QStringLiteral("hrPay")); }, 3000));
    }

    void theDayEditor()
    {
        HrEmployeePage* page = open(Json{{"id", 2}, {"tab", "att"}});
        QVERIFY(page);
        QVERIFY(page->content()->findChild<HrDaysList*>());
        // Opened directly with a day of its own, so the test depends on neither the current month
        // nor a row in the list.
        page->editDay(Json{{"date", "2025-03-03"}, {"status", "absent"}, {"in", "09:10"}, {"out", "17:00"}});
        auto* editor = sheet<HrDayEditor>();
        QVERIFY(editor);
        // Absent isn't a type that can be set by hand, so the editor falls back to work.
        QCOMPARE(editor->type(), QStringLiteral("work"));
        QVERIFY(editor->typeChip(QStringLiteral("work"))->isSelected());
        QVERIFY(editor->times()->isVisibleTo(editor));
        QVERIFY(clickWhenLaidOut(editor->typeChip(QStringLiteral("leave"))));
        // Times make no sense for a leave day, so they are hidden. Their values are kept, and the
        // body below still has 09:10 and 17:00.
        QVERIFY(!editor->times()->isVisibleTo(editor));
        type(editor->reasonField(), QStringLiteral(" Wedding "));
        bo_.log().clear();
        QVERIFY(clickWhenLaidOut(editor->saveButton()));
        QVERIFY(bo_.settle());
        QVERIFY(gone<HrDayEditor>());
        QCOMPARE(requests("set_day").first().body, (Json{{"action", "set_day"},
                                                         {"emp_id", 2},
                                                         {"date", "2025-03-03"},
                                                         {"type", "leave"},
                                                         {"in", "09:10"},
                                                         {"out", "17:00"},
                                                         {"note", "Wedding"}}));
        // A saved day can change the month's figures, so the file is read again.
        QVERIFY(!requests("employee").isEmpty());
    }

    void theTypeADayOpensOn_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("type");
        // These three can be set by hand, so the editor opens on them unchanged.
        for (const char* kept : {"leave", "sick", "off"})
            QTest::newRow(kept) << kept << kept;
        // Any other status, the empty one included, opens as a working day.
        for (const char* other : {"absent", "present", "no_out", "rest", ""})
            QTest::newRow(other) << other << "work";
    }
    void theTypeADayOpensOn()
    {
        QFETCH(QString, status);
        QFETCH(QString, type);
        QCOMPARE(HrDayEditor::startType(status), type);
    }

    // Hours and minutes are read separately, starting from 09:00. A part that can't be read keeps
    // its default while the other one still counts.
    void theTimeFieldsPicker_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("start");
        QTest::newRow("7:5") << "7:5" << QTime(7, 5);
        QTest::newRow("abc") << "abc" << QTime(9, 0);
        QTest::newRow("9:xx") << "9:xx" << QTime(9, 0);
        // The hour falls back to 9 and the minutes are kept, giving 09:30.
        QTest::newRow("x:30") << "x:30" << QTime(9, 30);
        // There is no hour 25, so the start is 09:00 again.
        QTest::newRow("25:00") << "25:00" << QTime(9, 0);
    }
    void theTimeFieldsPicker()
    {
        QFETCH(QString, text);
        QFETCH(QTime, start);
        QCOMPARE(TimeField::startOf(text), start);
    }

    void pickingATime()
    {
        HrEmployeePage* page = open(nullptr);
        QVERIFY(page);
        auto* form = qobject_cast<HrProfileForm*>(page->content());
        QVERIFY(form);
        // Set in the state and not typed, with single digits, to show that the picker opens on
        // what the state holds.
        form->state().from.set(QStringLiteral("7:5"));
        QVERIFY(clickWhenLaidOut(form->fromField()->clockButton()));
        auto* view = sheet<HrTimeView>();
        QVERIFY(view);
        QCOMPARE(view->editor()->time(), QTime(7, 5));
        QCOMPARE(view->editor()->displayFormat(), QStringLiteral("HH:mm"));
        // An afternoon hour, which a twelve-hour format would bring back as 07:45.
        view->editor()->setTime(QTime(19, 45));
        QVERIFY(clickWhenLaidOut(view->okButton()));
        QVERIFY(gone<HrTimeView>());
        // OK writes the picked time back to the state as text.
        QCOMPARE(form->state().from.get(), QStringLiteral("19:45"));
        // Hours and minutes are padded to two digits, so a picked time has the same form whatever
        // was typed before.
        QCOMPARE(TimeField::written(QTime(7, 5)), QStringLiteral("07:05"));
    }

    void aWorkersProfile()
    {
        // Kerem: a login, hourly pay of 150, tracked; the store's attendance off.
        bo_.shop().data()["hr"]["settings"]["att_on"] = false;
        // The load writes the shop's false into shared state. The guard puts it back even when a
        // check below ends the test early.
        const auto restore = qScopeGuard([] { HrState::setAttendanceOn(true); });
        HrEmployeePage* page = open(Json{{"id", 4}, {"tab", "profile"}});
        QVERIFY(page);
        QVERIFY(!HrState::attendanceOn());
        auto* form = qobject_cast<HrProfileForm*>(page->content());
        QVERIFY(form);
        QVERIFY(!page->monthBar()->isVisibleTo(page));
        // A worker with a login can't be renamed here; the hint next to the field says so.
        QVERIFY(!form->field("name")->isEnabled());
        QVERIFY(form->nameHint() && form->nameHint()->isVisibleTo(page));
        QVERIFY(!form->commissionNote());
        QVERIFY(form->field("target")->isEnabled());
        QCOMPARE(shown(form->field("pay_amount")), QStringLiteral("150"));
        QVERIFY(form->hourlyWarning()->isVisibleTo(page));
        QVERIFY(clickWhenLaidOut(form->trackingSwitch()));
        // Switched off and on again, so the warning is worked out anew and not merely left from
        // opening.
        QVERIFY(clickWhenLaidOut(form->trackingSwitch()));
        QVERIFY(form->trackingSwitch()->isChecked());
        // Tracked, but the store records no hours: the warning stays.
        QVERIFY(form->hourlyWarning()->isVisibleTo(page));

        // The note's link opens the board's settings.
        QVERIFY(form->storeOffNote() && form->storeOffNote()->isVisibleTo(page));
        QVERIFY(clickWhenLaidOut(form->storeOffNote()->findChild<QWidget*>(QStringLiteral("hrTurnAttendanceOn"))));
        // The settings open on top of the file, so two routes are on the stack and the file page
        // lives on underneath.
        QVERIFY(QTest::qWaitFor([this] { return root_->routeNames().size() == 2; }, 3000));
        QCOMPARE(root_->currentRoute()->name, QString::fromLatin1(HrRoutes::kBoard));
        QCOMPARE(root_->currentRoute()->arguments, (Json{{"tab", "settings"}}));
        root_->pop();
        // Settled before the flag is set by hand, because a load answered later would write the
        // shop's false over it.
        QVERIFY(bo_.settle());

        // With the store's attendance on, only the worker's tracking matters.
        HrState::setAttendanceOn(true);
        page->controller()->setTab(QStringLiteral("pay"));
        // Leaving the tab and coming back builds the form with the new flag. The old form pointer
        // is replaced right after.
        page->controller()->setTab(QStringLiteral("profile"));
        form = qobject_cast<HrProfileForm*>(page->content());
        QVERIFY(form && !form->storeOffNote());
        QVERIFY(!form->hourlyWarning()->isVisibleTo(page));
        // With the store's attendance on, turning the worker's tracking off is enough to bring the
        // warning back.
        QVERIFY(clickWhenLaidOut(form->trackingSwitch()));
        QVERIFY(form->hourlyWarning()->isVisibleTo(page));
    }

    // Starts on the attendance tab and last month, neither of them the default, so a page rebuilt
    // from scratch would be noticed.
    void aLanguageSwitchKeepsWhatIsShown()
    {
        HrEmployeePage* page =
            open(Json{{"id", 2}, {"tab", "att"}, {"month", hrMonth(QDate::currentDate().addMonths(-1)).toStdString()}});
        QVERIFY(page);
        const QDate month = page->controller()->month.get();
        page->openAdvance();
        auto* advance = sheet<HrAdvanceSheet>();
        QVERIFY(advance);
        type(advance->amountField(), QStringLiteral("75"));
        // Switched while the advance sheet is open, since that is where typed text could get lost.
        Translation::instance().setLanguage(QStringLiteral("ar"));
        // The language belongs to the whole process, so it returns to English on every way out of
        // the test.
        const auto back = qScopeGuard([] { Translation::instance().setLanguage(QStringLiteral("en")); });
        QVERIFY(bo_.settle());
        QCOMPARE(page->controller()->tab.get(), QStringLiteral("att"));
        QCOMPARE(page->controller()->month.get(), month);
        QCOMPARE(page->monthBar()->month(), month);
        QCOMPARE(shown(advance->amountField()), QStringLiteral("75"));
        QCOMPARE(page->tabs()->pillLabel(1), tx(QStringLiteral("hr.tab_attendance")));
        // Makes sure the label above really changed. If the Arabic text were missing, both sides
        // of that check could be the same English word.
        QVERIFY(tx(QStringLiteral("hr.tab_attendance")) != QStringLiteral("Attendance"));
        AppOverlay::close(advance);
        QVERIFY(gone<HrAdvanceSheet>());

        // The profile form keeps what was typed.
        page->controller()->setTab(QStringLiteral("profile"));
        auto* form = qobject_cast<HrProfileForm*>(page->content());
        QVERIFY(form);
        type(form->field("job"), QStringLiteral("Courier"));
        Translation::instance().setLanguage(QStringLiteral("en"));
        // The same object, not a new form with the text copied over, so focus and unsaved input
        // can stay where they are.
        QCOMPARE(qobject_cast<HrProfileForm*>(page->content()), form);
        QCOMPARE(shown(form->field("job")), QStringLiteral("Courier"));
    }

    // Each picture gets a builder that makes its window anew. The builder drops root_ first, so no
    // window from an earlier test stands beside it, and gives the new one to the gallery.
    void pictures()
    {
        for (const auto& [name, tab] :
             {std::pair{"hr_worker_statement", "pay"}, std::pair{"hr_worker_attendance", "att"},
              std::pair{"hr_worker_profile", "profile"}}) {
            // Built outside the lambda because name and tab are structured bindings, which C++17
            // doesn't allow a lambda to capture.
            const Json argument{{"id", 2}, {"tab", tab}};
            page_test::renderGallery(
                QString::fromLatin1(name),
                [this, argument] {
                    root_.reset();
                    auto nav = file(argument);
                    bo_.settle();
                    return nav;
                },
                300);
        }
        // A narrow window: the tabs scroll sideways, the statement's rows keep their amounts.
        page_test::renderGallery(
            QStringLiteral("hr_worker_statement_narrow"),
            [this] {
                root_.reset();
                auto nav = file(Json{{"id", 2}}, QSize(380, 900));
                bo_.settle();
                return nav;
            },
            300);
        page_test::renderGallery(
            QStringLiteral("hr_worker_new"),
            [this] {
                root_.reset();
                // No settling here: a new worker's page sends no request.
                return file(nullptr);
            },
            300);
        // One row for each sheet: the picture's name and the call that opens the sheet on a loaded
        // page.
        const struct {
            const char* name;
            std::function<void(HrEmployeePage*)> open;
        } sheets[] = {
            {"hr_pay_sheet", [](HrEmployeePage* p) { p->openPay(); }},
            {"hr_advance_sheet", [](HrEmployeePage* p) { p->openAdvance(); }},
            {"hr_pay_sheet_short", [](HrEmployeePage* p) { p->openPay(); }},
            {"hr_day_editor",
             [](HrEmployeePage* p) {
                 p->editDay(Json{{"date", "2025-03-04"}, {"status", "present"}, {"in", "09:00"}, {"out", "18:00"}});
             }},
        };
        for (const auto& s : sheets) {
            page_test::renderGallery(
                QString::fromLatin1(s.name),
                [this, &s] {
                    root_.reset();
                    // A short window for the sheet that scrolls above its button.
                    const bool shortWindow = QByteArray(s.name).endsWith("_short");
                    auto nav = file(Json{{"id", 2}}, shortWindow ? QSize(1000, 560) : QSize(1000, 800));
                    bo_.settle();
                    // The sheet is opened after the load has settled, because it takes its start
                    // values from the file.
                    if (auto* page = qobject_cast<HrEmployeePage*>(nav->currentPage()))
                        s.open(page);
                    // Lets the event loop run, so the sheet is laid out before the picture is
                    // taken.
                    QTest::qWait(50);
                    return nav;
                },
                400);
        }
    }
};

// Widgets need a full application object, unlike the controller tests, which run without one.
QTEST_MAIN(TstHrEmployeePages)
#include "tst_hr_employee_pages.moc"
