/*
 * Opens pages, sheets and dialogs in real windows and compares their geometry and results with
 * fixed numbers. The first class puts a page in a bare window, inside or outside the shell's
 * marker, and checks how width and marker pick its paddings, back button, refresh and bottom bar.
 * The second builds a root navigator with a small shell for each test and opens overlays over it,
 * with a coroutine storing the answer in a shared outcome that the test polls while events run.
 * Both classes run one after the other from a single main.
 */
#include "tests/support/ui/kit_a_fixture.h"

#include "tests/support/task_runner.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/layout/breakpoints.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/layout/sheet_scope.h"
#include "ui/kit/lists/pull_refresh.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/overlays/app_sheet.h"
#include "ui/kit/overlays/confirm_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/nav/navigator.h"
#include "ui/theme/app_text_styles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window holding a page, inside the shell's marker or not.
struct Host {
    // Owns everything in the host: the layout parents the page to this window, so `page` is a
    // plain pointer that stays valid only as long as the Host does.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    PageScaffold* page = nullptr;

    // The default body is created anew on each call, so two hosts never share a label. The window
    // is already shown when the constructor returns, but tests that read laid out sizes still wait
    // for it to be exposed.
    Host(int width, bool inShell, QWidget* body = new QLabel(QStringLiteral("body")))
    {
        auto* l = new QVBoxLayout(window.get());
        l->setContentsMargins(0, 0, 0, 0);
        page = new PageScaffold(QStringLiteral("Repairs"), body);
        // The marker around the page is the only difference between the two cases; at the same
        // width it decides whether the page counts as part of the shell or as standing alone.
        if (inShell)
            l->addWidget(new SheetScope(page));
        else
            l->addWidget(page);
        window->resize(width, 700);
        window->show();
    }
};

// Counts the run before the first suspension, so a caller sees `runs` go up as soon as the refresh
// starts, while the task itself stays unfinished for `ms` milliseconds. That gap is what lets a
// test try a second refresh during the first.
QCoro::Task<void> waitMs(int ms, int* runs)
{
    ++*runs;
    QTimer t;
    t.setSingleShot(true);
    // Started before the await, because awaiting a timer that is not running would not wait at
    // all.
    t.start(ms);
    co_await t;
}

// A sheet or dialog's content of a fixed height.
QWidget* block(int h)
{
    auto* w = new QLabel(QStringLiteral("content"));
    w->setFixedHeight(h);
    return w;
}

} // namespace

// Pages in a plain window or a small navigator, without overlays; every test builds its own host,
// so no state passes from one to the next.
class ScaffoldTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kitSetUp();
        // Motion is switched off for the whole class, so that checks made right after a change
        // don't meet a half-finished animation.
        setMotion(false);
    }

    void placeByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inShell");
        // The place and the title role travel through the table as ints and are cast back in the
        // test.
        QTest::addColumn<int>("place");
        QTest::addColumn<QMargins>("header");
        QTest::addColumn<QMargins>("body");
        QTest::addColumn<int>("lift");
        QTest::addColumn<int>("titleRole");
        // 991 and 992 sit on either side of the switch, so an off-by-one in the comparison fails
        // one of the two rows.
        QTest::newRow("shell 991") << 991 << true << int(PageScaffold::Place::PhoneShell) << QMargins(18, 8, 18, 14)
                                   << QMargins(16, 0, 16, 110) << 86 << int(TextRole::titleLarge);
        QTest::newRow("shell 992") << 992 << true << int(PageScaffold::Place::WideShell) << QMargins(28, 26, 28, 14)
                                   << QMargins(28, 0, 28, 28) << 0 << int(TextRole::headlineSmall);
        // Far wider than 992, yet the header and the title match the phone row: without the
        // marker, width does not make a page wide.
        QTest::newRow("alone 1400") << 1400 << false << int(PageScaffold::Place::StandAlone) << QMargins(18, 8, 18, 14)
                                    << QMargins(16, 0, 16, 28) << 0 << int(TextRole::titleLarge);
    }

    void placeByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, inShell);
        QFETCH(int, place);
        QFETCH(QMargins, header);
        QFETCH(QMargins, body);
        QFETCH(int, lift);
        QFETCH(int, titleRole);
        Host h(width, inShell);
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        QCOMPARE(int(h.page->place()), place);
        QCOMPARE(h.page->headerPadding(), header);
        QCOMPARE(h.page->bodyPadding(), body);
        QCOMPARE(h.page->bottomPadding().bottom(), lift);
        QFont expected = AppTextStyles::style(TextRole(titleRole)).font;
        // Only the pixel size is compared, so a change of weight or family in the style goes
        // unnoticed here.
        QCOMPARE(h.page->titleLine()->textFont().pixelSize(), expected.pixelSize());
        if (!inShell) {
            // Centred and at most 980 wide.
            QCOMPARE(h.page->column()->width(), PageScaffold::kStandAloneMaxWidth);
            // At 1400 this is (1400 − 980) / 2 = 210 on the left.
            QCOMPARE(h.page->column()->x(), (width - PageScaffold::kStandAloneMaxWidth) / 2);
        } else {
            QCOMPARE(h.page->column()->width(), width);
        }
    }

    void switchesWhenTheWindowCrosses992()
    {
        Host h(991, true);
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        QCOMPARE(h.page->place(), PageScaffold::Place::PhoneShell);
        h.window->resize(992, 700);
        // Polled, since the page may take up its new place only once the resize has been
        // processed.
        QTRY_COMPARE(h.page->place(), PageScaffold::Place::WideShell);
        QVERIFY(Breakpoints::isWide(h.page));
        // Going back down by one pixel must restore the phone place: the same threshold holds in
        // both directions.
        h.window->resize(991, 700);
        QTRY_COMPARE(h.page->place(), PageScaffold::Place::PhoneShell);
    }

    void maxWidthKeepsTheBodyAtTheStart()
    {
        auto* body = new QLabel(QStringLiteral("body"));
        Host h(1400, true, body);
        h.page->setMaxWidth(680);
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        // The wide body padding of 28 on each side leaves 1400 − 56 = 1344, so it is the maximum
        // of 680 that limits the body, and the spare room goes to its end side.
        QTRY_COMPARE(body->width(), 680);
        QCOMPARE(body->mapTo(h.window.get(), QPoint(0, 0)).x(), 28);
    }

    void backButton_data()
    {
        QTest::addColumn<int>("canBack"); // -1 absent, 0 false, 1 true
        QTest::addColumn<bool>("onFirst");
        QTest::addColumn<bool>("onSecond");
        // With nothing set, the page decides by itself: no button on the first route, one on the
        // second, which has a route to return to. The other rows force the same answer on both.
        QTest::newRow("absent") << -1 << false << true;
        QTest::newRow("false") << 0 << false << false;
        QTest::newRow("true") << 1 << true << true;
    }

    void backButton()
    {
        QFETCH(int, canBack);
        QFETCH(bool, onFirst);
        QFETCH(bool, onSecond);
        // Declared before the navigator, whose factory appends to it, so it outlives every call.
        // The guarded pointers turn null if the navigator deletes a page.
        QList<QPointer<PageScaffold>> pages;
        Navigator nav([&](const RouteSettings& s) {
            auto* p = new PageScaffold(s.name);
            // For -1 the setter is not called at all, which is different from passing false.
            if (canBack >= 0)
                p->setCanBack(canBack == 1);
            pages << p;
            PageRoute r;
            r.page = p;
            r.transition = RouteTransition::None;
            return r;
        });
        nav.resize(800, 600);
        nav.show();
        nav.start(QStringLiteral("/first"));
        QTRY_COMPARE(pages.size(), 1);
        QCOMPARE(pages[0]->backShown(), onFirst);
        auto pushed = nav.push(QStringLiteral("/second"));
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[1]->backShown(), onSecond);
        // Asks whether the button would show if its page did, so the result does not depend on the
        // page being on screen.
        QCOMPARE(pages[1]->backButton()->isVisibleTo(pages[1]), onSecond);
        if (onSecond) {
            QTest::mouseClick(pages[1]->backButton(), Qt::LeftButton);
            QCOMPARE(nav.routeNames(), QStringList{QStringLiteral("/first")});
        }
    }

    void refreshNeedsScroll()
    {
        int runs = 0;
        Host h(800, false);
        h.page->setOnRefresh([&] { return waitMs(150, &runs); });
        // A refresh handler alone creates no pull control; it appears once the page also scrolls,
        // and the handler set earlier is still used.
        QVERIFY(!h.page->pullRefresh());
        h.page->setScroll(true);
        QVERIFY(h.page->pullRefresh());
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.page->scrollArea()->setFocus();
        QTest::keyClick(h.page->scrollArea(), Qt::Key_F5);
        QCOMPARE(runs, 1);
        QVERIFY(h.page->pullRefresh()->isRefreshing());
        // One run at a time.
        QTest::keyClick(h.page->scrollArea(), Qt::Key_F5);
        h.page->pullRefresh()->refresh();
        QCOMPARE(runs, 1);
        QTRY_VERIFY(!h.page->pullRefresh()->isRefreshing());
        // A mouse pull at the top edge refreshes too.
        QWidget* vp = h.page->scrollArea()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 20));
        // Built by hand to state a drag exactly: no button changed, the left one held. It ends 10
        // pixels past the trigger distance from the press at y 20.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 20 + PullRefresh::kTrigger + 10),
                         vp->mapToGlobal(QPointF(100, 20 + PullRefresh::kTrigger + 10)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 20 + PullRefresh::kTrigger + 10));
        QCOMPARE(runs, 2);
        QTRY_VERIFY(!h.page->pullRefresh()->isRefreshing());
    }

    void bottomBar()
    {
        Host phone(700, true);
        phone.page->setBottom(new QLabel(QStringLiteral("bar")));
        QCOMPARE(phone.page->bottomPadding(), QMargins(0, 0, 0, PageScaffold::kBottomBarLift));
        Host wide(1200, true);
        wide.page->setBottom(new QLabel(QStringLiteral("bar")));
        QVERIFY(QTest::qWaitForWindowExposed(wide.window.get()));
        // In the wide shell the same bar is expected to bring no lift at all.
        QCOMPARE(wide.page->bottomPadding(), QMargins());
    }
};

// Sheets and dialogs open on the root navigator, above the shell.
class OverlayTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        kitSetUp();
        setMotion(false);
    }

    // Runs before every test and every data row, so each one starts with a fresh navigator and a
    // single route on it.
    void init()
    {
        shellContent_ = nullptr;
        // The route settings are ignored: whatever the name, the factory builds a new shell and
        // points `shellContent_` at its page.
        nav_ = std::make_unique<Navigator>([this](const RouteSettings&) {
            // A stand-in shell: a sidebar and the content panel in the shell's marker.
            auto* shell = new QWidget;
            auto* l = new QHBoxLayout(shell);
            l->addWidget(new QLabel(QStringLiteral("sidebar")));
            shellContent_ = new PageScaffold(QStringLiteral("Section"));
            l->addWidget(new SheetScope(shellContent_), 1);
            PageRoute r;
            r.page = shell;
            r.transition = RouteTransition::None;
            return r;
        });
        // Made root before anything opens, as the overlays are expected to land on the root
        // navigator.
        nav_->makeRoot();
        nav_->start(QStringLiteral("/app"));
        nav_->resize(1000, 800);
        nav_->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav_.get()));
    }

    void cleanup() { nav_.reset(); }

    void sheetResults_data()
    {
        QTest::addColumn<int>("how"); // 0 barrier, 1 closed with value, 2 back key
        QTest::addColumn<QString>("expected");
        QTest::newRow("barrier tap") << 0 << QString();
        QTest::newRow("closed with a value") << 1 << "picked";
        QTest::newRow("back") << 2 << QString();
    }

    void sheetResults()
    {
        QFETCH(int, how);
        QFETCH(QString, expected);
        QWidget* content = block(200);
        auto outcome = std::make_shared<TaskOutcome<std::optional<QString>>>();
        // A lambda coroutine that takes its data as parameters: these are copied into the
        // coroutine's frame, while captures would die with the temporary lambda at the end of this
        // statement. The shared outcome also survives if a failed check leaves the test early.
        auto task = [](QWidget* c, std::shared_ptr<TaskOutcome<std::optional<QString>>> out) -> QCoro::Task<> {
            auto shown = showAppSheet<QString>(c);
            out->value = co_await std::move(shown);
            out->finished = true;
        }(content, outcome);
        auto* frame = qobject_cast<SheetFrame*>(content->parentWidget());
        QVERIFY(frame);
        // Above the shell, sidebar included: the overlay spans the root navigator.
        QCOMPARE(frame->parentWidget()->parentWidget(), nav_.get());
        QCOMPARE(frame->parentWidget()->geometry(), nav_->rect());
        QCOMPARE(frame->height(), SheetFrame::kHandleZone + 200);
        // QRect's bottom is the last row inside it, so a sheet touching the lower edge of 800 ends
        // at 799.
        QCOMPARE(frame->geometry().bottom(), nav_->height() - 1);
        if (how == 0)
            QTest::mouseClick(frame->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        else if (how == 1)
            QVERIFY(AppOverlay::close(content, QStringLiteral("picked")));
        else
            QVERIFY(nav_->handleBack());
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(outcome->value->value_or(QString()), expected);
        // The outcome's value is itself an optional: dismissing the sheet finishes the task with
        // an empty one, which differs from a task that has not finished.
        QCOMPARE(outcome->value->has_value(), !expected.isEmpty());
    }

    void sheetHeights_data()
    {
        QTest::addColumn<int>("mode"); // 0 fit capped, 1 fixed, 2 draggable, 3 fit taller than the window
        QTest::addColumn<int>("height");
        // Shares of the navigator's height of 800: 0.82 gives 656, 0.75 gives 600 and 0.9 gives
        // 720.
        QTest::newRow("fit up to 82 %") << 0 << 656;
        QTest::newRow("fixed 75 %") << 1 << 600;
        QTest::newRow("draggable opens at 90 %") << 2 << 720;
        QTest::newRow("fit to the whole window") << 3 << 800;
    }

    void sheetHeights()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        const SheetOptions o = mode == 0   ? SheetOptions::fit(0.82)
                               : mode == 1 ? SheetOptions::fixed(0.75)
                               : mode == 2 ? SheetOptions::draggable(0.9, 0.5, 0.95)
                                           : SheetOptions::fit();
        // Taller than the window, so the limit of each mode, and not the content, sets the height.
        QWidget* content = block(2000);
        auto t = showAppSheet(content, o);
        QCOMPARE(content->parentWidget()->height(), height);
        nav_->pop();
    }

    void draggableSheetClosesBelowItsLowerHeight()
    {
        QWidget* content = block(100);
        auto outcome = std::make_shared<TaskOutcome<std::optional<QString>>>();
        auto task = [](QWidget* c, std::shared_ptr<TaskOutcome<std::optional<QString>>> out) -> QCoro::Task<> {
            auto shown = showAppSheet<QString>(c, SheetOptions::draggable(0.9, 0.5, 0.95));
            out->value = co_await std::move(shown);
            out->finished = true;
        }(content, outcome);
        auto* frame = qobject_cast<SheetFrame*>(content->parentWidget());
        const QPoint at(frame->width() / 2, 8);
        // Down to 70 %: stays there, no snapping.
        QTest::mousePress(frame, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at.x(), at.y() + 160),
                         frame->mapToGlobal(QPointF(at.x(), at.y() + 160)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &move);
        QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(at.x(), at.y() + 160));
        // The sheet opened at 0.9 and was pulled down by 160 of 800, which is 0.2, leaving 0.7, or
        // 560 pixels. QCOMPARE is fuzzy for floating point, so rounding does no harm.
        QCOMPARE(frame->extent(), 0.7);
        QCOMPARE(frame->height(), 560);
        QVERIFY(!outcome->finished);
        // Then below 50 %: closes with nothing.
        const QPoint top(frame->width() / 2, 8);
        QTest::mousePress(frame, Qt::LeftButton, {}, top);
        // Another 240 of 800 takes 0.3 from 0.7; the resulting 0.4 is under the lower limit of
        // 0.5.
        QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(top.x(), top.y() + 240));
        QTRY_VERIFY(outcome->finished);
        QVERIFY(!outcome->value->has_value());
    }

    void confirm_data()
    {
        QTest::addColumn<bool>("danger");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("how"); // 0 barrier, 1 cancel, 2 confirm
        QTest::addColumn<bool>("answer");
        // Without a text of its own the button's label follows the danger flag: "Delete" when set,
        // "OK" when not. Dismissing and cancelling both answer false, so callers can't tell them
        // apart.
        QTest::newRow("danger, dismissed") << true << QString() << "Delete" << 0 << false;
        QTest::newRow("plain, cancelled") << false << QString() << "OK" << 1 << false;
        QTest::newRow("own text, confirmed") << false << "Send"
                                             << "Send" << 2 << true;
    }

    void confirm()
    {
        QFETCH(bool, danger);
        QFETCH(QString, ok);
        QFETCH(QString, label);
        QFETCH(int, how);
        QFETCH(bool, answer);
        auto outcome = std::make_shared<TaskOutcome<bool>>();
        ConfirmOptions o;
        o.danger = danger;
        o.text = QStringLiteral("This cannot be undone.");
        // Left unset for an empty string, so that the dialog's default label is what gets tested.
        if (!ok.isEmpty())
            o.ok = ok;
        auto task = [](ConfirmOptions opt, std::shared_ptr<TaskOutcome<bool>> out) -> QCoro::Task<> {
            auto asked = confirmDialog(QStringLiteral("Delete it?"), opt);
            out->value = co_await std::move(asked);
            out->finished = true;
        }(o, outcome);
        auto* view = qobject_cast<ConfirmDialogView*>(nav_->currentPage()->findChild<ConfirmDialogView*>());
        QVERIFY(view);
        QCOMPARE(view->confirmText(), label);
        QCOMPARE(view->confirmColor(), danger ? AppColors::danger.color() : AppColors::primary.color());
        QCOMPARE(static_cast<QAbstractButton*>(view->cancelButton())->text(), QStringLiteral("Cancel"));
        if (how == 0)
            QTest::mouseClick(nav_->currentPage()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
        else
            QTest::mouseClick(how == 1 ? view->cancelButton() : view->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(*outcome->value, answer);
    }

    void dialogFrameFitsTheWindow()
    {
        auto* content = block(120);
        // Asks for 900 in a window of 1000, so there is room for it and the frame's own maximum
        // has to win over the content's minimum.
        content->setMinimumWidth(900);
        auto t = showAppDialog(content);
        auto* frame = qobject_cast<DialogFrame*>(content->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->surface().width(), DialogFrame::kMaxWidth);
        QCOMPARE(frame->geometry().center().x(), nav_->rect().center().x());
        nav_->pop();
    }

    void pageInsideASheetIsStandAlone()
    {
        QVERIFY(shellContent_);
        // The shell's page is wide here, which shows that the sheet's page below differs by where
        // it sits, not by the window's width.
        QCOMPARE(shellContent_->place(), PageScaffold::Place::WideShell);
        auto* page = new PageScaffold(QStringLiteral("In a sheet"));
        auto t = showAppSheet(page);
        page->show();
        QCOMPARE(page->place(), PageScaffold::Place::StandAlone);
        nav_->pop();
    }

private:
    std::unique_ptr<Navigator> nav_;
    // Not owned: it belongs to the shell's widget tree and dies with the navigator, hence the
    // reset in init().
    PageScaffold* shellContent_ = nullptr;
};

// The application object must exist before any widget and outlive both test objects, which the
// inner blocks make sure of. The results are joined with OR, so a failure in the first class still
// gives a nonzero exit code when the second passes.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        ScaffoldTest t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        OverlayTest t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_scaffold.moc"
