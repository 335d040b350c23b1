// The connection check against the test back office: each step's state, detail and advice for
// the answers a broken installation gives, and the report copied for support.
#include "core/api/api_client.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "features/diagnostics/connection_check_controller.h"
#include "tests/support/client_fixture.h"
#include "tests/support/task_runner.h"

#include <QTest>

namespace {

// The line breaks and spaces between the two elements matter: the "HTML page" case expects the
// step's detail to show that run as one single space, `</h1> <p>`.
const QString kHtml = QStringLiteral("<html><body><h1>It works</h1>\n\n   <p>hello</p></body></html>");

// A row without a hint reads as "-", so the data table can name "no hint" as a plain string and a
// failed comparison prints both sides.
QString hintOf(const ConnectionCheckRow& row)
{
    return row.outcome.hint.value_or(QStringLiteral("-"));
}

} // namespace

// Lets CheckState be a column of a data table, where values travel in a QVariant. The macro has to
// stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(CheckState)

class TstConnectionCheck : public QObject {
    Q_OBJECT

    ClientFixture client_;
    // Bound while the object is built, so `client_` has to be declared before it.
    BackofficeFixture& bo_ = client_.bo();

    // Runs all the steps on a controller of its own and returns the rows by value, since the
    // controller ends with the call. An empty list means that the run did not finish within 30
    // seconds or left its running flag set, so a caller should compare the size before it reads a
    // row.
    QList<ConnectionCheckRow> runChecks(const QString& publicHost = QStringLiteral("localhost"))
    {
        ConnectionCheckController c;
        // The first step looks this name up. "localhost" resolves without an outside network,
        // which lets the step pass on a machine that is offline.
        c.setPublicHost(publicHost);
        const auto out = runTask(c.run(), 30000);
        if (!out.finished || c.running.get())
            return {};
        return c.checks.items();
    }

private Q_SLOTS:
    void init() { client_.setUp(); }
    void cleanup() { client_.tearDown(); }

    void everyStepPassesAgainstAWorkingService()
    {
        ConnectionCheckController c;
        c.setPublicHost(QStringLiteral("localhost"));
        QList<QList<CheckState>> seen;
        // Copies the states at each notification, because after the run the controller holds only
        // the final ones and the order of the changes could no longer be checked.
        const Subscription s = c.checks.listen([&] {
            QList<CheckState> states;
            for (const ConnectionCheckRow& r : c.checks)
                states << r.outcome.state;
            seen << states;
        });
        QVERIFY(runTask(c.run(), 30000).finished);
        QVERIFY(!c.running.get());
        // The report is the failure message, so a failed run names the step and its detail.
        QVERIFY2(c.allOk(), qPrintable(c.report()));
        // Rows go from waiting through running to their result one after the other.
        QCOMPARE(seen.first(), QList<CheckState>(6, CheckState::Wait));
        // The second notification is the first step starting while the next still waits. One more
        // notification before that start would shift these indexes.
        QCOMPARE(seen[1][0], CheckState::Run);
        QCOMPARE(seen[1][1], CheckState::Wait);

        const QList<ConnectionCheckRow> rows = c.checks.items();
        // The test server is addressed by a literal IP, so the lookup gives the same text on both
        // sides of the arrow.
        QVERIFY(rows[1].outcome.detail.startsWith(QStringLiteral("127.0.0.1 → 127.0.0.1")));
        QVERIFY2(rows[2].outcome.detail.endsWith(QStringLiteral("\napi_version demo-1")),
                 qPrintable(rows[2].outcome.detail));
        // A request step's detail opens with the address asked, then the status and content type.
        // What the step read from the body comes after that.
        QVERIFY(rows[2].outcome.detail.startsWith(bo_.url(QStringLiteral("ping")).toString()
                                                  + QStringLiteral("\nHTTP 200 · application/json")));
        // The sign-in step passes on a refusal: the expected error code proves that the service is
        // there and read the request, with no account needed.
        QVERIFY(rows[4].outcome.detail.endsWith(QStringLiteral("\nmissing_credentials ✓")));
        QVERIFY(rows[5].outcome.detail.endsWith(
            QStringLiteral("\n✓ config · demo shop\n✓ database · in memory\n✓ tables")));
    }

    void noNetworkAtAll()
    {
        // The `.invalid` ending is reserved and never resolves. The public host below gets a
        // different such name, so the first two steps each fail on their own lookup.
        ApiClient::I().setApiBase(QStringLiteral("http://tolvaren-nowhere.invalid"));
        const QList<ConnectionCheckRow> rows = runChecks(QStringLiteral("public-nowhere.invalid"));
        QCOMPARE(rows.size(), 6);
        QCOMPARE(hintOf(rows[0]), QStringLiteral("diag.hint_internet"));
        QCOMPARE(hintOf(rows[1]), QStringLiteral("diag.hint_dns"));
        QVERIFY(rows[1].outcome.detail.startsWith(QStringLiteral("tolvaren-nowhere.invalid\n")));
        // A failed lookup does not end the run: the four request steps are still tried, and each
        // gives its own advice.
        for (int i = 2; i < 6; ++i) {
            QCOMPARE(rows[i].outcome.state, CheckState::Fail);
            QCOMPARE(hintOf(rows[i]), QStringLiteral("diag.hint_unreachable"));
        }
    }

    void answersOfABrokenService_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // Index into the list of rows, counted from 0: ping is 2, auth_login 4 and health 5.
        QTest::addColumn<int>("row");
        QTest::addColumn<CheckState>("state");
        QTest::addColumn<QString>("hint");
        // The word is matched with its case: "captcha" leads to the advice about blocking, while
        // "Captcha" two rows down counts as an ordinary web page.
        const QString captcha = QStringLiteral("<html>please solve the captcha</html>");
        QTest::newRow("HTML page") << "ping" << 200 << kHtml << 2 << CheckState::Fail << "diag.hint_html";
        QTest::newRow("captcha page") << "ping" << 200 << captcha << 2 << CheckState::Fail << "diag.hint_blocked";
        QTest::newRow("Captcha in another case")
            << "ping" << 200 << "<p>Captcha</p>" << 2 << CheckState::Fail << "diag.hint_html";
        // The status is weighed before the kind of body. The same page gives hint_html with 200,
        // hint_blocked with 403 and hint_500 with 502.
        QTest::newRow("403 page") << "ping" << 403 << kHtml << 2 << CheckState::Fail << "diag.hint_blocked";
        QTest::newRow("502 page") << "ping" << 502 << kHtml << 2 << CheckState::Fail << "diag.hint_500";
        // JSON that reports a failure only warns, since the service did answer in its own format.
        // With status 200 there is no advice, and with 500 the server error advice stays.
        QTest::newRow("success false") << "ping" << 200 << R"({"success":false})" << 2 << CheckState::Warn << "-";
        QTest::newRow("500 JSON") << "ping" << 500 << R"({"success":false,"message":"x"})" << 2 << CheckState::Warn
                                  << "diag.hint_500";
        QTest::newRow("missing health") << "health" << 404 << "not here" << 5 << CheckState::Fail << "diag.hint_404";
        // A 422 passes here even when its code is not missing_credentials, but a 404 means that
        // the endpoint is absent and fails.
        QTest::newRow("login 422 other code")
            << "auth_login" << 422 << R"({"success":false,"message":"invalid_input"})" << 4 << CheckState::Ok << "-";
        QTest::newRow("login 404") << "auth_login" << 404 << "" << 4 << CheckState::Fail << "diag.hint_404";
        // The body lists its steps, so the advice is hint_health although the status is 500. The
        // entry "junk" is no object and has to be passed over without spoiling the others.
        QTest::newRow("health step fails")
            << "health" << 500
            << R"({"steps":[{"step":"config","ok":true},{"step":"db","ok":false,"error":"no table x"},"junk"]})" << 5
            << CheckState::Fail << "diag.hint_health";
    }
    void answersOfABrokenService()
    {
        QFETCH(QString, endpoint);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, row);
        QFETCH(CheckState, state);
        QFETCH(QString, hint);
        // The type follows from the first character: a body opening with a brace goes out as JSON,
        // while "not here" and the empty body go out as HTML.
        const QByteArray type = body.startsWith(u'{') ? "application/json" : "text/html; charset=utf-8";
        bo_.server().answer(endpoint, status, body.toUtf8(), type);
        const QList<ConnectionCheckRow> rows = runChecks();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[row].outcome.state, state);
        QCOMPARE(hintOf(rows[row]), hint);
        // A row that warns or fails has to show the status it got, such as "HTTP 502 · " on a line
        // after the address. The health case has its own check below.
        if (state != CheckState::Ok && hint != QLatin1String("diag.hint_health"))
            QVERIFY2(rows[row].outcome.detail.contains(QStringLiteral("\nHTTP %1 · ").arg(status)),
                     qPrintable(rows[row].outcome.detail));
        if (QTest::currentDataTag() == QLatin1String("HTML page"))
            QVERIFY(rows[row].outcome.detail.endsWith(
                QStringLiteral("\n<html><body><h1>It works</h1> <p>hello</p></body></html>")));
        // A failed step's error stands on its own line, indented by three spaces. As the text ends
        // there, "junk" has left no line.
        if (hint == QLatin1String("diag.hint_health"))
            QVERIFY(rows[row].outcome.detail.endsWith(QStringLiteral("\n✓ config\n✗ db\n   no table x")));
    }

    void longBodiesAreCut()
    {
        // Of 1000 letters 400 remain, followed by an ellipsis. The line break in the expected
        // ending makes the length exact: with 401 letters an "a" would stand in its place.
        bo_.server().answer(QStringLiteral("ping"), 200, QByteArray(1000, 'a'), "text/html");
        const QList<ConnectionCheckRow> rows = runChecks();
        QVERIFY(rows[2].outcome.detail.endsWith(QStringLiteral("\n") + QString(400, u'a') + QStringLiteral("…")));
    }

    void reportForSupport()
    {
        // The report holds translated step titles, so the tables and the language have to be set
        // before it is compared with English text.
        Translation::instance().setTables(TextTables::bundled());
        Translation::instance().setLanguage(QStringLiteral("en"));
        bo_.server().answer(QStringLiteral("health"), 404, "gone", "text/plain");
        // A failed request elsewhere is the client's last error.
        bo_.server().answer(QStringLiteral("customers_list"), 404, "gone", "text/plain", 1);
        QVERIFY(runTask(ApiClient::I().get(QStringLiteral("customers_list"))).error);
        ConnectionCheckController c;
        c.setPublicHost(QStringLiteral("localhost"));
        QVERIFY(runTask(c.run(), 30000).finished);
        QVERIFY(!c.allOk());
        // The report has three heading lines and an empty one, then a block for each step: the
        // mark with the title, the detail lines and an empty line.
        const QStringList lines = c.report().split(u'\n');
        QCOMPARE(lines[0], QStringLiteral("Tolvaren connection check"));
        QVERIFY(lines[1].startsWith(QStringLiteral("app 2.1.2 · windows ")));
        QCOMPARE(lines[2], QStringLiteral("API: ") + bo_.baseUrl().toString() + QStringLiteral("/app/api_mobile"));
        QCOMPARE(lines[3], QString());
        QCOMPARE(lines[4], QStringLiteral("[OK] Internet on this device"));
        QVERIFY(lines[5].startsWith(QStringLiteral("localhost → ")));
        QCOMPARE(lines[6], QString());
        // Searched for by its text, because the details above it take differing numbers of lines.
        // A missing line gives -1 and fails the next check.
        const qsizetype health = lines.indexOf(QStringLiteral("[FAIL] Server setup (health.php)"));
        QVERIFY(health > 0);
        QCOMPARE(lines[health + 1], bo_.url(QStringLiteral("health")).toString());
        const qsizetype last = lines.indexOf(QStringLiteral("last error: endpoint_missing"));
        QVERIFY2(last > health, qPrintable(c.report()));
        QVERIFY(lines[last + 1].startsWith(QStringLiteral("GET ")));
    }
};

// The controller needs an event loop but no widgets, so a core application is enough and no
// display is required.
QTEST_GUILESS_MAIN(TstConnectionCheck)
#include "tst_connection_check.moc"
