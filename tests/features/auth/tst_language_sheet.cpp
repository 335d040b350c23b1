// The language pill and sheet and the theme sheet, on a real root navigator, against the test
// back office for what a signed-in language change tells the service.
#include "tests/features/auth/auth_test_support.h"

#include "core/api/api_client.h"
#include "core/push/push_service.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "features/auth/auth_layout.h"
#include "features/auth/login_page.h"
#include "features/common/language_sheet.h"
#include "features/common/theme_sheet.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "ui/kit/overlays/choice_row.h"
#include "ui/kit/paint/text_line.h"
#include "ui/theme/theme_service.h"

#include <QGuiApplication>
#include <QTest>

// Each test opens a sheet over the login page, waits until its rows are the current page of the
// navigator, clicks a row by its title and then looks at the effects: the app's language or theme,
// the stored setting and the requests logged by the back office. Sheets open and close
// asynchronously, so the steps are joined by waitUntil(). Language is shared by the whole process
// and is put back to English around each test.
class TstLanguageSheet : public QObject {
    Q_OBJECT

private:
    auth_test::Fixture f_;
    // Bound to a member of f_, so f_ has to stay declared before it.
    BackofficeFixture& bo_ = f_.bo;

    // Picks the row titled `title` of the sheet on top of `nav`.
    static bool choose(Navigator* nav, const QString& title)
    {
        // An open sheet is the navigator's current page, so the search for rows starts there.
        // Titles are compared as shown, which means in the language's own name for the language
        // sheet.
        QWidget* sheet = nav->currentPage();
        if (!sheet)
            return false;
        for (ChoiceRow* row : sheet->findChildren<ChoiceRow*>()) {
            if (row->title() == title) {
                page_test::click(row);
                return true;
            }
        }
        return false;
    }

    // Tells a sheet from an ordinary page by its choice rows. It turns false again once the sheet
    // has gone and the login page, which is expected to hold no such rows, is current.
    static bool sheetOpen(Navigator* nav)
    {
        return nav->currentPage() && !nav->currentPage()->findChildren<ChoiceRow*>().isEmpty();
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void cleanup()
    {
        f_.tearDown();
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void arabicTurnsRightToLeftAtOnceAndSurvivesARestart()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        auto* page = auth_test::pageOf<LoginPage>(nav.get());
        QCOMPARE(page->frame()->languagePill()->shownCode(), QStringLiteral("EN"));
        page_test::click(page->frame()->languagePill());
        QVERIFY(auth_test::waitUntil([&] { return sheetOpen(nav.get()); }));
        QVERIFY(choose(nav.get(), QStringLiteral("العربية")));
        // The change follows the click asynchronously; once the layout direction has turned, the
        // language and the pill are expected to have followed already.
        QVERIFY(auth_test::waitUntil([] { return QGuiApplication::layoutDirection() == Qt::RightToLeft; }));
        QCOMPARE(Translation::instance().language(), QStringLiteral("ar"));
        QCOMPARE(page->frame()->languagePill()->shownCode(), QStringLiteral("AR"));
        // Not signed in: the service hears nothing.
        QCOMPARE(bo_.log().size(), 0);

        // Reading the locale after the restart shows that it was written to the store and not only
        // held in memory.
        TempStore::restart();
        QCOMPARE(AppStorage::locale(), QStringLiteral("ar"));
    }

    void theCurrentLanguageOrADismissalSendsNothing()
    {
        // With a token and a push service in place, the silence checked below comes from the
        // unchanged language and not from being signed out.
        AppStorage::setToken(bo_.tokenFor());
        Locator::put(std::make_unique<PushService>());
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        detached(showLanguageSheet());
        QVERIFY(auth_test::waitUntil([&] { return sheetOpen(nav.get()); }));
        QVERIFY(choose(nav.get(), QStringLiteral("English")));
        QVERIFY(auth_test::waitUntil([&] { return !sheetOpen(nav.get()); }));
        // Zero requests proves something only once late ones have had their chance, so the closed
        // sheet and settle() come before the count.
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().size(), 0);
        QCOMPARE(Translation::instance().language(), QStringLiteral("en"));
    }

    void aSignedInChangeRefreshesTheProfileThenRegistersTheDevice()
    {
        AppStorage::setToken(bo_.tokenFor());
        PushService* push = Locator::put(std::make_unique<PushService>());
        QVERIFY(runTask(push->onSignedIn()).finished);
        // Drops whatever signing in has sent, so the single devices_register awaited below can
        // come only from the language change.
        bo_.log().clear();
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        detached(showLanguageSheet());
        QVERIFY(auth_test::waitUntil([&] { return sheetOpen(nav.get()); }));
        QVERIFY(choose(nav.get(), QStringLiteral("Türkçe")));
        // Registration is the last step of the change, so waiting for it means that auth_me must
        // already be in the log if the order is right.
        QVERIFY(auth_test::waitUntil([&] { return bo_.log().count(QStringLiteral("devices_register")) == 1; }));
        QStringList order;
        for (const HttpRequest& r : bo_.log().all()) {
            // Notification polls may run beside it.
            if (r.endpoint == QLatin1String("auth_me") || r.endpoint == QLatin1String("devices_register"))
                order.append(r.endpoint);
        }
        QCOMPARE(order, (QStringList{QStringLiteral("auth_me"), QStringLiteral("devices_register")}));
        QCOMPARE(AppStorage::locale(), QStringLiteral("tr"));
    }

    void aThemeChangeThatFlipsDarkRestarts()
    {
        int restarts = 0;
        ThemeService::I().setRestartHook([&restarts] { ++restarts; });
        ThemeService::I().setMode(QStringLiteral("light"));
        // Setting light mode may itself call the hook, depending on the mode before, so counting
        // starts again here.
        restarts = 0;
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        detached(showThemeSheet());
        QVERIFY(auth_test::waitUntil([&] { return sheetOpen(nav.get()); }));
        QVERIFY(choose(nav.get(), QStringLiteral("Dark")));
        QVERIFY(auth_test::waitUntil([&] { return restarts == 1; }));
        QCOMPARE(AppStorage::themeMode(), QStringLiteral("dark"));
        QVERIFY(ThemeService::isDark());
        // The mode goes back while the counting hook still takes the restart; only then is the
        // hook removed, since it refers to a local variable of this test.
        ThemeService::I().setMode(QStringLiteral("light"));
        ThemeService::I().setRestartHook({});
    }
};

QTEST_MAIN(TstLanguageSheet)
#include "tst_language_sheet.moc"
