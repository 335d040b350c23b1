// The REST client against a hostile back office over real HTTP: answers nested to crash the
// reader, a server that trickles, answers too large to hold, redirects to other schemes, back
// office addresses that would carry the token in the clear, and a stored token that would add
// headers of its own.
#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "core/utils/json_limits.h"
#include "core/utils/json_read.h"
#include "tests/support/api_failure.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/hostile_bodies.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The body is empty, so a redirect that is not followed leaves the client with an answer that is
// not JSON.
HttpResponse redirectTo(int status, const QByteArray& location)
{
    HttpResponse r = HttpResponse::text(status, "");
    r.headers.append({"Location", location});
    return r;
}

} // namespace

// The client is one object for the whole process, while the store and the server's state are made
// new for each row. Tests change the client's timeouts freely because init() sets them again. The
// server is real but local, so a test first prepares its answer and then runs the request to its
// end with runTask or apiFailureOf.
class TstHostileAnswers : public QObject {
    Q_OBJECT

    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    ApiClient& api_ = ApiClient::I();

private Q_SLOTS:
    void init()
    {
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        api_.setApiBase(bo_.baseUrl().toString());
        // Some tests shorten these to 300 or 400 ms; without the reset those limits would reach
        // the next test.
        api_.setTimeouts({2000, 2000, 2000, 2000});
    }

    void cleanup() { store_.reset(); }

    void deepNestingIsAnInvalidAnswer_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        // The outer object is one level, so 255 lists inside it reach the limit exactly.
        QTest::newRow("at the limit") << "ping" << hostile::nested(JsonLimits::kMaxDepth - 1) << true;
        // Here kMaxDepth lists sit inside the outer object, which makes one level more than the
        // limit: 256 + 1 = 257.
        QTest::newRow("one beyond") << "ping" << hostile::nested(JsonLimits::kMaxDepth) << false;
        QTest::newRow("60,000 lists as the ping answer") << "ping" << hostile::nested(60'000) << false;
        QTest::newRow("20,000 objects") << "customers_list" << hostile::nested(20'000, true) << false;
        // Stray text around the object takes the second road through the decoder.
        QTest::newRow("deep behind a warning") << "ping" << QByteArray("Warning: x\n") + hostile::nested(60'000) + "\n"
                                               << false;
        // Brackets inside texts are no nesting.
        QTest::newRow("brackets in a text")
            << "ping" << QByteArray("{\"success\":true,\"x\":\"") + QByteArray(5000, '[') + "\"}" << true;
    }

    void deepNestingIsAnInvalidAnswer()
    {
        QFETCH(QString, endpoint);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        // The status is 200 for every row, so a refusal can come only from the body.
        bo_.server().answer(endpoint, 200, body);
        const auto out = runTask(api_.get(endpoint));
        // Checked apart from the value, since a request that never ended would have neither a
        // value nor an error to look at.
        QVERIFY(out.finished);
        if (accepted) {
            QVERIFY(out.value);
            QVERIFY(JsonRead::boolv(*out.value, "success"));
            return;
        }
        const auto e = out.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), QStringLiteral("invalid_response"));
        // The error keeps the status that came with the answer, although the code says that the
        // body could not be used.
        QCOMPARE(e->status(), std::optional<int>(200));
    }

    // Headers, then one byte at a time: each byte restarts the silence limit, the deadline does not move.
    void aTricklingServerMeetsTheDeadline_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("GET") << "GET";
        QTest::newRow("POST") << "POST";
    }

    void aTricklingServerMeetsTheDeadline()
    {
        QFETCH(QString, method);
        api_.setTimeouts({300, 400, 2000, 2000}); // connect and receive: a deadline of 700 ms
        // One byte every 100 ms stays well inside the 400 ms receive limit, so the silence limit
        // alone would never end this request. The 200 bytes of padding alone need 20 s, which
        // leaves the 700 ms deadline as the only thing that can stop it.
        bo_.server().trickle(QStringLiteral("slow"), 100, Envelope::ok({{"pad", std::string(200, 'x')}}));
        QElapsedTimer clock;
        clock.start();
        const ApiException e = apiFailureOf(method == QLatin1String("GET") ? api_.get(QStringLiteral("slow"))
                                                                           : api_.post(QStringLiteral("slow")));
        QCOMPARE(e.code(), QStringLiteral("timeout"));
        // The headers had already arrived, yet a request cut off by the deadline reports no
        // status, because no complete answer came.
        QCOMPARE(e.status(), std::nullopt);
        QVERIFY2(e.detail()->contains(QStringLiteral("receive timeout: no complete answer within 700 ms")),
                 qPrintable(*e.detail()));
        // Bounded by the deadline, far below the 20 s the trickle would take.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    void aTrickleWithinTheDeadlineArrives()
    {
        // The deadline is 1000 + 1000 = 2000 ms. At 30 ms a byte that is enough for about 66
        // bytes, so the body has to stay as short as the bare envelope.
        api_.setTimeouts({1000, 1000, 1000, 1000});
        bo_.server().trickle(QStringLiteral("slow"), 30, Envelope::ok());
        const auto out = runTask(api_.get(QStringLiteral("slow")));
        QVERIFY(out.value);
        QVERIFY(JsonRead::boolv(*out.value, "success"));
    }

    void aProbeMeetsTheDeadlineToo()
    {
        api_.setTimeouts({300, 400, 2000, 2000});
        bo_.server().trickle(QStringLiteral("health"), 100, Envelope::ok({{"pad", std::string(200, 'x')}}));
        // A probe does not fail as get() does: the task ends with a value, and the trouble is
        // described in that value's error text while its status stays empty.
        const auto out = runTask(api_.probe(QStringLiteral("health")));
        QVERIFY(out.value);
        QCOMPARE(out.value->status, std::nullopt);
        QVERIFY2(out.value->error->startsWith(QStringLiteral("receive timeout")), qPrintable(*out.value->error));
    }

    void anOversizedAnswerIsRefused()
    {
        bo_.server().answer(QStringLiteral("customers_list"), 200, hostile::padded(ApiClient::kMaxAnswerBytes));
        const ApiException e = apiFailureOf(api_.get(QStringLiteral("customers_list")));
        QCOMPARE(e.code(), QStringLiteral("invalid_response"));
        // The status is known even though the body was refused for its size; this differs from a
        // timeout, which reports none.
        QCOMPARE(e.status(), std::optional<int>(200));
        QVERIFY2(e.detail()->contains(QStringLiteral("answer larger than")), qPrintable(*e.detail()));

        const auto probed = runTask(api_.probe(QStringLiteral("customers_list")));
        QVERIFY(probed.value);
        // What had been read before the limit is not handed out: the probe's body is empty and
        // only the error text explains why.
        QCOMPARE(probed.value->body, QString());
        QVERIFY(probed.value->error && probed.value->error->contains(QStringLiteral("answer larger than")));
    }

    // %1 and %2 are filled in by the test, because the path of the temporary file and the address
    // of the local server are known only at run time.
    void redirectsStayOnTheWeb_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("followed");
        QTest::newRow("a local file") << QByteArray("file://%1") << false;
        // This address carries its own answer, which would pass for a success if the client
        // followed it.
        QTest::newRow("a data address") << QByteArray(R"(data:application/json,{"success":true})") << false;
        QTest::newRow("another scheme") << QByteArray("ftp://127.0.0.1/ping.php") << false;
        QTest::newRow("http on the same host") << QByteArray("%2") << true;
    }

    void redirectsStayOnTheWeb()
    {
        QFETCH(QByteArray, location);
        QFETCH(bool, followed);
        // A file the redirect could reach, holding an answer that would pass for a success.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("answer.json"));
        TempStore::write(file, R"({"success":true,"leaked":true})");
        // Rows without a placeholder pass through both replacements unchanged.
        location.replace("%1", QFile::encodeName(file));
        location.replace("%2", bo_.url(QStringLiteral("ping")).toEncoded());
        bo_.server().route(QStringLiteral("moved"),
                           [location](const HttpRequest&) { return redirectTo(302, location); });

        const auto out = runTask(api_.get(QStringLiteral("moved")));
        QVERIFY(out.finished);
        if (followed) {
            QVERIFY(out.value);
            // Following the redirect has to end at ping: no "leaked" in the answer, and exactly
            // one ping request in the server's log.
            QVERIFY(!out.value->contains("leaked"));
            QCOMPARE(bo_.log().count(QStringLiteral("ping")), 1);
            return;
        }
        // The 3xx itself is the answer: not JSON, so not a success.
        const auto e = out.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(e->code(), QStringLiteral("invalid_response"));
        QCOMPARE(e->status(), std::optional<int>(302));
    }

    // A usable token has from one to kMaxTokenLength visible ASCII characters in these rows. The
    // two rows around the limit differ by a single character, so a limit moved by one breaks one
    // of them.
    void aStoredTokenOnlyGoesOutWhenUsable_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("sent");
        QTest::newRow("CR LF and a header") << "abc\r\nX-Injected: 1" << false;
        QTest::newRow("1 MiB") << QString(1 << 20, u'a') << false;
        QTest::newRow("one beyond the longest") << QString(AppStorage::kMaxTokenLength + 1, u'a') << false;
        QTest::newRow("a blank") << "abc def" << false;
        QTest::newRow("a tab") << "abc\tdef" << false;
        QTest::newRow("beyond ASCII") << QStringLiteral("abc\u00e9") << false;
        QTest::newRow("the longest") << QString(AppStorage::kMaxTokenLength, u'a') << true;
        // Shows that punctuation is allowed, so a stricter check of letters and digits alone would
        // fail here.
        QTest::newRow("a token of the service") << "0f3a9c:Zx-_.~+/=" << true;
    }

    // A token an earlier version (or anyone with the store file) kept, read at the next start: one
    // that breaks the header's rules counts as no token and never reaches a request.
    void aStoredTokenOnlyGoesOutWhenUsable()
    {
        QFETCH(QString, token);
        QFETCH(bool, sent);
        // The token is sealed and written straight into the container, without
        // AppStorage::setToken, so what is tested is the reading of a stored token and not the
        // saving of one.
        const std::optional<QString> sealed = Protector::protectText(token);
        QVERIFY(sealed);
        QVERIFY(AppStorage::container().set(QStringLiteral("token"), sealed->toStdString()));
        TempStore::restart();

        QCOMPARE(AppStorage::token(), sent ? std::optional(token) : std::nullopt);
        // An unusable token does not make the request fail; it goes out without one and is still
        // answered.
        QVERIFY(runTask(api_.get(QStringLiteral("ping"))).value);
        const HttpRequest ping = bo_.log().last(QStringLiteral("ping"));
        QVERIFY(!ping.header("X-Injected"));
        // Both headers carry the token or neither does. toLatin1() loses nothing here, since the
        // rows that are sent hold ASCII only.
        QCOMPARE(ping.header("X-Auth-Token"), sent ? std::optional(token.toLatin1()) : std::nullopt);
        QCOMPARE(ping.header("Authorization"), sent ? std::optional("Bearer " + token.toLatin1()) : std::nullopt);
    }

    void plainHttpOnlyToThisComputer_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://backoffice.example.com" << true;
        QTest::newRow("https with a port") << "https://198.51.100.7:8443" << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8765" << true;
        QTest::newRow("http to the loopback range") << "http://127.8.9.10" << true;
        // Host names do not depend on case, so the mixed spelling has to count as localhost.
        QTest::newRow("http to localhost") << "http://LocalHost:9000" << true;
        QTest::newRow("http to ::1") << "http://[::1]:8765" << true;
        QTest::newRow("http to a name") << "http://backoffice.example.com" << false;
        QTest::newRow("http to a private address") << "http://192.168.1.20" << false;
        QTest::newRow("http to a name starting like loopback") << "http://127.0.0.1.example.com" << false;
        QTest::newRow("another scheme") << "ftp://127.0.0.1" << false;
        // Three slashes leave the host empty, so https alone is not enough to be accepted.
        QTest::newRow("no host") << "https:///app" << false;
        QTest::newRow("empty") << "" << false;
    }

    void plainHttpOnlyToThisComputer()
    {
        QFETCH(QString, base);
        QFETCH(bool, accepted);
        // No value means the address is accepted; otherwise the value is the text that explains
        // the refusal. No request is sent.
        const std::optional<QString> problem = ApiClient::baseProblem(base);
        QCOMPARE(!problem.has_value(), accepted);
        if (problem)
            QVERIFY2(problem->contains(QStringLiteral("TOLVAREN_API_BASE")), qPrintable(*problem));
    }
};

QTEST_GUILESS_MAIN(TstHostileAnswers)
#include "tst_hostile_answers.moc"
