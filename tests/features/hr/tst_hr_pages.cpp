// The HR pages offscreen against the test back office. The board: today's rows (times, lateness, the distance
// of a self check-in only, the punch offered) with a punch for a worker and a row opening the
// worker file, the store without attendance opening on payroll without the today chip, the payroll
// rows' balance colours and the month they hand on, the settings form's switch and save, a language
// switch keeping the tab and the month. The own attendance: the month with or without the pay
// statement, the days newest first. And the pictures.
#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/hr/attendance/attendance_card.h"
#include "features/hr/board/hr_page.h"
#include "features/hr/board/hr_payroll_view.h"
#include "features/hr/board/hr_settings_form.h"
#include "features/hr/board/hr_today_view.h"
#include "features/hr/hr.h"
#include "features/hr/mine/my_attendance_page.h"
#include "features/hr/widgets/hr_month_views.h"
#include "features/hr/widgets/hr_section_bar.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/text_button.h"
#include "ui/kit/buttons/toggle_switch.h"
#include "ui/kit/feedback/toast.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"
#include "ui/theme/app_colors.h"

#include <QSlider>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// Drops the isolates and embeddings around data inside a line.
QString plain(QString text)
{
    // The left-to-right and first-strong isolates go with the mark that closes them, and so does
    // the left-to-right embedding. The right-to-left openers U+2067 and U+202B are not in the
    // list, so a text holding one would still differ from a plain literal.
    for (const QChar mark : {QChar(0x2066), QChar(0x2068), QChar(0x2069), QChar(0x202A), QChar(0x202C)})
        text.remove(mark);
    return text;
}

// Clicks `w` once its layout has given it a size: a tab built from an answer that has just come
// is laid out by the next turns of the event loop.
bool clickWhenLaidOut(QWidget* w)
{
    // The null check comes first, as the lambda reads the widget at once. The wait turns the event
    // loop and ends as soon as both conditions hold; after three seconds it gives up and the
    // caller's QVERIFY fails.
    if (!w || !QTest::qWaitFor([w] { return w->isVisible() && !w->size().isEmpty(); }, 3000))
        return false;
    click(w);
    return true;
}

} // namespace

// Each test signs in as admin, shapes the shop's data through `hr()` and `record()`, and only then
// opens a page, because the page shows the answer it asked for on opening. Data changed later
// stays unseen until the next load.
class TstHrPages : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into `f_`, so `f_` has to stay declared above it: members are initialised in the
    // order of their declaration.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;

    // Returns a reference, so a write through it changes the shop's own data in place and the next
    // answer carries it.
    Json& hr() { return bo_.shop().data()["hr"]; }
    Json& record(int userId)
    {
        // A record without a user id counts as user 0. An id that no record has ends the whole run
        // in qFatal, which is why no return follows the loop.
        for (Json& r : hr()["attendance"]) {
            if (r.value("user_id", 0) == userId)
                return r;
        }
        qFatal("no attendance record");
    }
    static std::unique_ptr<Navigator> board(const Json& argument, QSize size = QSize(1100, 720))
    {
        return page_test::showSection(HrRoutes::sectionRoutes(), QString::fromLatin1(HrRoutes::kBoard), argument, size);
    }
    HrPage* open(const Json& argument = nullptr)
    {
        // The new navigator is built before the assignment destroys the one held so far. Page
        // pointers from an earlier call are dead after this.
        root_ = board(argument);
        auto* page = qobject_cast<HrPage*>(root_->currentPage());
        // The order matters: the window has to be on screen and the requests done before
        // `hasAnswer()` means anything. Failure comes back as null because QVERIFY cannot be used
        // in a function that returns a value.
        if (!page || !QTest::qWaitForWindowExposed(root_.get()) || !bo_.settle() || !page->controller()->hasAnswer())
            return nullptr;
        return page;
    }
    template <class W>
    static W* in(HrPage* page)
    {
        // Null also when another tab's view is the content, so a lookup by type doubles as the
        // check of which tab is open. After a reload it has to be asked again, since the content
        // may be a new widget.
        return page->content() ? qobject_cast<W*>(page->content()) : nullptr;
    }
    // The card of the worker named `name` on today's tab.
    static QWidget* rowOf(HrTodayView* view, const QString& name)
    {
        // Compares the whole text of each line in the card, so a name that is only part of a
        // longer line does not match.
        for (QWidget* card : view->rowCards()) {
            for (const TextLine* t : card->findChildren<TextLine*>()) {
                if (t->text() == name)
                    return card;
            }
        }
        return nullptr;
    }
    static QString textOf(QWidget* card, const char* objectName)
    {
        // A missing line reads as an empty text, so a comparison with the expected words fails
        // with a message instead of crashing on null.
        const auto* t = card->findChild<TextLine*>(QString::fromLatin1(objectName));
        return t ? t->text() : QString();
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
    }
    void cleanup()
    {
        // Requests still on their way are let finish while the page that asked for them exists.
        // Then the page goes, and last the fixture, which owns the back office the page talks to.
        QVERIFY(bo_.settleWithTick());
        root_.reset();
        f_.tearDown();
    }

    void todaysRows()
    {
        // Both workers get a distance, but only Emre (2) checked in himself. That Sara (3) shows
        // none therefore comes from the source of her check-in and not from a missing number.
        record(2)["in_src"] = "self";
        record(2)["in_dist"] = 35;
        record(3)["in_src"] = "manager";
        record(3)["in_dist"] = 20;
        // The minutes are given as text here, unlike the distances, and still have to come out as
        // "12 min late".
        record(3)["late"] = "12";
        HrPage* page = open();
        QVERIFY(page);
        auto* today = in<HrTodayView>(page);
        QVERIFY(today);
        QWidget* emre = rowOf(today, QStringLiteral("Emre Tekin"));
        QWidget* sara = rowOf(today, QStringLiteral("Sara Yalçın"));
        QVERIFY(emre && sara);
        // Emre has a check-in and no check-out, so one time stands alone. Sara has both, which
        // gives the range below and leaves her no punch to offer.
        QCOMPARE(plain(textOf(emre, "hrRowTimes")), QStringLiteral("09:02"));
        QVERIFY(emre->findChild<QWidget*>(QStringLiteral("hrRowDistance")));
        QVERIFY(!sara->findChild<QWidget*>(QStringLiteral("hrRowDistance")));
        QCOMPARE(plain(textOf(sara, "hrRowLate")), QStringLiteral("12 min late"));
        QCOMPARE(plain(textOf(sara, "hrRowTimes")), QStringLiteral("09:00 – 17:30"));
        QVERIFY(!sara->findChild<TextButton*>(QStringLiteral("hrPunchFor")));
        // Emre is the one counted, as Sara has already left. The late count of 1 is Sara with her
        // 12 minutes.
        QCOMPARE(today->counts().at(0)->text(), QStringLiteral("1")); // at work now
        QCOMPARE(today->counts().at(3)->text(), QStringLiteral("1")); // late
        QCOMPARE(today->withoutCards().size(), 1);
        QVERIFY(page->findChild<TextLine*>(QStringLiteral("hrHelpUsers")));

        auto* out = emre->findChild<TextButton*>(QStringLiteral("hrPunchFor"));
        QVERIFY(out);
        QCOMPARE(out->text(), QStringLiteral("Check out"));
        // Taken before the tap, so that the check below counts only what the tap set off: at least
        // two requests, enough for the punch and a fresh reading of the board.
        const int boards = bo_.log().of(QStringLiteral("hr")).size();
        QVERIFY(clickWhenLaidOut(out));
        QVERIFY(bo_.settle());
        QVERIFY(QTest::qWaitFor([] { return Toast::current() != nullptr; }, 3000));
        QVERIFY(Toast::current()->text().startsWith(QStringLiteral("Emre Tekin checked out at ")));
        QVERIFY(bo_.log().of(QStringLiteral("hr")).size() >= boards + 2);
        // Looked up again because the reload may have replaced the view and its cards; the earlier
        // pointers must not be used from here on.
        today = in<HrTodayView>(page);
        emre = rowOf(today, QStringLiteral("Emre Tekin"));
        QVERIFY(emre && !emre->findChild<TextButton*>(QStringLiteral("hrPunchFor")));

        // A row opens the worker file on its attendance; coming back reloads the board.
        QVERIFY(clickWhenLaidOut(emre));
        QVERIFY(QTest::qWaitFor([this] { return root_->routeNames().size() == 2; }, 3000));
        QCOMPARE(root_->currentRoute()->name, QString::fromLatin1(HrRoutes::kEmployee));
        QCOMPARE(root_->currentRoute()->arguments, (Json{{"id", 2}, {"tab", "att"}}));
        // Emptied while the worker file is on top, so a request to "hr" found after the pop can
        // only be a later one, the board loading again.
        bo_.log().clear();
        root_->pop();
        QVERIFY(QTest::qWaitFor([this] { return !bo_.log().of(QStringLiteral("hr")).isEmpty(); }, 3000));
    }

    void aStoreWithoutAttendance()
    {
        hr()["settings"]["att_on"] = false;
        HrPage* page = open(Json{{"tab", "today"}});
        QVERIFY(page);
        // The page was asked for "today", a tab this store does not have, and falls to payroll
        // instead of showing an empty tab.
        QCOMPARE(page->controller()->tab.get(), QStringLiteral("payroll"));
        QVERIFY(in<HrPayrollView>(page));
        auto* bar = qobject_cast<HrSectionBar*>(page->sectionBar());
        QVERIFY(bar);
        QCOMPARE(bar->keys(), QStringList({"team", "payroll", "settings"}));
        // The flag is shared by the whole process and outlives the page, so it is put back on for
        // the tests that follow.
        HrState::setAttendanceOn(true);
    }

    void thePayrollRows_data()
    {
        QTest::addColumn<double>("remaining");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("danger");
        // The colour turns exactly at zero: 0.0 is the success colour, and a single cent already
        // the danger one, so the amount is not rounded to whole units first.
        QTest::newRow("nothing left") << 0.0 << "2025-03" << false;
        QTest::newRow("a cent left") << 0.01 << "2025-03" << true;
        QTest::newRow("an answer without a month") << 500.0 << "" << true;
    }
    void thePayrollRows()
    {
        QFETCH(double, remaining);
        QFETCH(QString, month);
        QFETCH(bool, danger);
        HrPayroll payroll;
        payroll.month = month;
        payroll.currency = QStringLiteral("USD");
        HrPayrollRow row;
        row.id = 7;
        row.name = QStringLiteral("Ada");
        row.gross = 1000;
        row.remaining = remaining;
        row.status = QStringLiteral("partial");
        payroll.rows << row;
        qint64 openedId = 0;
        // Starts as a word no row uses. With an empty start, the row without a month could not
        // tell an empty month handed on from a callback that never ran.
        QString openedMonth = QStringLiteral("none");
        HrPayrollView::Actions actions;
        actions.open = [&](qint64 id, const QString& m) {
            openedId = id;
            openedMonth = m;
        };
        // The date lies in April while the answer speaks of 2025-03. The month handed on must be
        // the answer's: "2025-03" in two rows, and an empty text in the third, not "2025-04".
        HrPayrollView view(payroll, QDate(2025, 4, 1), actions);
        view.resize(700, 600);
        view.show();
        QCOMPARE(view.remainingLines().size(), 1);
        QCOMPARE(view.remainingLines().first()->color(), danger ? AppColors::danger : AppColors::success);
        // Without commissions or advances the line holds only what was earned.
        QCOMPARE(plain(view.findChild<TextLine*>(QStringLiteral("hrEarned"))->text()), QStringLiteral("Earned $1,000"));
        QVERIFY(clickWhenLaidOut(view.rowCards().first()));
        QCOMPARE(openedId, qint64(7));
        QCOMPARE(openedMonth, month);
    }

    void theSettingsForm()
    {
        HrPage* page = open(Json{{"tab", "settings"}});
        QVERIFY(page);
        auto* form = in<HrSettingsForm>(page);
        QVERIFY(form);
        // Asks whether the card is hidden within the page, whatever the state of the window
        // itself.
        QVERIFY(form->locationCard()->isVisibleTo(page));
        QCOMPARE(form->zoneChips().size(), 22);
        QCOMPARE(form->zoneChips().last()->text(), QStringLiteral("Baku"));
        QCOMPARE(form->whoLine()->text(), QStringLiteral("Who checks in?  4/5"));
        QCOMPARE(form->selectButton()->text(), QStringLiteral("Select all"));
        // Four of five are ticked at first, so the button offers the rest. With 5/5 it turns into
        // its opposite, "Clear all".
        QVERIFY(clickWhenLaidOut(form->selectButton()));
        QCOMPARE(form->whoLine()->text(), QStringLiteral("Who checks in?  5/5"));
        QCOMPARE(form->selectButton()->text(), QStringLiteral("Clear all"));
        // 237 comes to rest on 240: the slider keeps to its steps, and the line below reads the
        // stepped value, not the one set.
        form->slider()->setValue(237);
        QCOMPARE(form->slider()->value(), 240);
        QCOMPARE(form->radiusLine()->text(), QStringLiteral("Allowed distance: 240 metres"));
        QVERIFY(clickWhenLaidOut(form->attSwitch()));
        QVERIFY(!form->locationCard()->isVisibleTo(page));
        QVERIFY(!form->whoBox()->isVisibleTo(page));
        // Back on before saving, so that the form built after the save has attendance on, as at
        // the start, and only the selection and the distance differ.
        QVERIFY(clickWhenLaidOut(form->attSwitch()));

        QVERIFY(clickWhenLaidOut(form->saveButton()));
        QVERIFY(bo_.settle());
        // Saving ends in a new form. The old pointer is only compared here, never read, and the
        // checks below use the new form, so they cannot pass on values left in the old widgets.
        QVERIFY(QTest::qWaitFor([page, form] { return in<HrSettingsForm>(page) != form; }, 3000));
        auto* after = in<HrSettingsForm>(page);
        QCOMPARE(after->whoLine()->text(), QStringLiteral("Who checks in?  5/5"));
        QCOMPARE(after->slider()->value(), 240);
        QCOMPARE(Toast::current()->text(), QStringLiteral("Saved"));
    }

    void aLanguageSwitchKeepsTheTabAndMonth()
    {
        HrPage* page = open(Json{{"tab", "payroll"}});
        QVERIFY(page);
        // A month other than the one the page opened on; otherwise a page that fell back to its
        // default month after the switch would pass too.
        const QDate before = HrMonth::previous(page->controller()->month.get());
        page->controller()->setMonth(before);
        QVERIFY(bo_.settle());
        Translation::instance().setLanguage(QStringLiteral("ar"));
        // Runs on each way out, also when a check returns early, so the English texts compared in
        // other tests are not met by Arabic ones.
        const auto back = qScopeGuard([] { Translation::instance().setLanguage(QStringLiteral("en")); });
        QVERIFY(bo_.settle());
        QCOMPARE(page->controller()->tab.get(), QStringLiteral("payroll"));
        QCOMPARE(page->controller()->month.get(), before);
        auto* payroll = in<HrPayrollView>(page);
        QVERIFY(payroll);
        auto* bar = qobject_cast<HrSectionBar*>(page->sectionBar());
        QCOMPARE(bar->chip(QStringLiteral("payroll"))->text(), tx(QStringLiteral("hr.tab_payroll")));
        // Guards the comparison above: if the key had no Arabic text and gave the English one, the
        // chip would match without having been translated.
        QVERIFY(tx(QStringLiteral("hr.tab_payroll")) != QStringLiteral("Payroll"));
    }

    void theOwnMonth_data()
    {
        QTest::addColumn<bool>("earnings");
        QTest::newRow("staff see their earnings") << true;
        QTest::newRow("they do not") << false;
    }
    void theOwnMonth()
    {
        QFETCH(bool, earnings);
        hr()["settings"]["show_earnings"] = earnings;
        // The owner's own month: an open advance of 150 against 100 still to pay.
        Json& owner = hr()["staff"][0];
        owner["pay_type"] = "monthly";
        owner["pay_amount"] = 100;
        // Pay of 100 less an open advance of 150 would be −50. The statement has to show 0 to
        // receive, while the advance line still holds the full 150.
        hr()["advances"].push_back(Json{{"id", 9}, {"emp_id", 1}, {"amount", 150}, {"open", 150}});
        root_ = page_test::showSection(HrRoutes::sectionRoutes(), QString::fromLatin1(HrRoutes::kMine));
        auto* page = qobject_cast<MyAttendancePage*>(root_->currentPage());
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        QVERIFY(bo_.settle());
        QVERIFY(page->controller()->hasData());
        auto* lines = page->content()->findChild<HrLines*>();
        // The lines exist exactly when the setting allows them. The amounts are read only in that
        // case, as the pointer is null in the other.
        QCOMPARE(lines != nullptr, earnings);
        if (earnings) {
            QCOMPARE(lines->amountOf(QStringLiteral("You should receive")), Fmt::money(0.0, QStringLiteral("TRY")));
            QCOMPARE(lines->amountOf(QStringLiteral("Open advances")),
                     QStringLiteral("− ") + Fmt::money(150.0, QStringLiteral("TRY")));
        }
        auto* days = page->content()->findChild<HrDaysList*>();
        QVERIFY(days);
        QCOMPARE(days->days().first().date, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(page->content()->findChild<HrTotals*>());
        QVERIFY(page->card()->isVisibleTo(page));
    }

    void pictures()
    {
        record(2)["in_src"] = "self";
        record(2)["in_dist"] = 35;
        for (const auto& [name, tab] : {std::pair{"hr_board_today", "today"}, std::pair{"hr_board_payroll", "payroll"},
                                        std::pair{"hr_settings", "settings"}}) {
            // Copied into the builder below, so the builder does not depend on the loop's
            // variables.
            const Json argument{{"tab", tab}};
            page_test::renderGallery(
                QString::fromLatin1(name),
                [this, argument] {
                    root_.reset();
                    auto nav = board(argument, QSize(1100, 900));
                    // Lets the answer arrive first, so the picture shows the filled tab and not
                    // the page still waiting.
                    bo_.settle();
                    return nav;
                },
                300);
        }
        page_test::renderGallery(
            QStringLiteral("hr_my_attendance"),
            [this] {
                root_.reset();
                auto nav = page_test::showSection(HrRoutes::sectionRoutes(), QString::fromLatin1(HrRoutes::kMine),
                                                  nullptr, QSize(900, 1000));
                bo_.settle();
                return nav;
            },
            300);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file has to be included below
// it because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TstHrPages)
#include "tst_hr_pages.moc"
