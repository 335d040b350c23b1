// The start-up: its order, what it leaves registered and wired, the error view when a step
// fails, the offline banner over a root page, and the focus of a text field on a press outside.
#include "tests/app/startup/started_app.h"

#include "app/root_view.h"
#include "app/views/build_error_view.h"
#include "core/api/api_client.h"
#include "core/format/fmt.h"
#include "core/net/net_status.h"
#include "core/net/trusted_roots.h"
#include "core/platform/app_entry.h"
#include "core/platform/plugin_registry.h"
#include "core/push/push_service.h"
#include "core/session/session_service.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/detached.h"
#include "core/utils/error_log.h"
#include "features/common/coming_soon_page.h"
#include "features/splash/splash_page.h"
#include "features/update/update_check.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"
#include "ui/kit/feedback/offline_banner.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// What the process has after each step: later steps build on what earlier ones left.
struct Snapshot {
    // Name of the step that had just finished when this was taken. The other fields describe the
    // process at that moment.
    QString step;
    // Turns true once the theme service has read the dark mode that the test stored beforehand.
    bool dark = false;
    bool net = false;
    bool session = false;
    // Tells a session that merely exists from one that found the stored profile, which is possible
    // only after the store was opened.
    bool sessionHasProfile = false;
    bool push = false;
    bool update = false;
    bool root = false;
};

// A file that cannot be opened gives empty bytes, so a missing log shows up as a count of 0 in the
// caller's comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes a pointer to one of the flags and finds the first step after which it was set. With the
// values false, false, true the answer is 2, and a flag that was never set gives -1.
int indexOf(const QList<Snapshot>& snaps, bool Snapshot::*field)
{
    for (int i = 0; i < snaps.size(); ++i) {
        if (snaps[i].*field)
            return i;
    }
    return -1;
}

} // namespace

// Each test starts the real application inside this process, so the services it registers outlive
// the test unless they are cleared. Tests that use StartedApp leave that to its destructor, while
// those that call AppStart or the entry routine themselves clear Scoped and Locator at their end.
// Every test gets a fresh store and begins without an error log.
class TstAppStart : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // Made anew in init() and dropped in cleanup(), so a token or profile stored by one test does
    // not sign in the next.
    std::unique_ptr<TempStore> store_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(tmp_.isValid());
        // On Unix, Qt takes its temporary path from TMPDIR. Setting it before anything is started
        // sends such files to a directory that is removed together with tmp_.
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        // Nothing answers: the landing falls back at once and the tests stay off the network.
        ApiClient::I().setApiBase(QStringLiteral("http://127.0.0.1:9"));
    }

    void init() { store_ = std::make_unique<TempStore>(); }

    // The log is removed after each test because one of them counts how often an error was
    // written, and older entries would raise that count.
    void cleanup()
    {
        store_.reset();
        QFile::remove(ErrorLog::path());
    }

    void startsInOrderAndEndsAtTheSplash()
    {
        // A stored dark mode and profile show whether the theme and the session read the store.
        AppStorage::setThemeMode(QStringLiteral("dark"));
        // The user shows that the session read the profile, and the currency is what Fmt::money()
        // is checked against near the end.
        AppStorage::setProfile(Json{{"user", {{"id", 3}}}, {"store", {{"currency", "EUR"}}}});
        TempStore::restart();

        QWidget view;
        QList<Snapshot> snaps;
        QList<AppStart::Step> steps = AppStart::steps(&view);
        for (AppStart::Step& step : steps) {
            // The old function is copied into the new one before it is replaced, so the wrapper
            // calls the real step and not itself. If a step throws, no snapshot is taken for it,
            // and the size check below would notice.
            step.run = [&snaps, name = step.name, run = step.run] {
                run();
                Snapshot s;
                s.step = name;
                s.dark = ThemeService::isDark();
                s.net = NetStatus::I() != nullptr;
                s.session = SessionService::I() != nullptr;
                // The session is tested first, because I() is still null in the early steps.
                s.sessionHasProfile = s.session && SessionService::I()->profile.get().contains("user");
                s.push = PushService::I() != nullptr;
                s.update = UpdateCheck::I() != nullptr;
                s.root = Navigator::root() != nullptr;
                snaps << s;
            };
        }
        QVERIFY(AppStart::run(&view, steps));
        // One snapshot for each step: none was skipped and none ran twice.
        QCOMPARE(snaps.size(), steps.size());

        const int dark = indexOf(snaps, &Snapshot::dark);
        const int net = indexOf(snaps, &Snapshot::net);
        const int session = indexOf(snaps, &Snapshot::session);
        const int push = indexOf(snaps, &Snapshot::push);
        const int update = indexOf(snaps, &Snapshot::update);
        const int root = indexOf(snaps, &Snapshot::root);
        // Only the first index is compared with 0. The strict order covers the rest, since a flag
        // that was never set gives -1 and cannot be greater than the one before it.
        QVERIFY(dark >= 0 && dark < net);
        QVERIFY(net < session);
        QVERIFY(session < push);
        QVERIFY(push < update);
        QVERIFY(update < root);
        // The root view has to be the last step, because the first page may use any service made
        // earlier.
        QCOMPARE(root, int(snaps.size()) - 1);
        QVERIFY2(snaps[session].sessionHasProfile, "the session started before the store was open");
        QCOMPARE(snaps[root].step, QStringLiteral("root view"));

        // The extra roots are trusted by every TLS connection made from here on.
        QVERIFY(QSslConfiguration::defaultConfiguration().caCertificates().size() >= TrustedRoots::embedded().size());
        QVERIFY(Locator::isRegistered<UpdateCheck>());
        QVERIFY(!Locator::remove<UpdateCheck>()); // permanent
        QVERIFY(ApiClient::I().onMaintenance);
        // An amount without a currency is written in the store's.
        QVERIFY2(Fmt::money(12).contains(QStringLiteral("€")), qPrintable(Fmt::money(12)));

        auto* rootView = view.findChild<RootView*>();
        QVERIFY(rootView);
        QCOMPARE(StartedApp::current(), QStringLiteral("/splash"));
        QVERIFY(qobject_cast<SplashPage*>(Navigator::root()->currentPage()));
        Scoped::clear();
        Locator::reset();
    }

    void theEntryRoutineIgnoresItsArguments()
    {
        QWidget view;
        PluginRegistry registry;
        EngineContext context{&view, &registry};
        // Both arguments look like routes to open. The start must still end at the splash, as it
        // does without them.
        const char* argv[] = {"--route=/app", "/login", nullptr};
        tolvaren_app_entry(&context, 2, argv);
        QCOMPARE(PluginRegistry::instance(), &registry);
        QVERIFY(view.findChild<RootView*>());
        QCOMPARE(StartedApp::current(), QStringLiteral("/splash"));
        // The registry is a local variable, so the global pointer to it must be cleared before
        // this function returns.
        PluginRegistry::setInstance(nullptr);
        Scoped::clear();
        Locator::reset();
    }

    void aStoreThatCannotOpenShowsTheReason()
    {
        // Installed before the start, so that the failing step is written to the log read at the
        // end.
        ErrorLog::install();
        QWidget view;
        QList<AppStart::Step> steps = AppStart::steps(&view);
        bool replaced = false;
        for (AppStart::Step& step : steps) {
            if (step.name == QLatin1String("store")) {
                // Replaces the real step with one that throws, so the failure does not depend on
                // file rights of the machine.
                step.run = [] { throw std::runtime_error("the Documents folder cannot be read"); };
                replaced = true;
            }
        }
        // If the step were renamed, nothing would be replaced. This check says so directly, before
        // the start runs with its normal steps.
        QVERIFY(replaced);
        // The exception does not leave run(): it comes back as false, with the error view placed
        // in the window.
        QVERIFY(!AppStart::run(&view, steps));

        auto* shown = view.findChild<BuildErrorView*>();
        QVERIFY(shown);
        QVERIFY(shown->text().startsWith(QStringLiteral("Tolvaren error:\n")));
        QVERIFY(shown->text().contains(QStringLiteral("the Documents folder cannot be read")));
        // The start stopped at the store: nothing after it exists.
        QVERIFY(!SessionService::I());
        QVERIFY(!Navigator::root());
        QVERIFY(!view.findChild<RootView*>());
        const QByteArray log = readAll(ErrorLog::path());
        // Exactly one entry: the error is neither lost nor logged a second time on its way to the
        // view.
        QCOMPARE(log.count("the Documents folder cannot be read"), 1);
        Locator::reset();
    }

    void anErrorWithoutAStackShowsNothingAfterIt()
    {
        BuildErrorView v(QStringLiteral("boom"), QString());
        // The message is followed by a blank line and then the stack. With an empty stack the text
        // simply ends after the two line breaks.
        QCOMPARE(v.text(), QStringLiteral("Tolvaren error:\nboom\n\n"));
        QCOMPARE(v.layoutDirection(), Qt::LeftToRight);
        // guard() turns an exception from a page's builder into an error view. That view has no
        // parent here, so the test deletes it.
        QWidget* built = BuildErrorView::guard([]() -> QWidget* { throw std::logic_error("no page"); });
        auto* view = qobject_cast<BuildErrorView*>(built);
        QVERIFY(view);
        QVERIFY(view->text().contains(QStringLiteral("no page")));
        delete built;
    }

    void theOfflineBannerLiesOverARootPage()
    {
        StartedApp app;
        auto* rootView = app.view()->findChild<RootView*>();
        QVERIFY(rootView);
        // A root page the table does not know (its placeholder), so nothing on it talks to the service.
        detached(StartedApp::root()->offAll(QStringLiteral("/not-a-page")));
        QVERIFY(StartedApp::waitFor(QStringLiteral("/not-a-page")));
        app.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.view()));

        OfflineBanner* banner = rootView->banner();
        QVERIFY(banner->isBound());
        // The start's own ping found nothing listening; begin from a reachable service.
        NetStatus::I()->setRestoredMs(10);
        NetStatus::I()->apiReached();
        // Waits for a hidden banner first. Otherwise the check after apiUnreachable() could pass
        // on a banner left over from the start.
        QTRY_VERIFY(!banner->showing());
        NetStatus::I()->apiUnreachable();
        QTRY_VERIFY(banner->showing());
        QVERIFY(banner->offline());
        // Polls until the pill has reached its resting place, which comes later than showing()
        // when it slides in.
        QTRY_COMPARE(banner->pillTop(), qreal(OfflineBanner::kShownTop));
        // Above the navigator and its page, across the whole width.
        const QObjectList children = rootView->children();
        // Sibling widgets are painted in the order of the child list, so a later index means the
        // banner lies on top.
        QVERIFY(children.indexOf(banner) > children.indexOf(rootView->navigator()));
        QCOMPARE(banner->width(), rootView->width());
        QVERIFY(banner->isVisible());
        QVERIFY(qobject_cast<ComingSoonPage*>(StartedApp::root()->currentPage()));
        NetStatus::I()->apiReached();
        QTRY_VERIFY(!banner->offline());
    }

    void aPressOutsideTheFieldTakesItsFocus()
    {
        StartedApp app;
        app.view()->show();
        // hasFocus() is true only in the active window, so waiting until the window is merely
        // exposed would not be enough.
        QVERIFY(QTest::qWaitForWindowActive(app.view()));
        auto* content = new QWidget;
        content->setFixedSize(400, 300);
        auto* layout = new QVBoxLayout(content);
        auto* field = new QLineEdit(content);
        auto* empty = new QLabel(QStringLiteral("nothing to click"), content);
        layout->addWidget(field);
        layout->addWidget(empty);
        detached(StartedApp::root()->showOverlay(content, OverlayOptions{}));
        QTRY_VERIFY(field->isVisible());

        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // A press inside the field must not take its focus. This guards against a handler that
        // clears the focus on any press.
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->hasFocus());
        // A label does not accept focus by clicking, so Qt alone would leave it in the field. That
        // it goes away comes from the application's own handling of the press.
        QTest::mouseClick(empty, Qt::LeftButton);
        QTRY_VERIFY(!field->hasFocus());
        // The press went through to what lay under it.
        QVERIFY(empty->isVisible());
    }

    void signOutAndThemeFlipLandAgain()
    {
        // Token and profile are stored before the start, so the application comes up with a
        // signed-in user.
        AppStorage::setToken(QStringLiteral("t"));
        AppStorage::setProfile(Json{{"user", {{"id", 1}}}});
        StartedApp app;
        detached(StartedApp::root()->offAll(QStringLiteral("/app")));
        QVERIFY(StartedApp::waitFor(QStringLiteral("/app")));

        const bool wasDark = ThemeService::isDark();
        // Picks the opposite of the current look, so the change is a real flip whatever the
        // default is, and the interface restarts at the splash.
        ThemeService::I().setMode(wasDark ? QStringLiteral("light") : QStringLiteral("dark"));
        QVERIFY(StartedApp::waitFor(QStringLiteral("/splash")));

        detached(StartedApp::root()->offAll(QStringLiteral("/app")));
        QVERIFY(StartedApp::waitFor(QStringLiteral("/app")));
        // Runs the sign-out to its end before the landing is checked.
        runTask(SessionService::I()->logout(false));
        QVERIFY(StartedApp::waitFor(QStringLiteral("/login")));
        // The login page is alone on the stack, so back cannot lead into the pages of the user who
        // signed out.
        QCOMPARE(StartedApp::root()->routeNames(), QStringList{QStringLiteral("/login")});
    }
};

// Creates the application object that the windows and focus checks above depend on.
QTEST_MAIN(TstAppStart)
#include "tst_app_start.moc"
