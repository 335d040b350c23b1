/*
 * Checks how toasts replace one another, leave, word their errors and sit in the window, on a real
 * root navigator. That navigator is built afresh before each test and torn down after it, except
 * for the one test that needs none. Motion is off at the start of a test, and those about
 * entrances and exits turn it on themselves. The toast on show is reached through the static
 * Toast::current(), so cleanup has to hide it before the navigator goes.
 */
#include "tests/support/ui/kit_a_fixture.h"

#include "core/api/api_exception.h"
#include "ui/kit/feedback/toast.h"
#include "ui/nav/navigator.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>
#include <stdexcept>

// Qt Test runs the test slots in the order they are declared, so the test without a navigator must
// stay first.
class ToastTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { kitSetUp(); }

    // Runs before any navigator exists.
    void withoutNavigatorOnlyLogs()
    {
        QVERIFY(!Navigator::root());
        // Must come before the call: it registers the exact text and level to expect, and the test
        // fails if that message is not logged.
        QTest::ignoreMessage(QtDebugMsg, "[TOAST] Saved");
        Toast::success(QStringLiteral("Saved"));
        QVERIFY(!Toast::current());
    }

    void init()
    {
        setMotion(false);
        // init runs before this test too, so it has to stop here or a root navigator would exist.
        if (QByteArray(QTest::currentTestFunction()) == "withoutNavigatorOnlyLogs")
            return;
        // Any route name gives the same plain page, and with no transition there is no page
        // animation to disturb the timings.
        nav_ = std::make_unique<Navigator>([](const RouteSettings&) {
            PageRoute r;
            r.page = new QLabel(QStringLiteral("page"));
            r.transition = RouteTransition::None;
            return r;
        });
        nav_->makeRoot();
        nav_->start(QStringLiteral("/"));
        nav_->resize(800, 600);
        nav_->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav_.get()));
    }

    void cleanup()
    {
        Toast::hide();
        nav_.reset();
        // Deferred deletes normally wait for the event loop. Flushing them here, for all objects,
        // keeps widgets of one test from lingering into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void secondReplacesFirstAtOnce()
    {
        Toast::info(QStringLiteral("A"));
        // A QPointer turns null when its widget is destroyed, which lets the test tell a hidden
        // toast from a deleted one.
        QPointer<ToastView> a = Toast::current();
        QVERIFY(a);
        // Uses up 300 ms of A's time. If B took over A's clock, it would have at most kShowMs −
        // 300 left and fail the check for more than kShowMs − 150.
        QTest::qWait(300);
        setMotion(true); // B's arrival must not wait for A's exit
        Toast::error(QStringLiteral("B"));
        QPointer<ToastView> b = Toast::current();
        QVERIFY(b && b != a);
        QVERIFY(!a || !a->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!a);
        QCOMPARE(b->text(), QStringLiteral("B"));
        // B has its own full time.
        QVERIFY2(Toast::remainingMs() > Toast::kShowMs - 150, qPrintable(QString::number(Toast::remainingMs())));
    }

    void toastShownDuringExitSurvives()
    {
        setMotion(true);
        Toast::info(QStringLiteral("A"));
        // Waits for the entrance to finish, so that the exit starts from a toast fully in place.
        QTRY_COMPARE_WITH_TIMEOUT(Toast::current()->value(), 1.0, 1000);
        QPointer<ToastView> a = Toast::current();
        Toast::hide();
        QVERIFY(a->isLeaving());
        QTest::qWait(60);
        Toast::success(QStringLiteral("B"));
        QPointer<ToastView> b = Toast::current();
        QVERIFY(b && b != a);
        // Outlasts the whole of A's exit: whatever runs when that exit ends must not clear or hide
        // B.
        QTest::qWait(ToastView::kReverseMs + 150);
        QCOMPARE(Toast::current(), b.data());
        QVERIFY(b->isVisible());
        QVERIFY(!b->isLeaving());
    }

    void tapDuringEntranceLeavesFromThere()
    {
        setMotion(true);
        Toast::info(QStringLiteral("A"));
        QPointer<ToastView> a = Toast::current();
        QTest::qWait(90);
        const qreal reached = a->value();
        // Confirms that the 90 ms wait really landed in mid-entrance; otherwise the next checks
        // would prove nothing.
        QVERIFY(reached > 0.0 && reached < 1.0);
        QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
        QVERIFY(a->isLeaving());
        // The exit starts from the value reached, without a jump to 1. The 0.05 allows for a small
        // advance between the reading and the click.
        QVERIFY(a->value() <= reached + 0.05);
        QTRY_VERIFY_WITH_TIMEOUT(!Toast::current(), 1000);
    }

    void untouchedToastLeavesAfterItsTime()
    {
        // Only a lower bound on the time: a loaded machine can delay the exit, never hasten it.
        QElapsedTimer shown;
        // Started before the toast is shown, so the measured time cannot come out shorter than the
        // toast's own.
        shown.start();
        Toast::info(QStringLiteral("A"));
        QVERIFY(Toast::current());
        QTRY_VERIFY_WITH_TIMEOUT(!Toast::current(), Toast::kShowMs + 3000);
        QVERIFY(shown.elapsed() >= Toast::kShowMs);
    }

    void texts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // The number picks the call made in texts(): a code with no text gets the generic message,
        // and a standard exception shows its what().
        QTest::newRow("api code without text") << 0 << "Something went wrong, please try again";
        QTest::newRow("api code with text") << 1 << "No connection";
        QTest::newRow("plain text") << 2 << "Printer is off";
        QTest::newRow("other error") << 3 << "disk full";
    }

    void texts()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        switch (kind) {
        case 0:
            Toast::error(ApiException(QStringLiteral("no_such_code_here")));
            break;
        case 1:
            Toast::error(ApiException(ApiException::kNoConnection));
            break;
        case 2:
            Toast::error(QStringLiteral("Printer is off"));
            break;
        default: {
            const std::runtime_error e("disk full");
            Toast::error(e);
        }
        }
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), expected);
        QCOMPARE(Toast::current()->color(), AppColors::danger);
        QCOMPARE(Toast::current()->icon(), Toast::kErrorIcon);
    }

    void placement_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("width");
        // At 400 the card leaves 16 pixels on each side; at 1200 it stays 520 wide, which puts x
        // at 340.
        QTest::newRow("narrow") << 400 << 368;
        QTest::newRow("wide") << 1200 << 520;
    }

    void placement()
    {
        QFETCH(int, window);
        QFETCH(int, width);
        nav_->resize(window, 600);
        Toast::info(QStringLiteral("A message long enough to wrap on a narrow window, and then some more words."));
        ToastView* v = Toast::current();
        QCOMPARE(v->width(), width);
        QCOMPARE(v->x(), (window - width) / 2);
        QCOMPARE(v->y(), ToastView::kTop);
        // Above everything that was open when it came.
        QCOMPARE(nav_->children().last(), v);
    }

    void rightToLeftMirrorsTheCard()
    {
        nav_->setLayoutDirection(Qt::RightToLeft);
        Toast::success(QStringLiteral("ok"));
        ToastView* v = Toast::current();
        QCOMPARE(v->x(), (800 - 520) / 2);
        const QImage img = v->grab().toImage();
        const QColor card = AppColors::card.color();
        const int y = v->height() / 2;
        // Allows each channel to differ by less than 6, so slight blending still counts as bare
        // card.
        auto isCard = [&](int x) {
            const QColor c = img.pixelColor(x, y);
            return std::abs(c.red() - card.red()) < 6 && std::abs(c.green() - card.green()) < 6
                   && std::abs(c.blue() - card.blue()) < 6;
        };
        // The tinted icon box is at the right edge; the left edge is bare card.
        QVERIFY(!isCard(v->width() - 14 - 4));
        QVERIFY(isCard(14 + 4));
    }

private:
    // Null during the first test, and reset in cleanup after the others.
    std::unique_ptr<Navigator> nav_;
};

QTEST_MAIN(ToastTest)
#include "tst_toast.moc"
