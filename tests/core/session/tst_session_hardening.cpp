// The session against a hostile or broken world over real HTTP: profiles too deep or too large to
// keep, a token the store cannot protect, the installation id sign-out reports, and a support
// address that tries to add fields to the mail link.
#include "core/api/api_client.h"
#include "core/session/device_identity.h"
#include "core/session/session_service.h"
#include "core/session/support_contact.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "core/utils/json_read.h"
#include "tests/support/hostile_bodies.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

class TstSessionHardening : public QObject {
    Q_OBJECT

    SignedInFixture f_;

    // The protector cannot make its key where a folder stands in the way, so no token can be sealed.
    static void breakSealing()
    {
        Protector::forgetKey();
        QFile::remove(Protector::keyFilePath());
        QVERIFY(QDir().mkpath(Protector::keyFilePath()));
    }

private Q_SLOTS:
    void init() { f_.setUp(); }
    void cleanup()
    {
        QDir(Protector::keyFilePath()).removeRecursively();
        f_.tearDown();
    }

    void aRefusedProfileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("47,700 levels deep") << hostile::nested(47'700);
        QTest::newRow("beyond the answer limit") << hostile::padded(ApiClient::kMaxAnswerBytes);
        QTest::newRow("a profile of 2 MiB") << hostile::padded(2 << 20);
    }

    void aRefusedProfileChangesNothing()
    {
        QFETCH(QByteArray, body);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        const std::string before = AppStorage::profile()->dump();
        const qint64 fileBefore = QFileInfo(KvContainer::open(QStringLiteral("tolvaren")).filePath()).size();

        f_.bo().server().answer(QStringLiteral("auth_me"), 200, body);
        const auto out = runTask(f_.session()->refreshMe());
        const auto e = out.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), QStringLiteral("invalid_response"));
        QCOMPARE(AppStorage::profile()->dump(), before);
        QCOMPARE(f_.session()->profile.get().dump(), before);
        QCOMPARE(QFileInfo(KvContainer::open(QStringLiteral("tolvaren")).filePath()).size(), fileBefore);
        QVERIFY(f_.session()->loggedIn());
    }

    // Signing in on a token that cannot be kept protected would open the shell with every later
    // request failing: the sign-in fails instead, with the generic error, and stores nothing.
    void aTokenThatCannotBeSealedFailsTheSignIn()
    {
        breakSealing();
        const auto answer = runTask(
            ApiClient::I().post(QStringLiteral("auth_login"), Json{{"email", f_.bo().email().toStdString()},
                                                                   {"password", f_.bo().password().toStdString()}}));
        QVERIFY(answer.value);
        QVERIFY(answer.value->contains("token"));

        try {
            f_.session()->save(*answer.value);
            QFAIL("the answer was taken");
        } catch (const ApiException& e) {
            QCOMPARE(e.code(), QStringLiteral("generic"));
        }
        QVERIFY(!f_.session()->loggedIn());
        QVERIFY(!AppStorage::profile());
        QVERIFY(f_.session()->profile.get().empty());
        QVERIFY(!KvContainer::open(QStringLiteral("tolvaren")).contains(QStringLiteral("token")));
    }

    void signOutSendsTheInstallationId_data()
    {
        QTest::addColumn<Json>("stored");
        QTest::addColumn<QString>("sent"); // empty: a fresh id
        QTest::newRow("none stored yet") << Json() << QString();
        QTest::newRow("too short to be one") << Json("abc") << QString();
        QTest::newRow("not text") << Json(12345) << QString();
        QTest::newRow("a stored id") << Json("0123456789abcdef0123") << "0123456789abcdef0123";
    }

    void signOutSendsTheInstallationId()
    {
        QFETCH(Json, stored);
        QFETCH(QString, sent);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        if (!stored.is_null())
            AppStorage::container().set(QLatin1String(DeviceIdentity::kStoreKey), stored);

        QVERIFY(runTask(f_.session()->logout()).value);
        const HttpRequest request = f_.bo().log().last(QStringLiteral("auth_logout"));
        QCOMPARE(request.endpoint, QStringLiteral("auth_logout"));
        const QString id = JsonRead::str(request.body, "installation_id");
        if (sent.isEmpty())
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
        else
            QCOMPARE(id, sent);
        // The id stays the installation's: the next use gives the same.
        QCOMPARE(DeviceIdentity::installationId(), id);
    }

    void theSupportMailLinkCarriesOneAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << "help@shop.example" << QString() << "mailto:help@shop.example";
        QTest::newRow("fields in the address") << "help@shop.example?cc=boss@evil.example&body=x" << QString()
                                               << "mailto:help@shop.example%3Fcc%3Dboss@evil.example%26body%3Dx";
        QTest::newRow("a second recipient")
            << "help@shop.example,boss@evil.example" << QString() << "mailto:help@shop.example%2Cboss@evil.example";
        QTest::newRow("with a message") << "help@shop.example#x"
                                        << "Hi & bye"
                                        << "mailto:help@shop.example%23x?body=Hi%20%26%20bye";
    }

    void theSupportMailLinkCarriesOneAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        QFETCH(QString, link);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        f_.session()->profile.update([&](Json& p) { p["support"] = Json{{"email", address.toStdString()}}; });
        LauncherRegistry launchers;
        QVERIFY(runTask(contactSupport(message)).value);
        QCOMPARE(launchers.launcher.urls(), QStringList{link});
        const QUrl opened = launchers.launcher.calls.first().url;
        // The mail program sees one address and at most the body.
        const QList<std::pair<QString, QString>> fields = QUrlQuery(opened).queryItems(QUrl::FullyDecoded);
        QCOMPARE(fields.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(fields.first(), std::make_pair(QStringLiteral("body"), message));
        QCOMPARE(opened.path(QUrl::FullyDecoded), address);
        QVERIFY(!opened.hasFragment());
    }
};

QTEST_GUILESS_MAIN(TstSessionHardening)
#include "tst_session_hardening.moc"
