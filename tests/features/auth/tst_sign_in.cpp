// Sign-in and password reset over real HTTP against the test back office, on real pages.
#include "tests/features/auth/auth_test_support.h"

#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "features/auth/auth_layout.h"
#include "features/auth/error_box.h"
#include "features/auth/forgot_controller.h"
#include "features/auth/forgot_page.h"
#include "features/auth/login_controller.h"
#include "features/auth/login_page.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/temp_store.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"
#include "ui/kit/views/app_logo.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// Drives the sign-in and password reset pages with key and mouse input, then checks what the test
// back office logged and what was stored. Most tests build a navigator at a route, fetch its page,
// type into the fields, press a button and wait for a route or message to appear before comparing.
// The fixture is set up and torn down around each test function and data row, and the pages belong
// to a navigator local to the test. Two tests check only layout, one only a name rule, and the
// last draws pictures.
class TstSignIn : public QObject {
    Q_OBJECT

private:
    // Must stay declared above bo_, which is bound to a member of it: members are initialised in
    // the order of declaration.
    auth_test::Fixture f_;
    BackofficeFixture& bo_ = f_.bo;

    // Replaces the field's text through key events, so the editor handles it as real typing.
    // Clearing comes first because the page may open with an e-mail already filled in. A failed
    // QVERIFY here leaves only this helper; the calling test goes on with the failure recorded.
    static void type(AppTextField* field, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(field->editor());
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init() { f_.setUp(); }

    // Qt Test calls this after a failed test too, so checks that return early still get their
    // teardown.
    void cleanup() { f_.tearDown(); }

    void signInTrimsTheEmailSendsThePasswordAsTypedAndLeavesOnlyTheShell()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        auto* page = auth_test::pageOf<LoginPage>(nav.get());
        QVERIFY(page);
        // A QPointer turns null when its object is destroyed, which lets the last check see that
        // the controller is gone without touching freed memory.
        const QPointer<LoginController> controller = page->controller();
        type(page->emailField(), QStringLiteral("  ") + bo_.email() + QStringLiteral("  "));
        type(page->passwordField(), bo_.password());
        page_test::click(page->signInButton());
        // Compares the whole route list, so a shell opened on top of the sign-in page would not
        // pass.
        QVERIFY(auth_test::waitUntil([&] { return nav->routeNames() == QStringList{QStringLiteral("/app")}; }));

        const HttpRequest sent = bo_.log().last(QStringLiteral("auth_login"));
        QCOMPARE(QString::fromStdString(sent.body["email"].get<std::string>()), bo_.email());
        QCOMPARE(QString::fromStdString(sent.body["password"].get<std::string>()), bo_.password());
        QCOMPARE(AppStorage::lastEmail(), bo_.email());
        QVERIFY(AppStorage::token().has_value());
        QVERIFY(SessionService::I()->loggedIn());
        // The route's controller went with the route.
        QVERIFY(!controller);
    }

    void wrongPasswordShowsTheMessageAndKeepsEverything()
    {
        // Stored before the page is built, since the page takes its first e-mail from here. It
        // differs from the address typed later, so the check at the end can tell whether the
        // failed attempt overwrote it.
        AppStorage::setLastEmail(QStringLiteral("earlier@demo.tolvaren.test"));
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        auto* page = auth_test::pageOf<LoginPage>(nav.get());
        QCOMPARE(page->controller()->email.get(), QStringLiteral("earlier@demo.tolvaren.test"));
        type(page->emailField(), bo_.email());
        // Blanks around a password are part of it.
        type(page->passwordField(), QStringLiteral(" ") + bo_.password() + QStringLiteral(" "));
        page_test::click(page->signInButton());
        QVERIFY(auth_test::waitUntil([&] { return page->errorBox()->message().has_value(); }));

        QCOMPARE(*page->errorBox()->message(), QStringLiteral("Wrong email or password"));
        const HttpRequest sent = bo_.log().last(QStringLiteral("auth_login"));
        QCOMPARE(QString::fromStdString(sent.body["password"].get<std::string>()),
                 QStringLiteral(" ") + bo_.password() + QStringLiteral(" "));
        QCOMPARE(page->emailField()->text(), bo_.email());
        QCOMPARE(page->passwordField()->text(), QStringLiteral(" ") + bo_.password() + QStringLiteral(" "));
        QCOMPARE(AppStorage::lastEmail(), QStringLiteral("earlier@demo.tolvaren.test"));
        QVERIFY(!AppStorage::token().has_value());
        QVERIFY(!page->controller()->loading.get());
        QCOMPARE(nav->routeNames(), QStringList{QStringLiteral("/login")});
    }

    // Each row breaks one rule only. "12345" is one short of the six characters needed, while
    // "123456" just meets them, so the e-mail rows expect no password error.
    void invalidInputSendsNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("five characters") << "owner@demo.tolvaren.test"
                                         << "12345"
                                         << ""
                                         << "At least 6 characters";
        QTest::newRow("empty e-mail") << ""
                                      << "123456"
                                      << "This field is required"
                                      << "";
        QTest::newRow("malformed e-mail") << "owner@demo"
                                          << "123456"
                                          << "Enter a valid email"
                                          << "";
    }

    void invalidInputSendsNothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        auto* page = auth_test::pageOf<LoginPage>(nav.get());
        type(page->emailField(), email);
        type(page->passwordField(), password);
        // Submits with Return from the password field, the way in that does not use the button.
        QTest::keyClick(page->passwordField()->editor(), Qt::Key_Return);
        // Has to come before the count: a zero read at once would also pass if a request were
        // still on its way.
        QVERIFY(bo_.settle());
        // No error shown becomes an empty string here and so equals the empty text in the data
        // rows.
        QCOMPARE(page->emailField()->shownError().value_or(QString()), emailError);
        QCOMPARE(page->passwordField()->shownError().value_or(QString()), passwordError);
        QCOMPARE(bo_.log().count(QStringLiteral("auth_login")), 0);
    }

    // The prefix "windows " takes 8 characters, which leaves 22 for the version: 8 + 22 = 30 is
    // kept whole, 8 + 23 = 31 loses its last character. Without a version the name has no trailing
    // blank.
    void deviceNameIsCutToThirtyCharacters_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exactly 30") << QString(22, u'x') << QStringLiteral("windows ") + QString(22, u'x');
        QTest::newRow("31 cut") << QString(23, u'y') << QStringLiteral("windows ") + QString(22, u'y');
        QTest::newRow("short") << QStringLiteral("12") << QStringLiteral("windows 12");
        QTest::newRow("unknown") << QString() << QStringLiteral("windows");
    }

    void deviceNameIsCutToThirtyCharacters()
    {
        QFETCH(QString, version);
        QFETCH(QString, expected);
        // A null string in the data row stands for a version that is not known and is passed on as
        // nullopt.
        const QString name = LoginController::deviceNameFor(version.isNull() ? std::nullopt : std::optional(version));
        QCOMPARE(name, expected);
        QVERIFY(name.size() <= LoginController::kDeviceNameMax);
    }

    void deviceNameSentIsAtMostThirtyCharacters()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        auto* page = auth_test::pageOf<LoginPage>(nav.get());
        type(page->emailField(), bo_.email());
        type(page->passwordField(), bo_.password());
        page_test::click(page->signInButton());
        // The request alone is enough here; the test does not wait for the shell to open.
        QVERIFY(bo_.waitForRequests(1));
        const QString sent =
            QString::fromStdString(bo_.log().last(QStringLiteral("auth_login")).body["device_name"].get<std::string>());
        // The version part depends on the machine running the test, so only the prefix and the
        // length are checked.
        QVERIFY(sent.startsWith(QLatin1String("windows")));
        QVERIFY(sent.size() <= 30);
    }

    void forgotSendsTheTrimmedAddressAndConfirms()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        auto* login = auth_test::pageOf<LoginPage>(nav.get());
        page_test::click(login->forgotButton());
        // The reset page is pushed on top of the sign-in page, so two routes are open.
        QVERIFY(auth_test::waitUntil([&] { return nav->routeNames().size() == 2; }));
        auto* page = auth_test::pageOf<ForgotPage>(nav.get());
        QVERIFY(page);
        type(page->emailField(), QStringLiteral(" nobody@example.org "));
        page_test::click(page->sendButton());
        QVERIFY(auth_test::waitUntil([&] { return page->showsConfirmation(); }));
        QCOMPARE(QString::fromStdString(
                     bo_.log().last(QStringLiteral("auth_forgot_password")).body["email"].get<std::string>()),
                 QStringLiteral("nobody@example.org"));
        page_test::click(page->doneButton());
        QVERIFY(auth_test::waitUntil([&] { return nav->routeNames() == QStringList{QStringLiteral("/login")}; }));
        // The same pointer as before shows that the sign-in page stayed alive underneath and was
        // not built anew.
        QCOMPARE(auth_test::pageOf<LoginPage>(nav.get()), login);
    }

    // Checks both sides of the limit: at 900 pixels the form is wide with a brand panel, at 899 it
    // is narrow and the panel is null.
    void wideFormFromNineHundredPixels()
    {
        auto nav = auth_test::makeRoot(QStringLiteral("/login"), QSize(900, 760));
        auto* page = auth_test::pageOf<LoginPage>(nav.get());
        QVERIFY(page->frame()->isWideForm());
        QVERIFY(page->frame()->brandPanel());
        QVERIFY(page->frame()->barLogo()->isHidden());
        nav->resize(899, 760);
        // Lets the event loop run so that the switch of form is done before it is checked.
        QTest::qWait(20);
        QVERIFY(!page->frame()->isWideForm());
        QVERIFY(!page->frame()->brandPanel());
        // The form moved with its text.
        QVERIFY(page->emailField()->isVisibleTo(page));
    }

    // The default window shows the whole sign-in card, in both directions, with no scroll bar.
    void theDefaultWindowShowsTheWholeCard_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("Arabic") << QStringLiteral("ar");
    }

    void theDefaultWindowShowsTheWholeCard()
    {
        QFETCH(QString, language);
        // Language and layout direction are separate application-wide settings, so both are set,
        // and before the page is built.
        Translation::instance().setLanguage(language);
        QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        auto nav = auth_test::makeRoot(QStringLiteral("/login"), QSize(1280, 720));
        auto* page = auth_test::pageOf<LoginPage>(nav.get());
        QVERIFY(page);
        QTest::qWait(50);
        const auto scrolls = page->frame()->findChildren<QScrollArea*>();
        // With no scroll area found, the loops below would pass without checking anything.
        QVERIFY(!scrolls.isEmpty());
        // A maximum of 0 means the content is no taller than its view, so there is nothing to
        // scroll.
        for (QScrollArea* scroll : scrolls)
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        // A taller window keeps the roomier margins and still fits.
        nav->resize(1280, 900);
        QTest::qWait(20);
        for (QScrollArea* scroll : scrolls)
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        Translation::instance().setLanguage(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void gallery()
    {
        // One width on each side of the 900 pixel limit, so both the narrow and the wide form are
        // drawn.
        for (const int width : {800, 1280}) {
            page_test::renderGallery(
                QStringLiteral("login_%1").arg(width),
                [width] {
                    // The reset comes before the session is ensured, so that the page is built on
                    // the session made after it.
                    Locator::reset();
                    auth_test::ensureSession();
                    return auth_test::makeRoot(QStringLiteral("/login"), QSize(width, 800));
                },
                150);
        }
        page_test::renderGallery(
            QStringLiteral("register_800"),
            [] {
                Locator::reset();
                auth_test::ensureSession();
                return auth_test::makeRoot(QStringLiteral("/register"), QSize(800, 900));
            },
            300);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output must be included below, after the class
// is defined.
QTEST_MAIN(TstSignIn)
#include "tst_sign_in.moc"
