// The shared HR views on a root navigator against the test back office: the section chips by the
// attendance flag and where each leads (the team chip leaving only the staff list on the shell),
// their sideways scroll with a plain wheel, the month bar's steps, the status badge, and the
// check-in card's looks by the user's state, its busy button, its tap, and the pictures.
#include "core/data/scoped.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/hr/attendance/attendance_card.h"
#include "features/hr/hr.h"
#include "features/hr/widgets/hr_badge.h"
#include "features/hr/widgets/hr_month_bar.h"
#include "features/hr/widgets/hr_section_bar.h"
#include "features/hr/widgets/hr_status_color.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/choice_chip.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_colors.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QtTest>

using page_test::click;

namespace {

// A plain page holding `view`, the width of the window.
RouteDef holding(const QString& name, std::function<QWidget*()> view)
{
    // Takes a function and not a widget, since the route builds its page later, when it is opened.
    // The function is captured by value and so outlives the call to `holding()`.
    return RouteDef{name, [view](const Json&) -> QWidget* {
                        auto* page = new QWidget;
                        page->setObjectName(QStringLiteral("holder"));
                        auto* column = new QVBoxLayout(page);
                        column->setContentsMargins(24, 24, 24, 24);
                        column->addWidget(view());
                        // Takes up the spare height, so the view keeps its own height at the top
                        // instead of being stretched.
                        column->addStretch(1);
                        return page;
                    }};
}

} // namespace

// Two navigators are in play: `root_` holds the page with the view under test, while `shell_`
// stands in for the app's shell and records where a tap leads. Tests that follow no navigation
// leave `shell_` empty.
class TstHrViews : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Navigator> root_;
    std::unique_ptr<Navigator> shell_;

    Json& record(int userId = 1)
    {
        // User 1 by default, the admin signed in by `init()`, whose record decides what the
        // check-in card shows. Changes have to be made before the card is opened.
        for (Json& r : bo_.shop().data()["hr"]["attendance"]) {
            if (r.value("user_id", 0) == userId)
                return r;
        }
        qFatal("no attendance record");
    }
    // The shell's own navigator, its pages plain widgets named after their routes.
    void makeShell(const QStringList& stack)
    {
        // Accepts any route name, so a test sees where a tap leads without building the real page.
        // With no transition and zero durations a change of the stack has no animation to wait
        // for.
        shell_ = std::make_unique<Navigator>([](const RouteSettings& s) {
            return PageRoute{page_test::placeholder(s.name), RouteTransition::None, std::chrono::milliseconds(0),
                             std::chrono::milliseconds(0)};
        });
        // Registered under the shell's id so that navigation meant for the shell reaches this
        // navigator and not `root_`.
        shell_->registerId(AppNav::kShellNavigatorId);
        // The first name is the bottom page and the others are pushed on it in order, so the list
        // must not be empty.
        shell_->start(stack.first());
        for (const QString& route : stack.mid(1))
            detached(shell_->push(route));
    }
    // The check-in card alone on the root, once its status answer is in.
    AttendanceCard* openCard(int width = 720)
    {
        // The width decides the card's layout: at 720 the button stands beside the texts, at 380
        // it goes under them.
        root_ = page_test::makeRoot(QStringLiteral("/card"),
                                    {holding(QStringLiteral("/card"), [] { return new AttendanceCard; })}, nullptr,
                                    QSize(width, 360));
        auto* card = root_->currentPage()->findChild<AttendanceCard*>();
        // The card is there before its answer, so the requests are let finish before it is handed
        // out. Null tells the caller that one of the steps failed.
        if (!card || !QTest::qWaitForWindowExposed(root_.get()) || !bo_.settle())
            return nullptr;
        return card;
    }
    // True when nothing between the widget and `in` is hidden. A null widget counts as not shown,
    // so a part the card never built needs no check of its own.
    static bool shown(const QWidget* w, const QWidget* in) { return w && w->isVisibleTo(in); }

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
        // The order matters: open requests finish first, then both navigators go with their pages,
        // and the fixture with its back office goes last.
        QVERIFY(bo_.settleWithTick());
        root_.reset();
        shell_.reset();
        f_.tearDown();
    }

    void theChipsOffered_data()
    {
        QTest::addColumn<bool>("attendance");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("keys");
        // "today" is offered when attendance is on, or when it is the current tab even with
        // attendance off, so that the bar always has a chip to mark as selected. The third row
        // covers that exception.
        const QStringList all{"team", "today", "payroll", "settings"};
        const QStringList withoutToday{"team", "payroll", "settings"};
        QTest::newRow("attendance on") << true << "team" << all;
        QTest::newRow("attendance off") << false << "team" << withoutToday;
        QTest::newRow("attendance off, on today") << false << "today" << all;
        QTest::newRow("attendance off, on payroll") << false << "payroll" << withoutToday;
    }
    void theChipsOffered()
    {
        QFETCH(bool, attendance);
        QFETCH(QString, current);
        QFETCH(QStringList, keys);
        HrState::setAttendanceOn(attendance);
        HrSectionBar bar(current);
        QCOMPARE(bar.keys(), keys);
        // Exactly the current key is selected; each other chip is checked to be unselected.
        for (const QString& key : keys)
            QCOMPARE(bar.chip(key)->isSelected(), key == current);
        QCOMPARE(bar.chip(QStringLiteral("team"))->text(), QStringLiteral("Team"));
        // The flag set later is followed at once.
        HrState::setAttendanceOn(true);
        // In the rows that began with three chips the existing bar has gained its fourth without
        // being rebuilt. Setting the flag also leaves it on for the tests after this one.
        QCOMPARE(bar.keys(), QStringList({"team", "today", "payroll", "settings"}));
    }

    void whereTheChipsLead_data()
    {
        // `withOnTab` says whether the bar has a callback for switching tabs in place. `stack` and
        // `argument` describe the shell after the tap, and `handed` is the key the callback
        // received, empty when it was not called.
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("withOnTab");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("handed");
        // The same two routes the test starts the shell with, so a row expecting `before` expects
        // no navigation at all.
        const QStringList before{"/employees/hr", "/employees/hr/employee"};
        // "team" leads away from the board, so the callback is passed over even though the bar has
        // one, and the whole stack gives way to the staff list.
        QTest::newRow("team: the staff list alone") << "today" << true << "team" << QStringList{"/employees"} << "null"
                                                    << "";
        // With a callback the key is handed to the board and the shell stays as it is.
        QTest::newRow("another tab on the board") << "today" << true << "payroll" << before << "null"
                                                  << "payroll";
        // Without a callback the bar opens a board of its own on top, and the tab travels as the
        // route's argument.
        QTest::newRow("the board on that tab")
            << "team" << false << "payroll" << (QStringList(before) << "/employees/hr") << R"({"tab":"payroll"})"
            << "";
        // Tapping the chip already selected does nothing: no key is handed on and no route is
        // opened.
        QTest::newRow("the current chip") << "payroll" << true << "payroll" << before << "null"
                                          << "";
    }
    void whereTheChipsLead()
    {
        QFETCH(QString, current);
        QFETCH(bool, withOnTab);
        QFETCH(QString, tapped);
        QFETCH(QStringList, stack);
        QFETCH(QString, argument);
        QFETCH(QString, handed);
        makeShell({QStringLiteral("/employees/hr"), QStringLiteral("/employees/hr/employee")});
        QString got;
        // An empty function stands for a bar that was given no callback.
        HrSectionBar bar(current, withOnTab ? std::function<void(const QString&)>([&got](const QString& k) { got = k; })
                                            : std::function<void(const QString&)>());
        bar.resize(600, bar.height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        click(bar.chip(tapped));
        // Retried for up to three seconds, since the navigation may finish in a later turn of the
        // event loop.
        QTRY_COMPARE_WITH_TIMEOUT(shell_->routeNames(), stack, 3000);
        // Compared as JSON text, so a route opened without arguments reads as "null".
        QCOMPARE(QString::fromStdString(shell_->currentRoute()->arguments.dump()), argument);
        QCOMPARE(got, handed);
    }

    void aPlainWheelScrollsTheChips()
    {
        HrSectionBar bar(QStringLiteral("team"));
        // Narrower than the four chips together, so there is something to scroll; the check of the
        // maximum below makes sure of it.
        bar.resize(180, bar.height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(bar.horizontalScrollBar()->maximum() > 0);
        QVERIFY(!bar.moreAtStart());
        QVERIFY(bar.moreAtEnd());
        const QPointF at(90, bar.height() / 2.0);
        // One notch of an ordinary wheel: the turn is vertical only and there is no pixel
        // distance, as a touchpad would send. The row has to take it as a sideways move.
        QWheelEvent down(at, bar.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar.viewport(), &down);
        QVERIFY(bar.horizontalScrollBar()->value() > 0);
        QVERIFY(bar.moreAtStart());
        // A drag moves the row with the pointer, and the chip under it takes no tap.
        const int value = bar.horizontalScrollBar()->value();
        ChoiceChip* chip = bar.chip(QStringLiteral("payroll"));
        const QPoint start = chip->rect().center();
        QTest::mousePress(chip, Qt::LeftButton, Qt::NoModifier, start);
        // Built by hand to carry what a real drag does: no button changes in the event itself,
        // while the left one is reported as held.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(40, 0)),
                         chip->mapToGlobal(QPointF(start + QPoint(40, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chip, &move);
        // The content follows the pointer, so 40 pixels to the right take 40 off the value, and
        // never below the start: 100 would become 60, and 25 would become 0.
        QCOMPARE(bar.horizontalScrollBar()->value(), qMax(0, value - 40));
        QTest::mouseRelease(chip, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 0));
        QVERIFY(!chip->pressed());
    }

    void theMonthBar()
    {
        QDate asked;
        const QDate thisMonth = HrMonth::first(QDate::currentDate());
        HrMonthBar bar(thisMonth, [&asked](QDate month) { asked = month; });
        QCOMPARE(bar.text(), hrMonth(thisMonth));
        QVERIFY(!bar.nextButton()->isEnabled());
        // The bar already stands on the current month, so the click must not reach the callback.
        // `asked` stays the invalid date it was created as.
        click(bar.nextButton());
        QVERIFY(!asked.isValid());
        // One month back the button wakes up, and its step leads to the current month again, the
        // last one it may ask for.
        bar.setMonth(HrMonth::previous(thisMonth));
        QVERIFY(bar.nextButton()->isEnabled());
        click(bar.nextButton());
        QCOMPARE(asked, thisMonth);
        // A day in the middle of January: the text drops the day, and the step back crosses the
        // year and lands on the first, 2024-12-01.
        bar.setMonth(QDate(2025, 1, 14));
        QCOMPARE(bar.text(), QStringLiteral("2025-01"));
        click(bar.previousButton());
        QCOMPARE(asked, QDate(2024, 12, 1));
    }

    void theBadge_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        // The prefix picks the family of texts a status is looked up in. A status without a text
        // shows its key, prefix and status joined, as the last row has it: "hr.st.sometime".
        QTest::newRow("a day") << "absent" << HrStatus::kDayPrefix << "Absent";
        QTest::newRow("pay") << "partial" << HrStatus::kPayPrefix << "Part paid";
        QTest::newRow("no text") << "sometime" << HrStatus::kDayPrefix << "hr.st.sometime";
    }
    void theBadge()
    {
        QFETCH(QString, status);
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        HrBadge badge(status, prefix);
        QCOMPARE(badge.text(), text);
        QCOMPARE(hrStatusColor(status), hrToneColor(HrStatus::tone(status)));
        // The pill is filled: its end differs from the corner outside it.
        badge.resize(badge.sizeHint());
        // No layout gives the badge a size here, so it takes its own hint; `grab()` paints it
        // without a window being shown.
        const QImage image = badge.grab().toImage();
        // Three pixels in at half height lies inside the rounded end, while the corner pixel lies
        // outside the curve. Equal colours would mean that no pill was painted.
        QVERIFY(image.pixelColor(3, image.height() / 2) != image.pixelColor(0, 0));
    }

    void theCardsLooks_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("canSelf");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("line");
        // An empty `in` or `out` is a punch not made yet, and an empty `button` means that no
        // button may be shown. That happens for two reasons: the day is done, or the user may not
        // check in alone, where the status line stays the same as in the first row.
        QTest::newRow("in") << ""
                            << "" << true << "Check in"
                            << "You have not checked in today";
        QTest::newRow("out") << "09:02"
                             << "" << true << "Check out"
                             << "At work since 09:02";
        QTest::newRow("done") << "09:00"
                              << "18:00" << true << ""
                              << "Done for today: 09:00 – 18:00";
        QTest::newRow("manager only") << ""
                                      << "" << false << ""
                                      << "You have not checked in today";
    }
    void theCardsLooks()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(bool, canSelf);
        QFETCH(QString, button);
        QFETCH(QString, line);
        record()["in"] = in.toStdString();
        record()["out"] = out.toStdString();
        record()["can_self"] = canSelf;
        AttendanceCard* card = openCard();
        QVERIFY(card && card->isVisible());
        QString status = card->statusLine()->text();
        // Only the isolates around the times are dropped, so the words compare with plain
        // literals. The shift line below is compared with its marks in place.
        status.remove(QChar(0x2066)).remove(QChar(0x2069));
        QCOMPARE(status, line);
        // The shift's times inside a left-to-right embedding: in order in Arabic too.
        QCOMPARE(card->shiftLine()->text(),
                 QStringLiteral("Shift ") + QChar(0x202A) + QStringLiteral("09:00 – 18:00") + QChar(0x202C));
        QCOMPARE(shown(card->button(), card), !button.isEmpty());
        if (!button.isEmpty())
            QCOMPARE(card->button()->text(), button);
        QCOMPARE(shown(card->managerOnly(), card), !canSelf);
        QCOMPARE(card->managerOnly()->text(), QStringLiteral("Your manager records your attendance"));
        QCOMPARE(shown(card->doneMark(), card), !out.isEmpty());
        // The note about being at the shop belongs to users whose location is required, and these
        // records do not ask for it.
        QVERIFY(!shown(card->geoNote(), card));
        QVERIFY(!card->isWrapped());
        // The time runs on during the test, so only its presence can be checked.
        QVERIFY(!card->clockLine()->text().isEmpty());
    }

    // The clock's digits run left to right in every language, but the line keeps to the card's
    // start side, over the status line.
    void theClockStandsAtTheStartSide_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void theClockStandsAtTheStartSide()
    {
        QFETCH(bool, rtl);
        AttendanceCard* card = openCard();
        QVERIFY(card);
        card->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The new direction takes effect in a layout pass, which has to run before the positions
        // are read.
        QApplication::processEvents();
        // Both lines are measured in the card's coordinates, so they compare even if they sit in
        // different parents.
        const QRect clock(card->clockLine()->mapTo(card, QPoint()), card->clockLine()->size());
        const QRect status(card->statusLine()->mapTo(card, QPoint()), card->statusLine()->size());
        // The edges alone would prove little: a clock stretched over the whole width would touch
        // both sides wherever its digits stood. No wider than its hint, its edge is where the text
        // is.
        QVERIFY(clock.width() <= card->clockLine()->sizeHint().width());
        QCOMPARE(rtl ? clock.right() : clock.left(), rtl ? status.right() : status.left());
    }

    void aNarrowCardPutsTheButtonUnderTheTexts()
    {
        // Set before opening, as the card learns from its status answer whether to show the note.
        record()["geo_required"] = true;
        AttendanceCard* card = openCard(380);
        QVERIFY(card);
        QVERIFY(card->isWrapped());
        QVERIFY(card->button()->mapTo(card, QPoint()).y() > card->statusLine()->mapTo(card, QPoint()).y());
        QVERIFY(shown(card->geoNote(), card));
        QCOMPARE(card->geoNote()->findChild<TextLine*>()->text(),
                 QStringLiteral("You must be at the shop (within 150 m)"));
    }

    void theBusyButton()
    {
        AttendanceCard* card = openCard();
        QVERIFY(card);
        // Set only after the card has its status, so the delay falls on the punch and not on that
        // first answer. The half second keeps the button busy long enough to be looked at.
        bo_.server().delay(QStringLiteral("hr"), 500, 1);
        click(card->button());
        QTRY_VERIFY_WITH_TIMEOUT(card->button()->isBusy(), 2000);
        QCOMPARE(card->button()->text(), QStringLiteral("Getting location…"));
        QVERIFY(shown(card->button()->findChild<QWidget*>(QStringLiteral("punchSpinner")), card->button()));
        // Reads of the status go to "hr" as well, so only the POST requests are counted as
        // punches.
        const auto punches = [this] {
            int n = 0;
            for (const HttpRequest& r : bo_.log().of(QStringLiteral("hr")))
                n += r.method == "POST" ? 1 : 0;
            return n;
        };
        // Waits until the punch has reached the back office, so the second click falls while its
        // answer is still held back. The count still being 1 at the end shows that the busy button
        // ignored it.
        QTRY_COMPARE_WITH_TIMEOUT(punches(), 1, 3000);
        click(card->button());
        QTRY_COMPARE_WITH_TIMEOUT(card->button()->text(), QStringLiteral("Check out"), 5000);
        QVERIFY(!card->button()->isBusy());
        QCOMPARE(punches(), 1);
    }

    void theTapOpensTheBoardOrTheOwnPage_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("route");
        QTest::newRow("a manager") << "admin"
                                   << "/employees/hr";
        QTest::newRow("anyone else") << "cashier"
                                     << "/employees/hr/me";
    }
    void theTapOpensTheBoardOrTheOwnPage()
    {
        QFETCH(QString, role);
        QFETCH(QString, route);
        // Replaces the admin signed in by `init()`, as the role decides where the tap leads.
        QVERIFY(f_.signIn(role));
        makeShell({QStringLiteral("/dashboard")});
        AttendanceCard* card = openCard();
        QVERIFY(card);
        // A tap on the clock stands for one anywhere on the card beside its button. The page has
        // to open on the shell, although the card itself sits on the root.
        click(card->clockLine());
        QTRY_COMPARE_WITH_TIMEOUT(shell_->routeNames(), (QStringList{"/dashboard", route}), 3000);
    }

    void pictures()
    {
        struct Look {
            const char* name;
            const char* in;
            const char* out;
            bool canSelf;
        };
        for (const Look& look :
             {Look{"attendance_card_in", "", "", true}, Look{"attendance_card_out", "09:02", "", true},
              Look{"attendance_card_done", "09:00", "18:00", true},
              Look{"attendance_card_manager_only", "", "", false}}) {
            // Written before the builder below runs, since `openCard()` reads the record through
            // the back office.
            record()["in"] = look.in;
            record()["out"] = look.out;
            record()["can_self"] = look.canSelf;
            page_test::renderGallery(
                QString::fromLatin1(look.name),
                [this] {
                    root_.reset();
                    // `openCard()` leaves the navigator in `root_`, and the move hands it over to
                    // the gallery, which leaves `root_` empty. A card that failed to open gives
                    // null instead.
                    return openCard() ? std::move(root_) : nullptr;
                },
                100);
        }
        page_test::renderGallery(
            QStringLiteral("hr_section_bar"),
            [] {
                return page_test::makeRoot(
                    QStringLiteral("/bar"),
                    {holding(QStringLiteral("/bar"), [] { return new HrSectionBar(QStringLiteral("payroll")); })},
                    nullptr, QSize(420, 120));
            },
            100);
    }
};

// Brings main() and the QApplication the widgets need; the moc include after it belongs to the
// Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TstHrViews)
#include "tst_hr_views.moc"
