// The scan page offscreen on a root navigator: a code typed with blanks comes back trimmed to
// whoever asked through scanCode(), only once; Enter on blanks hands nothing on; the field
// empties and keeps the focus; the scanner icon pulses only while motion is on; the spinner stands in for the submit button while a lookup runs;
// and the pictures for the gallery.
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "features/scan/scan.h"
#include "features/scan/scan_page.h"
#include "features/scan/scan_routes.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/kit/buttons/circle_btn.h"
#include "ui/kit/feedback/busy_spinner.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"
#include "ui/theme/motion.h"

#include <QLineEdit>
#include <QtTest/QtTest>

// Real key presses and submits go to a ScanPage shown by a navigator, and the tests check its
// field, icon, button and spinner along with the answer that scanCode() gives its caller. The page
// is opened either through scanCode(), which puts it in pick mode, or by pushing /scan without
// arguments, which means lookup. Opening is asynchronous, so each test waits until the scan page
// is the current one before touching it. Motion is off by default and switched on only by the test
// that needs it.
class TstScanPage : public QObject {
    Q_OBJECT

    SignedInFixture f_;

    // The cast yields null if the field's editor is ever something other than a QLineEdit.
    static QLineEdit* editor(ScanPage* page) { return qobject_cast<QLineEdit*>(page->field()->editor()); }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // The language is global state, so it is set before every test and the pictures don't
        // depend on what ran earlier.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }
    void cleanup()
    {
        // The server has to finish its outstanding work before the fixture is taken down.
        QVERIFY(f_.bo().settleWithTick());
        f_.tearDown();
    }

    void pickModeGivesTheTrimmedCodeOnce()
    {
        auto root = page_test::makeRoot(QStringLiteral("/app"), ScanRoutes::routes(), nullptr, QSize(900, 700));
        // The outer optional tells whether scanCode() has answered at all, the inner one is its
        // answer, which may itself be empty.
        std::optional<std::optional<QString>> got;
        int answers = 0;
        // The pointers are passed as parameters and not captured: parameters are copied into the
        // coroutine's frame, while captures would die with the temporary lambda at the first
        // co_await.
        detached([](auto* got, int* answers) -> QCoro::Task<> {
            *got = co_await scanCode();
            ++*answers;
        }(&got, &answers));
        ScanPage* page = nullptr;
        // The cast gives null while another page is current, so the retry ends only once the scan
        // page is up.
        QTRY_VERIFY((page = qobject_cast<ScanPage*>(root->currentPage())));
        QVERIFY(page->controller()->pick());
        QTRY_VERIFY(editor(page)->hasFocus());
        QTest::keyClicks(editor(page), QStringLiteral("   "));
        QTest::keyClick(editor(page), Qt::Key_Return);
        // Enter on blanks must leave the controller unfinished, or the real code below would be
        // ignored.
        QVERIFY(!page->controller()->done());
        QTest::keyClicks(editor(page), QStringLiteral("  8690001  "));
        QTest::keyClick(editor(page), Qt::Key_Return);
        // Checked straight after Enter, without waiting: a scanner that types the next code at
        // once must find the field empty and focused.
        QCOMPARE(editor(page)->text(), QString());
        QVERIFY(editor(page)->hasFocus());
        // The second code arrives before the caller has been seen to receive the first. It must
        // neither replace that answer nor produce another.
        QTest::keyClicks(editor(page), QStringLiteral("8690002"));
        QTest::keyClick(editor(page), Qt::Key_Return);
        QTRY_VERIFY(got.has_value());
        QCOMPARE(*got, std::optional<QString>(QStringLiteral("8690001")));
        QCOMPARE(answers, 1);
    }

    void theIconPulsesOnlyWhileMotionIsOn()
    {
        // With nothing asking for reduced motion the pulse can run. The provider is global, so
        // setUpLook(false) at the end puts the still look back for later tests.
        Motion::setReduceMotionProvider([] { return false; });
        auto root = page_test::makeRoot(QStringLiteral("/app"), ScanRoutes::routes(), nullptr, QSize(900, 700));
        detached([]() -> QCoro::Task<> { co_await scanCode(); }());
        ScanPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<ScanPage*>(root->currentPage())));
        QVERIFY(Motion::on());
        QVERIFY(page->pulsing());
        // The user's switch, flipped while the page is open, stops and starts it.
        Motion::toggle();
        // The change must reach the open page at once, since no event loop runs between the toggle
        // and this check. Two toggles bring the switch back to where it began.
        QVERIFY(!page->pulsing());
        Motion::toggle();
        QVERIFY(page->pulsing());
        page_test::setUpLook(false);
        QVERIFY(!Motion::on());
    }

    void theSpinnerStandsInWhileALookupRuns()
    {
        // The answer is held back by 300 ms so that the busy state lasts long enough to be seen.
        f_.bo().server().delay(QStringLiteral("repairs_lookup_track"), 300, 1);
        auto root = page_test::makeRoot(QStringLiteral("/app"), ScanRoutes::routes(), nullptr, QSize(900, 700));
        detached(root->push(QStringLiteral("/scan")));
        ScanPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<ScanPage*>(root->currentPage())));
        QVERIFY(!page->controller()->pick());
        QVERIFY(page->submitButton()->isVisible());
        QTest::keyClicks(editor(page), QStringLiteral("NOPE"));
        page->submit();
        // submit() returns while the lookup is still waiting for its answer, so both widgets must
        // have swapped by now.
        QVERIFY(page->spinner()->isVisible());
        QVERIFY(!page->submitButton()->isVisible());
        QTRY_VERIFY(!page->controller()->busy.get());
        // An unknown code leaves the page open, which is why the button can still be checked after
        // the lookup.
        QVERIFY(page->submitButton()->isVisible());
        QVERIFY(f_.bo().settle());
    }

    void pictures()
    {
        // One gallery for each mode, named scan_pick and scan_lookup.
        for (const char* mode : {"pick", "lookup"}) {
            page_test::renderGallery(
                QStringLiteral("scan_%1").arg(QLatin1String(mode)),
                [mode]() -> std::unique_ptr<Navigator> {
                    auto root =
                        page_test::makeRoot(QStringLiteral("/app"), ScanRoutes::routes(), nullptr, QSize(900, 640));
                    // Building a QByteArray compares the text; comparing the two char pointers
                    // would compare addresses.
                    detached(root->push(QStringLiteral("/scan"),
                                        QByteArray(mode) == "pick" ? Json{{"pick", true}} : Json(nullptr)));
                    // Waiting runs the event loop so that the push can complete. If the page
                    // doesn't appear within 5 s, a null root is returned in place of a picture of
                    // the wrong page.
                    if (!QTest::qWaitFor([&] { return qobject_cast<ScanPage*>(root->currentPage()); }, 5000))
                        return nullptr;
                    return root;
                },
                400);
        }
    }
};

// QTEST_MAIN supplies main() with the application object that the widgets need before any of them
// is created.
QTEST_MAIN(TstScanPage)
#include "tst_scan_page.moc"
