// Sign-in against answers and a disk that cannot give a working session, over real HTTP against
// the test back office on the real page: an answer without a usable token, and a token the disk
// cannot keep, each fail with their reason shown, store nothing and leave the page as it was.
#include "tests/features/auth/auth_test_support.h"

#include "core/storage/app_storage.h"
#include "features/auth/error_box.h"
#include "features/auth/login_controller.h"
#include "features/auth/login_page.h"
#include "tests/support/task_runner.h"
#include "ui/kit/buttons/app_button.h"
#include "ui/kit/fields/app_text_field.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

class TstSignInHardening : public QObject {
    Q_OBJECT

    auth_test::Fixture f_;
    BackofficeFixture& bo_ = f_.bo;

    static constexpr const char* kEarlierEmail = "earlier@demo.tolvaren.test";

    static void type(AppTextField* field, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(field->editor());
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Signs in on the page with the owner's account; gives the message shown, or none when the
    // shell opened.
    std::optional<QString> signInOnThePage(Navigator* nav)
    {
        // Gone with its route once the shell opens.
        const QPointer<LoginPage> page = auth_test::pageOf<LoginPage>(nav);
        if (!page)
            return QStringLiteral("no sign-in page");
        type(page->emailField(), bo_.email());
        type(page->passwordField(), bo_.password());
        page_test::click(page->signInButton());
        const auto inTheShell = [nav] { return nav->routeNames() == QStringList{QStringLiteral("/app")}; };
        if (!auth_test::waitUntil([&] { return inTheShell() || (page && page->errorBox()->message()); }))
            return QStringLiteral("the sign-in did not end");
        if (inTheShell() || !page)
            return std::nullopt;
        if (page->controller()->loading.get())
            return QStringLiteral("still loading");
        return page->errorBox()->message();
    }

    // Nothing of a failed sign-in is kept, in memory or on disk.
    static void expectNothingStored()
    {
        QVERIFY(!AppStorage::token());
        QVERIFY(!AppStorage::profile());
        QVERIFY(SessionService::I()->profile.get().empty());
        QVERIFY(!SessionService::I()->loggedIn());
        QCOMPARE(AppStorage::lastEmail(), QString::fromLatin1(kEarlierEmail));
    }

private Q_SLOTS:
    void initTestCase() { page_test::setUpLook(false); }

    void init()
    {
        f_.setUp();
        QVERIFY(AppStorage::setLastEmail(QString::fromLatin1(kEarlierEmail)));
    }

    void cleanup()
    {
        QDir(TempStore::mainFile()).removeRecursively();
        f_.tearDown();
    }

    void anAnswerWithoutAUsableTokenFails_data()
    {
        QTest::addColumn<QByteArray>("token"); // "absent", or the JSON of the value
        QTest::newRow("no token") << QByteArray("absent");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("a number") << QByteArray("12345");
        QTest::newRow("an object") << QByteArray(R"({"t":"abc"})");
        QTest::newRow("a list") << QByteArray(R"(["abc"])");
        QTest::newRow("empty") << QByteArray(R"("")");
        QTest::newRow("CR LF and a header") << QByteArray(R"("abc\r\nX-Injected: 1")");
        QTest::newRow("1 MiB") << '"' + QByteArray(1 << 20, 'a') + '"';
    }

    // Such an answer stored the profile and the e-mail without a token and opened the shell, where
    // every request failed with "Please sign in again" and nothing signed out.
    void anAnswerWithoutAUsableTokenFails()
    {
        QFETCH(QByteArray, token);
        // The answer the service gives for this account, with its token taken away or replaced.
        const auto real = runTask(
            ApiClient::I().post(QStringLiteral("auth_login"), Json{{"email", bo_.email().toStdString()},
                                                                   {"password", bo_.password().toStdString()}}));
        QVERIFY(real.value);
        Json answer = *real.value;
        answer.erase("token");
        if (token != "absent")
            answer["token"] = Json::parse(token.toStdString());
        bo_.server().answerJson(QStringLiteral("auth_login"), 200, answer);

        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        QCOMPARE(signInOnThePage(nav.get()),
                 std::optional<QString>(QStringLiteral("Unexpected answer from the server")));
        QCOMPARE(nav->routeNames(), QStringList{QStringLiteral("/login")});
        expectNothingStored();
        TempStore::restart();
        expectNothingStored();
    }

    // On a full disk the sign-in succeeded, nothing was saved and the next start was signed out.
    void aTokenTheDiskCannotKeepFailsWithItsReason()
    {
        // A folder where the store file should be makes every write fail, as a full disk does.
        QFile::remove(TempStore::mainFile());
        QVERIFY(QDir().mkpath(TempStore::mainFile()));

        auto nav = auth_test::makeRoot(QStringLiteral("/login"));
        QCOMPARE(signInOnThePage(nav.get()),
                 std::optional<QString>(QStringLiteral("Your sign-in could not be saved on this computer. Make sure "
                                                       "the disk has free space, then try again.")));
        QCOMPARE(nav->routeNames(), QStringList{QStringLiteral("/login")});
        expectNothingStored();

        // With room again the same sign-in goes through and is kept.
        QVERIFY(QDir(TempStore::mainFile()).removeRecursively());
        QCOMPARE(signInOnThePage(nav.get()), std::nullopt);
        TempStore::restart();
        QVERIFY(AppStorage::token());
        QCOMPARE(AppStorage::lastEmail(), bo_.email());
    }
};

QTEST_MAIN(TstSignInHardening)
#include "tst_sign_in_hardening.moc"
