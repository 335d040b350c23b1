// The test back office itself, over real HTTP: what the client tests lean on must hold.
#include "tests/support/backoffice_fixture.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

namespace {

// Holds copies of everything the tests check, so an answer stays usable after its reply has been
// deleted.
struct Answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
    Json json; // null when the body is not JSON
};

// Expects a finished reply and empties it: readAll() takes the body out, so a second call on the
// same reply would see an empty one. Tests that hold a reply themselves therefore read it once.
Answer read(QNetworkReply* reply)
{
    Answer a;
    // With no HTTP answer the attribute is an invalid QVariant and toInt() gives 0, so a closed
    // connection never looks like a real status.
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.error = reply->error();
    a.contentType = reply->rawHeader("Content-Type");
    a.body = reply->readAll();
    // The last argument turns exceptions off: an HTML page, an empty body or JSON with text around
    // it yields a discarded value instead of throwing out of the test.
    a.json = Json::parse(a.body.constBegin(), a.body.constEnd(), nullptr, false);
    if (a.json.is_discarded())
        a.json = nullptr;
    return a;
}

// A token goes out in both header forms. An empty one sends neither header, which is how the tests
// make a request that is not signed in.
QNetworkRequest request(const QUrl& url, const QString& token = {})
{
    QNetworkRequest r(url);
    r.setRawHeader("Accept", "application/json");
    r.setRawHeader("X-Lang", "en");
    if (!token.isEmpty()) {
        r.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        r.setRawHeader("X-Auth-Token", token.toUtf8());
    }
    return r;
}

// Waits by running the event loop, which the reply needs in order to progress. False means the
// time ran out; the reply is then still running and is left to its owner.
bool finish(QNetworkReply* reply, int timeoutMs = 5000)
{
    return reply->isFinished() || QTest::qWaitFor([reply] { return reply->isFinished(); }, timeoutMs);
}

} // namespace

// Each test sends real requests through `nam_` to the server of `bo_`, then checks both sides: the
// answer the client got and the request the server logged. Plain exchanges use the blocking get()
// and post(). Tests about timing or lost answers hold the reply themselves, because they must act
// while it is still open.
class BackofficeServerTest : public QObject {
    Q_OBJECT

private:
    // Blocks until the answer is in. A timeout only warns here and returns what there is, so it is
    // the caller's comparison, usually of the status, that fails the test.
    Answer get(const QString& endpoint, const QUrlQuery& query = {}, const QString& token = {})
    {
        std::unique_ptr<QNetworkReply> reply(nam_.get(request(bo_.url(endpoint, query), token)));
        if (!finish(reply.get()))
            qWarning("no answer from %s", qPrintable(endpoint));
        return read(reply.get());
    }

    // The bytes of `json` are sent as given, not parsed and written again, so a test decides the
    // key order and spacing that reach the server.
    Answer post(const QString& endpoint, const QByteArray& json, const QString& token = {})
    {
        QNetworkRequest r = request(bo_.url(endpoint), token);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(nam_.post(r, json));
        if (!finish(reply.get()))
            qWarning("no answer from %s", qPrintable(endpoint));
        return read(reply.get());
    }

    // Declared before `nam_` and so destroyed after it: the client side is gone before the server
    // it talks to.
    BackofficeFixture bo_;
    QNetworkAccessManager nam_;

private Q_SLOTS:
    // Qt Test runs this before each test function and also before each data row, so counts of
    // logged, held or pending requests start from the fixture's reset state.
    void init() { bo_.reset(); }

    void envelope_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("tokenRole"); // "" none, "bad" an unknown token, else the account's role
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");

        QTest::newRow("public success") << "GET"
                                        << "ping" << QByteArray() << "" << 200 << true << "";
        QTest::newRow("signed-in success") << "GET"
                                           << "auth_me" << QByteArray() << "admin" << 200 << true << "";
        // An empty object lacks the credentials altogether and gets 422, whereas the wrong
        // password in the next row gets 401.
        QTest::newRow("service code") << "POST"
                                      << "auth_login" << QByteArray("{}") << "" << 422 << false
                                      << "missing_credentials";
        QTest::newRow("wrong password") << "POST"
                                        << "auth_login"
                                        << QByteArray(R"({"email":"owner@demo.tolvaren.test","password":"nope"})") << ""
                                        << 401 << false << "invalid_credentials";
        QTest::newRow("missing token") << "GET"
                                       << "customers_list" << QByteArray() << "" << 401 << false << "unauthorized";
        QTest::newRow("unknown token") << "GET"
                                       << "auth_me" << QByteArray() << "bad" << 401 << false << "unauthorized";
        // The technician's token is a valid one, so the refusal is 403; 401 is kept for a missing
        // or unknown token.
        QTest::newRow("missing permission")
            << "GET"
            << "customers_list" << QByteArray() << "technician" << 403 << false << "forbidden";
        QTest::newRow("owner only") << "POST"
                                    << "staff_login_as" << QByteArray(R"({"user_id":1})") << "technician" << 403
                                    << false << "forbidden";
    }

    void envelope()
    {
        QFETCH(QString, method);
        QFETCH(QString, endpoint);
        QFETCH(QByteArray, body);
        QFETCH(QString, tokenRole);
        QFETCH(int, status);
        QFETCH(bool, success);
        QFETCH(QString, message);

        const QString token = tokenRole.isEmpty()                 ? QString()
                              : tokenRole == QLatin1String("bad") ? QStringLiteral("0123456789abcdef")
                                                                  : bo_.tokenFor(tokenRole);
        // The body column counts for POST rows only; GET rows leave it empty.
        const Answer a = method == QLatin1String("GET") ? get(endpoint, {}, token) : post(endpoint, body, token);

        QCOMPARE(a.status, status);
        QVERIFY(a.contentType.startsWith("application/json"));
        // Has to come before the lookups below, since value() throws on anything that is not an
        // object.
        QVERIFY(a.json.is_object());
        // Compared as JSON values, so only a real boolean passes: a missing key gives null, and 1
        // or "true" would differ too.
        QVERIFY(a.json.value("success", Json()) == Json(success));
        // A success must not carry the key at all, not even empty. The empty message in the
        // success rows is therefore never compared.
        if (success)
            QVERIFY(!a.json.contains("message"));
        else
            QCOMPARE(QString::fromStdString(a.json.value("message", std::string())), message);
        // Shows that the token leads to the right account, not merely that some user came back.
        if (endpoint == QLatin1String("auth_me") && success)
            QCOMPARE(QString::fromStdString(a.json["user"].value("email", std::string())), bo_.email());
    }

    // The log keeps what arrived as it arrived: the raw query, and its keys in the order sent.
    void logKeepsKeyOrder()
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("limit"), QStringLiteral("5"));
        // The space and the ampersand test the escaping: the & must travel as %26, or the server
        // would see the value "a b" and a stray key "c".
        query.addQueryItem(QStringLiteral("search"), QStringLiteral("a b&c"));
        query.addQueryItem(QStringLiteral("sort"), QStringLiteral("name"));
        query.addQueryItem(QStringLiteral("active"), QStringLiteral("1"));
        const QString token = bo_.tokenFor();
        const Answer a = get(QStringLiteral("customers_list"), query, token);
        QCOMPARE(a.status, 200);

        // One entry only, so getting the token beforehand must not show up in the log.
        QCOMPARE(bo_.log().size(), 1);
        const HttpRequest logged = bo_.log().last(QStringLiteral("customers_list"));
        QCOMPARE(logged.method, QByteArray("GET"));
        QCOMPARE(logged.rawQuery, bo_.url(QStringLiteral("customers_list"), query).query(QUrl::FullyEncoded).toUtf8());
        QStringList keys;
        for (auto it = logged.query.begin(); it != logged.query.end(); ++it)
            keys << QString::fromStdString(it.key());
        // This order is not alphabetical on purpose: a container that sorts its keys would give
        // active, limit, page, search, sort.
        QCOMPARE(keys, QStringList({"page", "limit", "search", "sort", "active"}));
        QCOMPARE(QString::fromStdString(logged.query["search"].get<std::string>()), QStringLiteral("a b&c"));
        QCOMPARE(logged.header("x-lang").value_or(""), QByteArray("en"));
        QCOMPARE(logged.token(), token);

        // A JSON body keeps its key order too.
        post(QStringLiteral("auth_login"), R"({"zeta":1,"email":"","alpha":true})");
        const HttpRequest login = bo_.log().last(QStringLiteral("auth_login"));
        // The answer to this login does not matter, only its log entry. The raw bytes must match
        // what was sent, and so must the parsed body written out again; sorted keys would start
        // with "alpha" and fail the second check.
        QCOMPARE(login.rawBody, QByteArray(R"({"zeta":1,"email":"","alpha":true})"));
        QCOMPARE(QString::fromStdString(login.body.dump()), QStringLiteral(R"({"zeta":1,"email":"","alpha":true})"));
    }

    void multipartFieldsAndFiles()
    {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart field;
        field.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="user_id")");
        field.setBody("7");
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="photo"; filename="face.png")");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end after 8 bytes. The line break and two dashes after it look like the start of a
        // multipart boundary: a parser that cuts there without comparing the whole boundary would
        // keep 9 bytes of the 17.
        const QByteArray bytes("\x89PNG\r\n\x1a\n\0\r\n--tail", 17);
        file.setBody(bytes);
        form->append(field);
        form->append(file);
        std::unique_ptr<QNetworkReply> reply(nam_.post(request(bo_.url(QStringLiteral("users_photo"))), form));
        // The upload reads from the form while it is being sent, so the form must live as long as
        // the reply. As its child it is deleted together with it.
        form->setParent(reply.get());
        QVERIFY(finish(reply.get()));

        // The request carries no token and its answer is not checked; the test is about how the
        // server took the form apart.
        const HttpRequest logged = bo_.log().last(QStringLiteral("users_photo"));
        QVERIFY(!logged.bodyMalformed);
        // Form fields arrive as text, so the id is the string "7" and not a number.
        QCOMPARE(QString::fromStdString(logged.body.value("user_id", std::string())), QStringLiteral("7"));
        QCOMPARE(logged.files.size(), 1);
        QCOMPARE(logged.files[0].field, QStringLiteral("photo"));
        QCOMPARE(logged.files[0].fileName, QStringLiteral("face.png"));
        QCOMPARE(logged.files[0].contentType, QByteArray("image/png"));
        QCOMPARE(logged.files[0].data, bytes);
    }

    void cannedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");

        QTest::newRow("html error page") << 502 << QByteArray("<html><body>Bad Gateway</body></html>")
                                         << QByteArray("text/html");
        // This body does not parse as JSON, but the test compares raw bytes, so it must come
        // through with the noise untouched.
        QTest::newRow("json around noise")
            << 200 << QByteArray("Warning: x\n{\"success\":true}\ntrailer") << QByteArray("text/html");
        QTest::newRow("empty body, no type") << 200 << QByteArray() << QByteArray();
        QTest::newRow("service error") << 500 << QByteArray(R"({"message":"x"})") << QByteArray("application/json");
    }

    void cannedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);

        // Canned answers also stand in for endpoints the demo shop does not have.
        bo_.server().answer(QStringLiteral("anything_at_all"), status, body, contentType);
        // The second round shows that a canned answer stays in force and is not used up by the
        // first request.
        for (int round = 0; round < 2; ++round) {
            const Answer a = get(QStringLiteral("anything_at_all"));
            QCOMPARE(a.status, status);
            QCOMPARE(a.body, body);
            QCOMPARE(a.contentType, contentType);
        }
        bo_.server().clearOverrides();
        // Without the override the endpoint is unknown again, which proves that the earlier
        // answers came from it.
        QCOMPARE(get(QStringLiteral("anything_at_all")).status, 404);
    }

    void delayedAnswer()
    {
        // The delay of 300 ms is for one request only; the second ping below must not be slowed.
        bo_.server().delay(QStringLiteral("ping"), 300, 1);
        // Started before the request is sent, so the time measured cannot come out shorter than
        // the delay itself.
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QNetworkReply> slow(nam_.get(request(bo_.url(QStringLiteral("ping")))));
        // The slow request must have arrived before the quick one is sent, or the quick one could
        // take the single delay.
        QVERIFY(bo_.waitForRequests(1));
        // While the first waits, another request is answered at once.
        const Answer quick = get(QStringLiteral("ping"));
        QCOMPARE(quick.status, 200);
        QVERIFY(!slow->isFinished());
        QVERIFY(finish(slow.get()));
        QVERIFY(clock.elapsed() >= 300);
        const Answer a = read(slow.get());
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json.value("success", false), true);
    }

    // A held answer goes out only after a later request to the same endpoint has been answered,
    // and each carries what was true when it arrived.
    void outOfOrderAnswers()
    {
        bo_.server().holdForLater(QStringLiteral("customers_list"));
        const QString token = bo_.tokenFor();
        QList<int> finishedPages;
        auto ask = [&](int page) {
            QUrlQuery q;
            q.addQueryItem(QStringLiteral("page"), QString::number(page));
            q.addQueryItem(QStringLiteral("limit"), QStringLiteral("10"));
            QNetworkReply* reply = nam_.get(request(bo_.url(QStringLiteral("customers_list"), q), token));
            // `page` is captured by value because it is gone once `ask` returns. `finishedPages`
            // is captured by reference and is declared before the replies, so it outlives them.
            connect(reply, &QNetworkReply::finished, this, [&finishedPages, page] { finishedPages << page; });
            return std::unique_ptr<QNetworkReply>(reply);
        };
        auto first = ask(1);
        // Page 1 must be at the server before page 2 is asked for; otherwise page 2 could be the
        // one held.
        QVERIFY(bo_.waitForRequests(1));
        QCOMPARE(bo_.server().heldCount(), 1);
        auto second = ask(2);
        QVERIFY(finish(first.get()));
        QVERIFY(finish(second.get()));

        // The order comes from the finished signals, not from the order of the two waits above.
        // Page 1 is held, page 2 is answered and then releases it, which gives 2, 1.
        QCOMPARE(finishedPages, QList<int>({2, 1}));
        QCOMPARE(read(first.get()).json["pagination"].value("page", 0), 1);
        QCOMPARE(read(second.get()).json["pagination"].value("page", 0), 2);
        QCOMPARE(bo_.server().heldCount(), 0);
    }

    void withheldAnswers()
    {
        bo_.server().closeWithoutAnswer(QStringLiteral("ping"));
        std::unique_ptr<QNetworkReply> closed(nam_.get(request(bo_.url(QStringLiteral("ping")))));
        QVERIFY(finish(closed.get()));
        QCOMPARE(closed->error(), QNetworkReply::RemoteHostClosedError);
        // No status at all, so the connection was closed before any response line was sent.
        QVERIFY(closed->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull());

        bo_.server().hang(QStringLiteral("auth_me"));
        QNetworkRequest r = request(bo_.url(QStringLiteral("auth_me")));
        // The server never answers, so the client has to give up by itself, well within the 5
        // seconds that finish() allows.
        r.setTransferTimeout(200);
        std::unique_ptr<QNetworkReply> hung(nam_.get(r));
        QVERIFY(finish(hung.get()));
        // Either error is accepted for a transfer timeout; what matters is that the client ended
        // the request.
        QVERIFY(hung->error() == QNetworkReply::OperationCanceledError || hung->error() == QNetworkReply::TimeoutError);
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), 1);
        // The request was logged once and still counts as pending on the server, though the client
        // has stopped waiting.
        QCOMPARE(bo_.server().pendingCount(), 1);
    }

    // A write carrying a request id is done once: the same body again gets the first answer,
    // another body under that id is refused; a refused attempt does not use the id up.
    void requestIdRepeated()
    {
        int runs = 0;
        // An endpoint made for this test. `runs` grows only when a note is really added, and the
        // new id is that count, so a repeated write would show in the answer.
        bo_.shop().post(QStringLiteral("notes_add"), {}, [&runs](const HttpRequest& r, const DemoSession&) {
            if (DemoShop::textOf(r.body, "text").isEmpty())
                return Envelope::fail(422, QStringLiteral("required"));
            return Envelope::ok({{"id", ++runs}});
        });
        const QString token = bo_.tokenFor();

        // Refused before `runs` is touched, so "a1" is still free and the next post under it gets
        // id 1.
        QCOMPARE(post(QStringLiteral("notes_add"), R"({"request_id":"a1","text":""})", token).status, 422);
        const Answer first = post(QStringLiteral("notes_add"), R"({"request_id":"a1","text":"hello"})", token);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.json.value("id", 0), 1);

        // The same fields in another order count as the same body, so the comparison cannot be one
        // of raw bytes.
        const Answer again = post(QStringLiteral("notes_add"), R"({"text":"hello","request_id":"a1"})", token);
        QCOMPARE(again.status, 200);
        // The stored answer comes back byte for byte; a second run would have returned id 2.
        QCOMPARE(again.body, first.body);

        const Answer other = post(QStringLiteral("notes_add"), R"({"request_id":"a1","text":"bye"})", token);
        QCOMPARE(other.status, 409);
        // The default is true, so a missing key fails the check as well.
        QCOMPARE(other.json.value("success", true), false);
        QCOMPARE(QString::fromStdString(other.json.value("message", std::string())),
                 QStringLiteral("duplicate_request"));

        // The text refused under "a1" goes through under a fresh id, so it is the pairing that was
        // refused and not the text.
        QCOMPARE(post(QStringLiteral("notes_add"), R"({"request_id":"a2","text":"bye"})", token).json.value("id", 0),
                 2);
        // Five posts, two runs: the refused, repeated and conflicting ones added nothing.
        QCOMPARE(runs, 2);
    }
};

// The tests need an event loop and the network but no windows, so a core application without a GUI
// is enough.
QTEST_GUILESS_MAIN(BackofficeServerTest)
#include "tst_backoffice_server.moc"
