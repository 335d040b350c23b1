// The forced-update page and the optional-update dialog, reached the way the application
// reaches them: an update check against the test back office's "ping".
#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "features/update/update_check.h"
#include "features/update/update_offer_dialog.h"
#include "features/update/update_page.h"
#include "tests/support/app/notice_pages.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/page_test.h"
#include "tests/support/ui/stub_navigator.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/layout/notice_column.h"
#include "ui/kit/motion/stagger_effect.h"
#include "ui/kit/overlays/app_dialog.h"
#include "ui/kit/paint/text_line.h"
#include "ui/kit/views/app_logo.h"

#include <QAbstractButton>
#include <QPointer>

using page_test::click;

// Opens the real update page and offer dialog through a navigator, reads their texts, clicks their
// buttons and follows the effects into the launcher, the stored skipped version and the route
// list. The main path is setWindows() to shape the ping, UpdateCheck::check() to act on it, then a
// look at the current page. The fixture is set up and torn down around every case and data row, so
// skipped versions and open pages don't carry over. The entrance and gallery cases bypass the ping
// and open their views directly.
class TstUpdatePages : public QObject {
    Q_OBJECT

    NoticePageFixture f_;
    // These are references into f_, which must be declared before them. The two below refer to the
    // smart pointers themselves, so they still hold when setUp() puts new objects in.
    BackofficeFixture& bo_ = f_.bo;
    std::unique_ptr<LauncherRegistry>& launcher_ = f_.launcher;
    std::unique_ptr<Navigator>& root_ = f_.root;

    void setWindows(const Json& windows) { bo_.shop().data()["updates"]["windows"] = windows; }

    // The dialog is a page of the navigator, wrapped in a frame. The result is null when the top
    // page is no dialog frame and also when the frame holds some other content, since qobject_cast
    // passes null on.
    UpdateOfferDialog* shownDialog() const
    {
        auto* frame = qobject_cast<DialogFrame*>(root_->currentPage());
        return frame ? qobject_cast<UpdateOfferDialog*>(frame->content()) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void forcedUpdateBlocksTheApplication_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("download address") << "https://dl.tolvaren.test/setup.exe";
        // Without an address the button must still lead somewhere, so this row expects a support
        // chat.
        QTest::newRow("no address: support") << "";
    }
    void forcedUpdateBlocksTheApplication()
    {
        QFETCH(QString, url);
        setWindows({{"min", "3.0.0"}, {"latest", "3.0.1"}, {"url", url.toStdString()}});
        // Puts a second page on the stack, so the check has something to clear away.
        root_->push(QStringLiteral("/customers"));
        UpdateCheck check;
        QVERIFY(runTask(check.check()).finished);

        // check() has finished by now, and with it the change of route, so no polling is needed.
        QCOMPARE(currentName(root_.get()), QStringLiteral("/update"));
        // Whatever was open is gone: the page is the only route.
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/update")});
        auto* page = qobject_cast<UpdatePage*>(root_->currentPage());
        QVERIFY(page);
        QCOMPARE(page->titleLine()->text(), QStringLiteral("Update required"));
        QCOMPARE(page->textLine()->text(),
                 QStringLiteral(
                     "A new version of Tolvaren is available with important fixes. Please update to keep working."));
        // The target shown is the minimum, 3.0.0, and not the latest version, 3.0.1.
        QCOMPARE(page->versionLine()->text(), QStringLiteral("v2.1.2 → v3.0.0"));
        QCOMPARE(page->button()->label(), QStringLiteral("Update now"));
        QCOMPARE(page->frame()->logo()->markSize(), 72);

        // Neither the back request nor a later check moves it.
        QVERIFY(root_->handleBack());
        QCOMPARE(root_->currentPage(), page);
        // The count is taken relative to this moment because the first check has already sent a
        // ping.
        const qsizetype pings = bo_.log().count(QStringLiteral("ping"));
        QVERIFY(runTask(check.check()).finished);
        QCOMPARE(bo_.log().count(QStringLiteral("ping")), pings);

        QVERIFY(page->button()->isInteractive());
        click(page->button());
        // The click starts the opening without waiting for it, so the recorded calls are polled
        // before the first one is read.
        QTRY_VERIFY(!launcher_->launcher.calls.isEmpty());
        const QString opened = launcher_->launcher.urls().first();
        if (!url.isEmpty())
            QCOMPARE(opened, url);
        else
            QVERIFY2(opened.startsWith(QLatin1String("https://web.whatsapp.com/send?phone=")), qPrintable(opened));
        // Opening the address doesn't release the page: the old version is still running and stays
        // blocked.
        QCOMPARE(currentName(root_.get()), QStringLiteral("/update"));
    }

    void optionalUpdateIsOfferedOnce_data()
    {
        QTest::addColumn<QString>("answer"); // later, now, dismiss
        // The version expected in storage afterwards. Only "later" stores one, as closing the
        // dialog with the back request isn't a refusal of that version.
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<QString>("opened");
        QTest::newRow("later") << "later"
                               << "2.2.0"
                               << "";
        QTest::newRow("update now") << "now"
                                    << ""
                                    << "https://dl.tolvaren.test/2.2.0.exe";
        QTest::newRow("dismissed") << "dismiss"
                                   << ""
                                   << "";
    }
    void optionalUpdateIsOfferedOnce()
    {
        QFETCH(QString, answer);
        QFETCH(QString, skipped);
        QFETCH(QString, opened);
        // The minimum of 2.0.0 is below 2.1.2 and the latest version above it, which makes this an
        // offer and not a forced update.
        setWindows({{"min", "2.0.0"}, {"latest", "2.2.0"}, {"url", "https://dl.tolvaren.test/2.2.0.exe"}});
        UpdateCheck check;
        check.setOfferPresenter(&UpdateOfferDialog::present);
        QVERIFY(runTask(check.check()).finished);

        // Not forced: the application stays where it was, with the dialog above it.
        QCOMPARE(root_->routeNames().size(), 2);
        QCOMPARE(root_->routeNames().first(), QStringLiteral("/app"));
        UpdateOfferDialog* dialog = shownDialog();
        QVERIFY(dialog);
        // Turns null when the dialog is deleted, so the wait below can watch for that without
        // touching a dangling pointer.
        const QPointer<UpdateOfferDialog> alive(dialog);
        // The texts are found by their position among the children, title first, so a new text
        // line placed before them would shift these indexes.
        QCOMPARE(dialog->findChildren<TextLine*>().at(0)->text(), QStringLiteral("Update available"));
        QCOMPARE(dialog->findChildren<TextLine*>().at(1)->text(),
                 QStringLiteral("Version 2.2.0 is out with improvements and fixes. We recommend updating."));
        QCOMPARE(dialog->laterButton()->text(), QStringLiteral("Later"));
        QCOMPARE(dialog->nowButton()->label(), QStringLiteral("Update now"));

        if (answer == QLatin1String("later"))
            click(dialog->laterButton());
        else if (answer == QLatin1String("now"))
            click(dialog->nowButton());
        else
            QVERIFY(root_->handleBack());
        // From here on "dialog" may point to a deleted object and must not be used.
        QTRY_VERIFY(!alive);
        // An empty list joins to an empty string, so one comparison covers the rows that open
        // nothing, and a second opened address would make it fail.
        QTRY_COMPARE(launcher_->launcher.urls().join(u' '), opened);
        QCOMPARE(AppStorage::updateSkipped().value_or(QString()), skipped);
        QCOMPARE(root_->routeNames(), QStringList{QStringLiteral("/app")});

        // One dialog per run, whatever the answer was.
        QVERIFY(runTask(check.check()).finished);
        // After "now" and "dismiss" nothing is stored and 2.2.0 is still newer, so it is the check
        // object that remembers having made its offer.
        QVERIFY(!shownDialog());
    }

    void declinedVersionIsNotOfferedAgain()
    {
        // Written straight to storage, as if "Later" had been chosen in an earlier run.
        AppStorage::setUpdateSkipped(QStringLiteral("2.2.0"));
        setWindows({{"latest", "2.2.0"}, {"url", "https://dl.tolvaren.test/2.2.0.exe"}});
        UpdateCheck first;
        first.setOfferPresenter(&UpdateOfferDialog::present);
        QVERIFY(runTask(first.check()).finished);
        QVERIFY(!shownDialog());

        setWindows({{"latest", "2.3.0"}, {"url", "https://dl.tolvaren.test/2.3.0.exe"}});
        // A new object stands for a new run, so nothing that the first one remembers can affect
        // the result.
        UpdateCheck later;
        later.setOfferPresenter(&UpdateOfferDialog::present);
        QVERIFY(runTask(later.check()).finished);
        QVERIFY(shownDialog());
        // The skipped version blocks just its own number: 2.3.0 differs from the stored 2.2.0 and
        // is offered.
        QCOMPARE(shownDialog()->offer().latest, QStringLiteral("2.3.0"));
    }

    void entrancePlaysOnceWithMotion()
    {
        // Motion has to be on before the page is created, or there would be no entrance to
        // observe.
        Motion::setReduceMotionProvider([] { return false; });
        root_->offAll(QStringLiteral("/update"), Json{{"min", "3"}});
        auto* page = qobject_cast<UpdatePage*>(root_->currentPage());
        QVERIFY(page);
        // The entrance object exists only while the animation runs, so its length is read at once,
        // before it disappears.
        QTRY_VERIFY(page->frame()->entrance());
        const int total = page->frame()->entrance()->totalMs();
        // The logo, then four items 80 ms apart, each 400 ms long.
        QCOMPARE(total, 4 * NoticeColumn::kStepMs + NoticeColumn::kItemMs);
        // The limit adds two seconds to the planned length, so a slow machine doesn't fail the
        // case.
        QTRY_VERIFY_WITH_TIMEOUT(!page->frame()->entrance(), total + 2000);
        // Done: the column is painted directly again.
        QTRY_VERIFY(!page->frame()->column()->graphicsEffect());
        // The provider is global and would outlast this case, so motion is reduced again for those
        // that follow.
        Motion::setReduceMotionProvider([] { return true; });
    }

    void gallery()
    {
        page_test::renderGallery(
            QStringLiteral("update"),
            [] {
                auto nav = page_test::makeRoot(QStringLiteral("/app"), page_test::noticePages());
                // The arguments are given by hand, so the picture doesn't depend on a check or on
                // the back office.
                nav->offAll(QStringLiteral("/update"),
                            Json{{"min", "2.3.0"}, {"url", "https://dl.tolvaren.test/x.exe"}});
                return nav;
            },
            80);
        page_test::renderGallery(
            QStringLiteral("update_offer"),
            [] {
                auto nav = page_test::makeRoot(QStringLiteral("/app"), page_test::noticePages());
                // present() isn't handed a navigator, so the root has to exist before this call
                // and stay alive, which returning it to the renderer ensures.
                UpdateOfferDialog::present(
                    UpdateOffer{QStringLiteral("2.2.0"), QStringLiteral("https://dl.tolvaren.test/x.exe")});
                return nav;
            },
            80);
    }
};

QTEST_MAIN(TstUpdatePages)
#include "tst_update_pages.moc"
