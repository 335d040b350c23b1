// The REST client over real HTTP against the test back office: how every kind of answer is
// classified, what each request carries, and the side effects that run before a failure.
#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "tests/support/api_failure.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the names in the object's own order, so a comparison checks the order of the members as
// well as which ones are there.
QStringList keysOf(const Json& object)
{
    QStringList out;
    for (const auto& [k, v] : object.items())
        out << QString::fromStdString(k);
    return out;
}

// A missing header gives a visible marker, which keeps it apart from a header that was sent empty.
QString headerOf(const HttpRequest& r, const QByteArray& name)
{
    const auto v = r.header(name);
    return v ? QString::fromUtf8(*v) : QStringLiteral("<none>");
}

// A loopback port that nothing listens on.
quint16 deadPort()
{
    // Port 0 lets the system choose a free port. The number must be read before close(), because a
    // server that no longer listens reports port 0.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

} // namespace

// Drives the shared ApiClient over loopback HTTP: a test prepares an answer by endpoint name, runs
// the request to its end with runTask() or apiFailureOf(), then checks the result and, through the
// server's log, what was sent. Hooks, address, timeouts and last error live in the one client, so
// init() sets the first three again before each test. The session and the DataSync tick are shared
// too, which is why tests save a token themselves and compare the tick with its earlier value.
class TstApiClient : public QObject {
    Q_OBJECT

private:
    BackofficeFixture bo_;
    // Destroyed in cleanup() and built anew in init(), so that two stores never exist at once.
    std::unique_ptr<TempStore> store_;
    ApiClient& api_ = ApiClient::I();

private Q_SLOTS:
    // Saves no token, so a test that needs a session has to set one;
    // unauthorizedWithoutHookOnlyThrows() depends on being signed out.
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        api_.setApiBase(bo_.baseUrl().toString());
        api_.setTimeouts({2000, 2000, 2000, 2000});
        // Hooks from earlier tests hold references to local variables of those tests. They must be
        // gone before another request could call them.
        api_.onUnauthorized = nullptr;
        api_.onMaintenance = nullptr;
    }

    void cleanup() { store_.reset(); }

    // A text in "message" is the code whatever the status. Without one the status decides: 404
    // gives endpoint_missing, 403 server_blocked, 502 and 503 server_error, and 200 or 400
    // invalid_response.
    void classifiesAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("code");

        const QByteArray json = "application/json";
        const QByteArray html = "text/html";
        const QByteArray page = "<!DOCTYPE html><html><body><h1>Bad gateway</h1></body></html>";
        QTest::newRow("200 refused with a code")
            << 200 << QByteArray(R"({"success":false,"message":"not_found"})") << json << "not_found";
        // The refusal is recognised, but it names no reason, and status 200 offers none either.
        QTest::newRow("200 refused without a code")
            << 200 << QByteArray(R"({"success":false})") << json << "invalid_response";
        QTest::newRow("500 with a code") << 500 << QByteArray(R"({"message":"x"})") << json << "x";
        QTest::newRow("422 with a code and errors")
            << 422
            << QByteArray(R"({"success":false,"message":"validation_failed","errors":{"u_email":"email_exists"}})")
            << json << "validation_failed";
        QTest::newRow("502 HTML") << 502 << page << html << "server_error";
        QTest::newRow("404 HTML") << 404 << page << html << "endpoint_missing";
        QTest::newRow("403 empty") << 403 << QByteArray() << html << "server_blocked";
        QTest::newRow("200 HTML") << 200 << page << html << "invalid_response";
        // The object inside the list is not unwrapped: an answer has to be an object at its top
        // level.
        QTest::newRow("200 top-level list") << 200 << QByteArray(R"([{"success":true}])") << json << "invalid_response";
        QTest::newRow("503 top-level list") << 503 << QByteArray("[1,2]") << json << "server_error";
        // Only "message" is read as a code; the text under "error" is ignored and the 404 decides.
        QTest::newRow("404 object without a code")
            << 404 << QByteArray(R"({"error":"nope"})") << json << "endpoint_missing";
        // A null message counts as no message, not as a code made of the word null.
        QTest::newRow("message null") << 400 << QByteArray(R"({"message":null})") << json << "invalid_response";
    }

    void classifiesAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, code);

        bo_.server().answer(QStringLiteral("shaped"), status, body, contentType);
        const ApiException e = apiFailureOf(api_.get(QStringLiteral("shaped")));
        QCOMPARE(e.code(), code);
        // The status is kept even when the code came from the body, so callers can still tell a
        // 422 from a 200 that carried a refusal.
        QCOMPARE(e.status(), std::optional<int>(status));
        QVERIFY(api_.lastError().has_value());
        QCOMPARE(api_.lastError()->code(), code);
        // The detail opens with the method and the full address, so a report shows which request
        // failed.
        QVERIFY(e.detail().has_value());
        QVERIFY2(e.detail()->startsWith(QStringLiteral("GET ") + bo_.url(QStringLiteral("shaped")).toString()),
                 qPrintable(*e.detail()));
        // A service code keeps the answer for field errors; anything else keeps none.
        QCOMPARE(e.body().has_value(),
                 code != QLatin1String("invalid_response") && code != QLatin1String("server_error")
                     && code != QLatin1String("endpoint_missing") && code != QLatin1String("server_blocked"));
    }

    void decodesUntidyBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("value");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"success\":true,\"v\":1}") << 1;
        // The warning contains a brace of its own, {x}. The object must be found after it, and the
        // trailing comment must be cut off, for v to read 2.
        QTest::newRow("warning before, text after")
            << QByteArray("<b>Warning</b>: Undefined index {x} in a.php\n{\"success\":true,\"v\":2}\n<!-- 0.2s -->")
            << 2;
        // A missing success key is not a refusal; only an explicit one is.
        QTest::newRow("blank around, no success key") << QByteArray("  \n {\"v\":3} \r\n") << 3;
        // The number 0 is not the boolean false, so this answer is accepted and v reads 4.
        QTest::newRow("success of another type") << QByteArray(R"({"success":0,"v":4})") << 4;
    }

    void decodesUntidyBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, value);
        // Sent as text/html on purpose: the body decides whether there is an object, not the
        // declared type.
        bo_.server().answer(QStringLiteral("untidy"), 200, body, "text/html");
        const auto out = runTask(api_.get(QStringLiteral("untidy")));
        QVERIFY(out.value);
        QCOMPARE(out.value->value("v", 0), value);
    }

    void decodeJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // dump of the object, or empty for none
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  \n"
                               << "";
        QTest::newRow("list") << "[1]"
                              << "";
        // Valid JSON, but not an object, so there is no result.
        QTest::newRow("number") << "12"
                                << "";
        // The first brace is followed by a blank and is passed over. The object starts at the
        // brace followed by a quote and ends at the last closing brace, which drops the z.
        QTest::newRow("brace not followed by a quote") << "x { y } {\"a\":1} z"
                                                       << R"({"a":1})";
        // The only closing brace lies before the opening one, so no stretch of text can be cut
        // out.
        QTest::newRow("closing before opening") << "} {\"a\":1"
                                                << "";
        // The stretch {"a" } is found but does not parse, and that gives none instead of an
        // exception.
        QTest::newRow("inner text not an object") << "oops {\"a\" } tail"
                                                  << "";
        // Members are not sorted and 12.0 does not shrink to 12, so a dump gives back the text
        // that came in.
        QTest::newRow("keeps key order and 12.0") << R"({"b":12.0,"a":12})"
                                                  << R"({"b":12.0,"a":12})";
    }

    void decodeJson()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<Json> j = ApiClient::decodeJson(text);
        QCOMPARE(j ? QString::fromStdString(j->dump()) : QString(), expected);
    }

    void timesOutWithTheConfiguredLimit()
    {
        // The second limit is the one for receiving. It alone is shortened, so a timeout well
        // before 2000 ms can only come from it.
        api_.setTimeouts({2000, 300, 2000, 2000});
        bo_.server().hang(QStringLiteral("slow"));
        QElapsedTimer clock;
        clock.start();
        const ApiException e = apiFailureOf(api_.get(QStringLiteral("slow")));
        QCOMPARE(e.code(), QStringLiteral("timeout"));
        // No answer arrived, so there is no status to report.
        QCOMPARE(e.status(), std::nullopt);
        QVERIFY(e.detail()->contains(QStringLiteral("receive timeout")));
        // The bound of 1500 ms leaves room for a slow machine above the 300 ms limit and still
        // fails if one of the 2000 ms limits was applied.
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(api_.lastError()->code(), QStringLiteral("timeout"));
    }

    void aSlowButSteadyAnswerIsNoTimeout()
    {
        api_.setTimeouts({2000, 400, 2000, 2000});
        // The answer starts after 200 ms, half of the 400 ms limit, so waiting alone must not
        // count as a failure.
        bo_.server().delay(QStringLiteral("ping"), 200);
        const auto out = runTask(api_.get(QStringLiteral("ping")));
        QVERIFY(out.value);
    }

    void refusedConnectionIsNoConnection()
    {
        api_.setApiBase(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
        // A POST, so that the detail below is also checked for naming the method really used.
        const ApiException e = apiFailureOf(api_.post(QStringLiteral("customers_add"), Json{{"c_name", "A"}}));
        QCOMPARE(e.code(), QStringLiteral("no_connection"));
        QVERIFY(e.isNetwork());
        QVERIFY2(e.detail()->startsWith(QStringLiteral("POST http://127.0.0.1:")), qPrintable(*e.detail()));
        QVERIFY(e.detail()->contains(QStringLiteral("connection error")));
    }

    // Here the connection is made and then lost before any answer. The caller gets the same code
    // as for a refused connection.
    void closedWithoutAnswerIsNoConnection()
    {
        bo_.server().closeWithoutAnswer(QStringLiteral("ping"));
        QCOMPARE(apiFailureOf(api_.get(QStringLiteral("ping"))).code(), QStringLiteral("no_connection"));
    }

    void sendsClientHeaders_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out") << false;
        QTest::newRow("signed in") << true;
    }

    void sendsClientHeaders()
    {
        QFETCH(bool, signedIn);
        const QString token = signedIn ? bo_.tokenFor() : QString();
        if (signedIn)
            AppStorage::setToken(token);
        // The language belongs to a shared object and outlives this test, hence the return to "en"
        // at the end.
        Translation::instance().setLanguage(QStringLiteral("fr"));
        runTask(api_.get(QStringLiteral("ping")));
        const HttpRequest r = bo_.log().last(QStringLiteral("ping"));
        QCOMPARE(r.method, QByteArray("GET"));
        // The endpoint name alone is passed in; the client adds the folder and the .php ending.
        QCOMPARE(r.path, QStringLiteral("/app/api_mobile/ping.php"));
        // The token travels twice, as a Bearer value and bare in X-Auth-Token. When signed out
        // both headers are absent, not empty.
        QCOMPARE(headerOf(r, "Authorization"), signedIn ? QStringLiteral("Bearer ") + token : QStringLiteral("<none>"));
        QCOMPARE(headerOf(r, "X-Auth-Token"), signedIn ? token : QStringLiteral("<none>"));
        QCOMPARE(headerOf(r, "X-Lang"), QStringLiteral("fr"));
        QCOMPARE(headerOf(r, "X-Platform"), QStringLiteral("windows"));
        // Written out as a literal, here and in credentialsStayOnTheirHost(); both must change
        // together with the version the client sends.
        QCOMPARE(headerOf(r, "X-App-Version"), QStringLiteral("2.1.2"));
        QCOMPARE(headerOf(r, "Accept"), QStringLiteral("application/json"));
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void cleansValuesInOrder_data()
    {
        QTest::addColumn<bool>("isPost");
        QTest::newRow("GET query") << false;
        QTest::newRow("POST body") << true;
    }

    // Sends the same six values once as a query and once as a JSON body, and expects the same
    // cleaning for both.
    void cleansValuesInOrder()
    {
        QFETCH(bool, isPost);
        bo_.server().route(QStringLiteral("echo"), [](const HttpRequest&) { return Envelope::ok(); });
        Json values = Json::object();
        values["active"] = true;
        // A null is left out altogether, so six values go in and five keys arrive.
        values["name"] = nullptr;
        values["phone"] = "\u0660\u0665\u0665";    // Arabic-Indic 055
        values["password"] = "\u0661\u0662\u0663"; // stays as typed
        values["off"] = false;
        // A decimal without a fraction keeps its .0 and must arrive as 12.0, not 12.
        values["count"] = 12.0;
        if (isPost)
            runTask(api_.post(QStringLiteral("echo"), values));
        else
            runTask(api_.get(QStringLiteral("echo"), values));

        const HttpRequest r = bo_.log().last(QStringLiteral("echo"));
        // The server files the values under body or query depending on the method; the checks
        // after this line are shared.
        const Json& got = isPost ? r.body : r.query;
        QCOMPARE(keysOf(got), QStringList({"active", "phone", "password", "off", "count"}));
        QCOMPARE(JsonRead::text(got["active"]), QStringLiteral("1"));
        QCOMPARE(JsonRead::text(got["phone"]), QStringLiteral("055"));
        QCOMPARE(JsonRead::text(got["password"]), QString::fromUtf8("\u0661\u0662\u0663"));
        QCOMPARE(JsonRead::text(got["off"]), QStringLiteral("0"));
        QCOMPARE(JsonRead::text(got["count"]), QStringLiteral("12.0"));
        if (isPost) {
            QCOMPARE(r.contentType(), QByteArray("application/json"));
            // In a body, true has to become the number 1 and not the text "1". A query carries
            // only text, so the type is checked for POST alone.
            QVERIFY(got["active"].is_number_integer());
        }
    }

    void queryValuesAreEncoded()
    {
        bo_.server().route(QStringLiteral("echo"), [](const HttpRequest&) { return Envelope::ok(); });
        // Sent raw, the & and = would split this into a second parameter named c, and the + could
        // be read as a blank. Finding exactly two keys and the same text rules that out.
        runTask(api_.get(QStringLiteral("echo"), Json{{"search", "a+b & c=d"}, {"page", 1}}));
        const HttpRequest r = bo_.log().last(QStringLiteral("echo"));
        QCOMPARE(JsonRead::str(r.query, "search"), QStringLiteral("a+b & c=d"));
        QCOMPARE(keysOf(r.query), QStringList({"search", "page"}));
    }

    // The hook is for a session that has ended. Signing in, registering, the lookups and ping can
    // answer 401 without that being the case, so they must not run it.
    void unauthorizedRunsTheHookFirst_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("hook");
        QTest::newRow("customers_list") << "customers_list" << true;
        QTest::newRow("auth_login") << "auth_login" << false;
        QTest::newRow("auth_register") << "auth_register" << false;
        QTest::newRow("auth_forgot_password") << "auth_forgot_password" << false;
        QTest::newRow("lookup_signup") << "lookup_signup" << false;
        QTest::newRow("lookup_countries") << "lookup_countries" << false;
        QTest::newRow("ping") << "ping" << false;
    }

    void unauthorizedRunsTheHookFirst()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, hook);
        QStringList order;
        api_.onUnauthorized = [&order] { order << QStringLiteral("hook"); };
        bo_.server().answerJson(endpoint, 401, Json{{"success", false}, {"message", "unauthorized"}});
        const auto out = runTask(api_.post(endpoint));
        // Added once the task has finished, so "hook" can stand before it only if the hook ran
        // before the failure reached the caller.
        order << QStringLiteral("throw");
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("unauthorized"));
        QCOMPARE(order, hook ? QStringList({"hook", "throw"}) : QStringList({"throw"}));
    }

    // A 401 that comes back after the session moved to another token speaks of the old one.
    void aLateUnauthorizedForAReplacedToken_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("the token it carried is still the session's") << false;
        QTest::newRow("the session moved to another token meanwhile") << true;
    }

    void aLateUnauthorizedForAReplacedToken()
    {
        QFETCH(bool, replaced);
        AppStorage::setToken(QStringLiteral("the-staff-token"));
        bool hook = false;
        api_.onUnauthorized = [&hook] { hook = true; };
        ReplyOverride late;
        late.response = HttpResponse::json(401, Json{{"success", false}, {"message", "unauthorized"}});
        // The answer takes 400 ms and the token changes at 100 ms, so the request has left with
        // the old token and the session already holds the new one when the 401 arrives.
        late.delayMs = 400;
        late.times = 1;
        bo_.server().addOverride(QStringLiteral("customers_list"), late);
        if (replaced)
            QTimer::singleShot(100, this, [] { AppStorage::setToken(QStringLiteral("the-owner-token")); });
        const auto out = runTask(api_.get(QStringLiteral("customers_list")));
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("unauthorized"));
        // Confirms that the old token was the one sent; otherwise the check of the hook would
        // prove nothing.
        QCOMPARE(bo_.log().last(QStringLiteral("customers_list")).header("X-Auth-Token").value_or(QByteArray()),
                 QByteArray("the-staff-token"));
        // The hook runs only if the token that was refused is still the session's. Without that
        // comparison a late answer would end the new session.
        QCOMPARE(hook, !replaced);
    }

    void unauthorizedWithoutHookOnlyThrows()
    {
        // No answer is prepared here: the test back office itself refuses a request without a
        // token, and the empty hook has to be skipped.
        const ApiException e = apiFailureOf(api_.get(QStringLiteral("customers_list")));
        QCOMPARE(e.code(), QStringLiteral("unauthorized"));
        QCOMPARE(e.status(), std::optional<int>(401));
    }

    void maintenanceCallsItsHook_data()
    {
        QTest::addColumn<bool>("withObject");
        QTest::newRow("with the maintenance object") << true;
        QTest::newRow("without it") << false;
    }

    void maintenanceCallsItsHook()
    {
        QFETCH(bool, withObject);
        // The outer optional tells whether the hook ran, the inner one whether it was handed an
        // object. One level could not tell "not called" from "called with none".
        std::optional<std::optional<Json>> seen;
        api_.onMaintenance = [&seen](std::optional<Json> m) { seen = std::move(m); };
        Json body{{"success", false}, {"message", "maintenance"}};
        const Json info{{"on", true}, {"message", "back at 14:00"}};
        // A text in place of the object must still run the hook, with none as its argument, since
        // the code alone announces maintenance.
        body["maintenance"] = withObject ? info : Json("soon");
        bo_.server().answerJson(QStringLiteral("ping"), 503, body);
        const ApiException e = apiFailureOf(api_.get(QStringLiteral("ping")));
        QVERIFY(e.isMaintenance());
        QVERIFY(seen.has_value());
        QCOMPARE(seen->has_value(), withObject);
        if (withObject)
            QVERIFY(**seen == info);
    }

    // Three writes in a row share one tick, because the tick waits for a quiet time after the last
    // of them.
    void successfulWritesBumpTheTickOnce()
    {
        bo_.server().route(QStringLiteral("repairs_add"), [](const HttpRequest&) { return Envelope::ok(); });
        const int before = DataSync::tick().get();
        for (int i = 0; i < 3; ++i)
            QVERIFY(runTask(api_.post(QStringLiteral("repairs_add"))).value);
        // The tick comes later than the answers, so its value is awaited and not read at once.
        QTRY_COMPARE_WITH_TIMEOUT(DataSync::tick().get(), before + 1, 2000);
        // A pause, not a wait: another quiet time passes without a second tick.
        QTest::qWait(DataSync::kQuietMs + 100);
        QCOMPARE(DataSync::tick().get(), before + 1);
    }

    // Two ways to leave the tick alone: a write that the service refused, and a sign-in, which
    // changes no listed data even when it succeeds.
    void failedOrExcludedWritesLeaveTheTick()
    {
        bo_.server().answerJson(QStringLiteral("repairs_add"), 422, Json{{"success", false}, {"message", "required"}});
        const int before = DataSync::tick().get();
        runTask(api_.post(QStringLiteral("repairs_add")));
        runTask(api_.post(QStringLiteral("auth_login"),
                          Json{{"email", bo_.email().toStdString()}, {"password", bo_.password().toStdString()}}));
        // Checked before the pause, so a tick that was merely scheduled is noticed here already.
        QVERIFY(!DataSync::pending());
        // A pause, not a wait: the quiet time passes without a tick.
        QTest::qWait(DataSync::kQuietMs + 150);
        QCOMPARE(DataSync::tick().get(), before);
    }

    void uploadsAMultipartForm()
    {
        bo_.server().route(QStringLiteral("users_photo"), [](const HttpRequest&) {
            return Envelope::ok(Json{{"url", "x"}});
        });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("face.png"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first byte is not valid UTF-8 by itself, so a client that passed the file through
        // text would damage it.
        f.write("\x89PNG-bytes");
        // Closing writes out the buffered bytes; the upload opens the file by its path and would
        // otherwise find it empty.
        f.close();
        const int before = DataSync::tick().get();

        const auto out = runTask(api_.upload(QStringLiteral("users_photo"), path, QStringLiteral("photo"),
                                             Json{{"user_id", "\u0662"}, {"skip", nullptr}}));
        QVERIFY(out.value);
        const HttpRequest r = bo_.log().last(QStringLiteral("users_photo"));
        QCOMPARE(r.method, QByteArray("POST"));
        // Form values are cleaned like those of a POST: the null is dropped and the Arabic-Indic
        // digit becomes 2. The picture is listed under files, not among the values.
        QCOMPARE(keysOf(r.body), QStringList({"user_id"}));
        QCOMPARE(JsonRead::str(r.body, "user_id"), QStringLiteral("2"));
        QCOMPARE(r.files.size(), 1);
        QCOMPARE(r.files[0].field, QStringLiteral("photo"));
        QCOMPARE(r.files[0].fileName, QStringLiteral("face.png"));
        QCOMPARE(r.files[0].data, QByteArray("\x89PNG-bytes"));
        // A successful upload counts as a write and moves the tick too.
        QTRY_COMPARE_WITH_TIMEOUT(DataSync::tick().get(), before + 1, 2000);
    }

    // No endpoint is passed, as download() always asks reports_export. The bytes come back
    // untouched, while the query values have their digits converted like any other.
    void downloadsTheReport()
    {
        bo_.server().answer(QStringLiteral("reports_export"), 200, "%PDF-1.4 bytes", "application/pdf");
        const auto out = runTask(api_.download(Json{{"type", "sales"}, {"from", "\u0662\u0660\u0662\u0664"}}));
        QVERIFY(out.value);
        QCOMPARE(*out.value, QByteArray("%PDF-1.4 bytes"));
        QCOMPARE(JsonRead::str(bo_.log().last(QStringLiteral("reports_export")).query, "from"), QStringLiteral("2024"));
    }

    void downloadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("code");
        // Status 200 and a readable body are not enough: a JSON refusal must fail and not be
        // handed over as the report.
        QTest::newRow("JSON refusal") << 200 << QByteArray(R"({"success":false,"message":"forbidden"})")
                                      << QByteArray("application/json") << "forbidden";
        // The code is generic here, whereas get() turns an HTML page with a 5xx status into
        // server_error.
        QTest::newRow("500 page") << 500 << QByteArray("<html>oops</html>") << QByteArray("text/html") << "generic";
        QTest::newRow("401 does not sign out")
            << 401 << QByteArray(R"({"message":"unauthorized"})") << QByteArray("application/json") << "unauthorized";
    }

    void downloadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, code);
        bool hook = false;
        api_.onUnauthorized = [&hook] { hook = true; };
        bo_.server().answer(QStringLiteral("shaped"), 418, "{}"); // sets lastError to compare against
        runTask(api_.get(QStringLiteral("shaped")));
        bo_.server().answer(QStringLiteral("reports_export"), status, body, contentType);
        const auto out = runTask(api_.download(Json::object()));
        const auto e = out.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), code);
        QCOMPARE(e->status(), std::optional<int>(status));
        // Holds for the 401 row as well: a refused download does not run the hook.
        QVERIFY(!hook);
        // Still the code of the 418 answer, whose empty object gives invalid_response. A failed
        // download leaves the last error as it was.
        QCOMPARE(api_.lastError()->code(), QStringLiteral("invalid_response"));
    }

    void downloadWithoutConnection()
    {
        api_.setApiBase(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
        const auto e = runTask(api_.download(Json::object())).errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), QStringLiteral("no_connection"));
        // The detail begins with the kind of error, without the method and address that get() and
        // post() put in front.
        QVERIFY(e->detail()->startsWith(QStringLiteral("connection error")));
    }

    void probeReportsWhatItSaw()
    {
        // Answers with a redirect to ping, so the result has to describe the last address reached
        // and not the one asked for.
        bo_.server().route(QStringLiteral("moved"), [this](const HttpRequest&) {
            HttpResponse r = HttpResponse::text(302, "");
            r.headers.append({"Location", bo_.url(QStringLiteral("ping")).toEncoded()});
            return r;
        });
        const auto out = runTask(api_.probe(QStringLiteral("moved")));
        QVERIFY(out.value);
        const RawResult& r = *out.value;
        QCOMPARE(r.url, bo_.url(QStringLiteral("ping")).toString());
        QCOMPARE(r.status, std::optional<int>(200));
        QVERIFY(r.redirected);
        QVERIFY(r.contentType->contains(QStringLiteral("json")));
        QVERIFY(r.json && JsonRead::boolv(*r.json, "success"));
        QCOMPARE(r.error, std::nullopt);

        const auto post = runTask(api_.probe(QStringLiteral("auth_login"), QStringLiteral("POST")));
        // A refusal is a finding here, not an exception: the 422 comes back as an ordinary status.
        QCOMPARE(post.value->status, std::optional<int>(422));
        // A POST probe carries an empty JSON object as its body, not an empty body.
        QCOMPARE(bo_.log().last(QStringLiteral("auth_login")).rawBody, QByteArray("{}"));
    }

    // With nothing listening, the failure comes back inside the result: no status, an empty body
    // and a filled error text.
    void probeNeverThrows()
    {
        const quint16 port = deadPort();
        api_.setApiBase(QStringLiteral("http://127.0.0.1:%1").arg(port));
        const auto out = runTask(api_.probe(QStringLiteral("health")));
        QVERIFY(out.value);
        QCOMPARE(out.value->status, std::nullopt);
        QCOMPARE(out.value->body, QString());
        QVERIFY(out.value->error->startsWith(QStringLiteral("connection error")));
        // Nothing answered, so the address is the one that was asked for.
        QCOMPARE(out.value->url, QStringLiteral("http://127.0.0.1:%1/app/api_mobile/health.php").arg(port));
        QVERIFY(!out.value->redirected);
    }

    void snippet_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // Each run of blanks, line breaks and tabs shrinks to one space, and those at the ends
        // disappear.
        QTest::newRow("runs of blanks") << " a \n\t b  "
                                        << "a b";
        QTest::newRow("exactly 400") << QString(400, QLatin1Char('x')) << QString(400, QLatin1Char('x'));
        // The limit counts the text without the mark: 401 letters become 400 plus an ellipsis,
        // while exactly 400 stay as they are.
        QTest::newRow("401 is cut") << QString(401, QLatin1Char('x')) << QString(400, QLatin1Char('x')) + QChar(0x2026);
    }

    void snippet()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // Filled by hand, since snippet() needs nothing but the body.
        RawResult r;
        r.body = body;
        QCOMPARE(r.snippet(), expected);
    }

    void credentialsStayOnTheirHost_data()
    {
        QTest::addColumn<bool>("otherHost");
        QTest::newRow("same host") << false;
        QTest::newRow("another host") << true;
    }

    void credentialsStayOnTheirHost()
    {
        QFETCH(bool, otherHost);
        // A second server with its own log, so that what arrives after the redirect can be read on
        // the receiving side.
        BackofficeServer other;
        QVERIFY(other.listen(0));
        other.route(QStringLiteral("ping"), [](const HttpRequest&) { return Envelope::ok(); });
        // Both rows go through the same redirect from "hop"; only the target differs, so a
        // difference in the headers comes from the host alone.
        const QUrl target = otherHost
                                ? QUrl(QStringLiteral("http://localhost:%1/app/api_mobile/ping.php").arg(other.port()))
                                : bo_.url(QStringLiteral("ping"));
        bo_.server().route(QStringLiteral("hop"), [target](const HttpRequest&) {
            HttpResponse r = HttpResponse::text(307, "");
            r.headers.append({"Location", target.toEncoded()});
            return r;
        });
        AppStorage::setToken(QStringLiteral("secret-token"));
        const auto out = runTask(api_.get(QStringLiteral("hop")));
        // The redirect must be followed in both rows: the credentials are dropped, the request is
        // not.
        QVERIFY(out.value);
        const HttpRequest r =
            otherHost ? other.log().last(QStringLiteral("ping")) : bo_.log().last(QStringLiteral("ping"));
        QCOMPARE(headerOf(r, "Authorization"),
                 otherHost ? QStringLiteral("<none>") : QStringLiteral("Bearer secret-token"));
        QCOMPARE(headerOf(r, "X-Auth-Token"), otherHost ? QStringLiteral("<none>") : QStringLiteral("secret-token"));
        // Only the two token headers are withheld from another host; the ordinary client headers
        // still go along.
        QCOMPARE(headerOf(r, "X-App-Version"), QStringLiteral("2.1.2"));
    }

    void noSecretReachesTheLog()
    {
        // Static because a message handler is a plain function pointer, so the lambda cannot
        // capture anything. It keeps its contents between runs and is therefore cleared first.
        static QStringList lines;
        lines.clear();
        const auto previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { lines << m; });
        const QString token = bo_.tokenFor();
        AppStorage::setToken(token);
        runTask(api_.get(QStringLiteral("customers_list"), Json{{"page", 1}}));
        // The password contains a non-ASCII digit and the word secret, which the check below looks
        // for in the logged lines.
        runTask(api_.post(QStringLiteral("auth_login"),
                          Json{{"email", bo_.email().toStdString()}, {"password", "pw-\u0661-secret"}}));
        // Left without an answer so that the lines written for a timeout are examined too, not
        // just those of completed requests.
        bo_.server().hang(QStringLiteral("auth_me"));
        api_.setTimeouts({2000, 200, 2000, 2000});
        runTask(api_.get(QStringLiteral("auth_me")));
        // Put back before the checks, because a failing QVERIFY leaves the function at once and
        // the handler would stay installed.
        qInstallMessageHandler(previous);
        QVERIFY(!lines.isEmpty()); // the requests were logged
        for (const QString& line : lines) {
            // The token is looked for as a whole in each line, whichever of the three requests
            // wrote it.
            QVERIFY2(!line.contains(token), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("secret")), qPrintable(line));
        }
    }
};

QTEST_MAIN(TstApiClient)
#include "tst_api_client.moc"
