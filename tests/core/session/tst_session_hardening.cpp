// The session against a hostile or broken world over real HTTP: profiles too deep or too large to
// keep, a token the store cannot protect, answers that start a session on a token no request could
// carry, a store whose disk takes nothing, a refusal from another origin, the installation id
// sign-out reports, and a support address that tries to add fields to the mail link.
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
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

namespace {

// How a session-starting answer reaches the session: a sign-in's answer handed over as the sign-in
// page does, or the answer of a staff or branch switch asked over HTTP.
enum class Start {
    SignIn,
    Staff,
    Branch
};

} // namespace

Q_DECLARE_METATYPE(Start)

namespace {

// The token field of an answer: "absent", or the JSON text of its value.
Json withToken(Json answer, const QByteArray& token)
{
    answer.erase("token");
    if (token != "absent")
        answer["token"] = Json::parse(token.toStdString());
    return answer;
}

QString headerOf(const HttpRequest& r, const QByteArray& name)
{
    const auto v = r.header(name);
    return v ? QString::fromLatin1(*v) : QStringLiteral("<none>");
}

} // namespace

class TstSessionHardening : public QObject {
    Q_OBJECT

    SignedInFixture f_;

    int userId(const QString& role)
    {
        for (const Json& u : f_.bo().shop().data()["users"])
            if (DemoShop::textOf(u, "role") == role)
                return u.value("id", 0);
        return 0;
    }

    // The answer the demo shop gives for a sign-in of the owner.
    Json signInAnswer()
    {
        const auto out = runTask(
            ApiClient::I().post(QStringLiteral("auth_login"), Json{{"email", f_.bo().email().toStdString()},
                                                                   {"password", f_.bo().password().toStdString()}}));
        return out.value.value_or(Json());
    }

    // Starts a session the way `start` does from the answer `answer`: signed out for a sign-in,
    // signed in as the owner for the switches. Gives what the start ended with.
    TaskOutcome<Done> startWith(Start start, const Json& answer)
    {
        if (start == Start::SignIn) {
            TaskOutcome<Done> out;
            out.finished = true;
            try {
                f_.session()->saveSignIn(answer);
                out.value = Done{};
            } catch (...) {
                out.error = std::current_exception();
            }
            return out;
        }
        const QString endpoint = start == Start::Staff ? QStringLiteral("staff_login_as") : QStringLiteral("branches");
        f_.bo().server().answerJson(endpoint, 200, answer, 1);
        return start == Start::Staff ? runTask(f_.session()->enterStaff(userId(QStringLiteral("technician"))))
                                     : runTask(f_.session()->switchBranch(1002));
    }

    // An answer like the one each start gets from the service, with a token that is fine.
    Json goodAnswer(Start start)
    {
        if (start == Start::SignIn)
            return signInAnswer();
        Json answer{{"success", true}, {"token", "0123456789abcdef"}, {"user", {{"id", 2}, {"role", "technician"}}}};
        if (start == Start::Staff)
            answer["acting_owner"] = Json{{"id", 1}};
        else
            answer["store"] = Json{{"s_code", 1002}};
        return answer;
    }

    // What a refused start must leave as it was.
    struct Session {
        std::optional<QString> token;
        std::optional<QString> ownerToken;
        std::string storedProfile;
        std::string profile;
        bool operator==(const Session&) const = default;
    };
    Session now() const
    {
        const std::optional<Json> stored = AppStorage::profile();
        return {AppStorage::token(), AppStorage::ownerToken(), stored ? stored->dump() : std::string(),
                f_.session()->profile.get().dump()};
    }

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

    void aSessionAnswerWithoutAUsableTokenIsRefused_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QByteArray>("token"); // "absent", or the JSON of the value
        QTest::addColumn<bool>("taken");
        const QByteArray longest = '"' + QByteArray(AppStorage::kMaxTokenLength, 'a') + '"';
        const QByteArray tooLong = '"' + QByteArray(AppStorage::kMaxTokenLength + 1, 'a') + '"';
        const QByteArray mebibyte = '"' + QByteArray(1 << 20, 'a') + '"';
        const QList<std::tuple<const char*, QByteArray, bool>> tokens = {
            {"no token", "absent", false},
            {"null", "null", false},
            {"a number", "12345", false},
            {"an object", R"({"t":"abc"})", false},
            {"a list", R"(["abc"])", false},
            {"empty", R"("")", false},
            {"CR LF and a header", R"("abc\r\nX-Injected: 1")", false},
            {"a blank", R"("abc def")", false},
            {"beyond ASCII", R"("abc\u00e9")", false},
            {"one beyond the longest", tooLong, false},
            {"1 MiB", mebibyte, false},
            {"the longest", longest, true},
            {"every visible character", R"("!~azAZ09.-_:/+=")", true},
        };
        for (const auto& [name, start] : {std::pair{"sign-in", Start::SignIn}, std::pair{"staff switch", Start::Staff},
                                          std::pair{"branch switch", Start::Branch}}) {
            for (const auto& [what, token, taken] : tokens)
                QTest::addRow("%s, %s", name, what) << start << token << taken;
        }
    }

    // A session on a token no request can carry opened the shell with every request failing and
    // nothing signing out; a token with a line break added headers of its own to every request.
    void aSessionAnswerWithoutAUsableTokenIsRefused()
    {
        QFETCH(Start, start);
        QFETCH(QByteArray, token);
        QFETCH(bool, taken);
        if (start != Start::SignIn)
            QVERIFY(f_.signIn(QStringLiteral("admin")));
        const Json answer = withToken(goodAnswer(start), token);
        const Session before = now();

        const TaskOutcome<Done> out = startWith(start, answer);
        QVERIFY(out.finished);
        if (taken) {
            QVERIFY(out.value);
            QCOMPARE(AppStorage::token(), std::optional(QString::fromStdString(answer["token"].get<std::string>())));
            return;
        }
        const auto e = out.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), QStringLiteral("invalid_response"));
        QVERIFY(now() == before);
        QCOMPARE(f_.restarts(), 0);
        TempStore::restart();
        QCOMPARE(AppStorage::token(), before.token);

        // The next request carries the earlier token, and nothing of the refused one.
        QVERIFY(runTask(ApiClient::I().get(QStringLiteral("ping"))).value);
        const HttpRequest ping = f_.bo().log().last(QStringLiteral("ping"));
        QCOMPARE(headerOf(ping, "X-Injected"), QStringLiteral("<none>"));
        QCOMPARE(headerOf(ping, "X-Auth-Token"), before.token.value_or(QStringLiteral("<none>")));
    }

    void aSessionTheDiskCannotTakeChangesNothing_data()
    {
        QTest::addColumn<Start>("start");
        QTest::newRow("sign-in") << Start::SignIn;
        QTest::newRow("staff switch") << Start::Staff;
        QTest::newRow("branch switch") << Start::Branch;
    }

    // On a full disk the sign-in went through and nothing was kept, so the next start was signed
    // out: a session the store cannot keep now fails with its own reason.
    void aSessionTheDiskCannotTakeChangesNothing()
    {
        QFETCH(Start, start);
        if (start != Start::SignIn)
            QVERIFY(f_.signIn(QStringLiteral("admin")));
        const Json answer = goodAnswer(start);
        const Session before = now();
        // A folder where the file should be makes every write fail, as a full disk does.
        QFile::remove(TempStore::mainFile());
        QVERIFY(QDir().mkpath(TempStore::mainFile()));

        const TaskOutcome<Done> out = startWith(start, answer);
        const auto e = out.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), QStringLiteral("not_saved"));
        QVERIFY(now() == before);
        QCOMPARE(f_.restarts(), 0);

        // What the disk holds is the session before, read back from the backup.
        QVERIFY(QDir(TempStore::mainFile()).removeRecursively());
        TempStore::restart();
        QVERIFY(now() == before);
    }

    void aRefusalFromAnotherOriginSignsNobodyOut_data()
    {
        QTest::addColumn<bool>("otherOrigin");
        QTest::addColumn<int>("signOuts");
        QTest::newRow("another port") << true << 0;
        QTest::newRow("the service itself") << false << 1;
    }

    // The client rightly sends no credentials after a redirect to another origin; that origin's
    // 401 then signed the user out.
    void aRefusalFromAnotherOriginSignsNobodyOut()
    {
        QFETCH(bool, otherOrigin);
        QFETCH(int, signOuts);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        const std::string profile = f_.session()->profile.get().dump();
        BackofficeServer other;
        QVERIFY(other.listen(0));
        const auto refuse = [](const HttpRequest&) { return Envelope::fail(401, QStringLiteral("unauthorized")); };
        other.route(QStringLiteral("gone"), refuse);
        f_.bo().server().route(QStringLiteral("gone"), refuse);
        const QUrl target = otherOrigin
                                ? QUrl(QStringLiteral("http://127.0.0.1:%1/app/api_mobile/gone.php").arg(other.port()))
                                : f_.bo().url(QStringLiteral("gone"));
        HttpResponse moved = HttpResponse::text(302, "");
        moved.headers.append({"Location", target.toEncoded()});
        ReplyOverride redirect;
        redirect.response = moved;
        f_.bo().server().addOverride(QStringLiteral("auth_me"), redirect);

        const auto out = runTask(f_.session()->refreshMe());
        const auto e = out.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), QStringLiteral("unauthorized"));
        QCOMPARE(e->status(), std::optional<int>(401));
        QCOMPARE((otherOrigin ? other.log() : f_.bo().log()).count(QStringLiteral("gone")), 1);
        QCOMPARE(f_.signOuts(), signOuts);
        QCOMPARE(f_.session()->loggedIn(), signOuts == 0);
        QCOMPARE(f_.session()->profile.get().dump(), signOuts == 0 ? profile : std::string("{}"));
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
