// The demo shop's sign-up, site, photo and repair endpoints answer what their callers read, over real HTTP;
// and the standalone back office answers ping the way `make run` and curl reach it.
#include "core/state/text_tables.h"
#include "tests/support/backoffice_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Parsed once: every test starts from it.
const Json& builtInSeed()
{
    // Built on the first call and handed out as a const reference, so a test that needs other data
    // copies it first, as filterSeed does, and later tests still get the unchanged seed.
    static const Json seed = DemoShop::builtInSeed();
    return seed;
}

// What a test sees of one HTTP exchange. The status stays 0 when no HTTP answer came, which equals
// none of the statuses expected here, so a lost answer fails the first status check.
struct Answer {
    int status = 0;
    Json json; // null when the body is not JSON
};

// An empty token leaves the Authorization header out altogether, which is how the "no token" rows
// reach their 401. The language defaults to English, so tests that compare translated labels must
// pass their own.
QNetworkRequest request(const QUrl& url, const QString& token, const QByteArray& lang = "en")
{
    QNetworkRequest r(url);
    r.setRawHeader("X-Lang", lang);
    if (!token.isEmpty())
        r.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return r;
}

// Turns a running request into a finished Answer, so the tests read as plain sequential calls. It
// takes over the reply and must be handed one that nobody else deletes.
Answer finish(QNetworkReply* reply)
{
    // The reply is deleted on every way out, and with it whatever was made its child, such as the
    // form in upload. Status and body are therefore copied into the Answer before the return.
    std::unique_ptr<QNetworkReply> owned(reply);
    // qWaitFor keeps the event loop turning, which the network manager needs to make progress; a
    // blocking sleep would never see the reply finish. After five seconds the wait is given up
    // with a warning, and the caller's status check does the failing.
    if (!reply->isFinished() && !QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        qWarning("no answer from %s", qPrintable(reply->url().toString()));
    Answer a;
    // Without an HTTP answer the attribute is an invalid variant, and toInt makes 0 of it.
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // The last argument turns exceptions off: a body that is not JSON gives a discarded value,
    // which then becomes null. An HTML error page thus shows up as a failed check in the test and
    // not as an exception thrown here.
    a.json = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (a.json.is_discarded())
        a.json = nullptr;
    return a;
}

QString text(const Json& v, const char* key)
{
    return DemoShop::textOf(v, key);
}

// Keeps the order of the rows, so comparing the result with a list checks sorting and paging as
// well as the choice of rows. A row without r_id reads as 0, an id no ticket of filterSeed has.
QList<int> ids(const Json& rows)
{
    QList<int> out;
    for (const Json& r : rows)
        out << r.value("r_id", 0);
    return out;
}

// Local time as "2024-05-01 14:30:00". The format has a fixed width, so left(10) gives the date
// and left(16) the date with hours and minutes; several tests cut it that way.
QString stamp(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gives yyyy-MM-dd, the same text as the first ten characters of a stamp, so the two can be
// compared directly. Negative numbers are days in the past.
QString day(qint64 daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate);
}

// A ticket as the shop stores it, `createdDays` and `dueDays` from now.
Json ticket(int id, int sCode, int customer, const char* status, int technician, int createdDays, int dueDays,
            const char* brand, const char* model)
{
    // Read once, so the creation time and the first status_log entry carry the very same second.
    const QDateTime now = QDateTime::currentDateTime();
    // The amounts are the same for all tickets and ticketAsShown relies on them: 1000 total less
    // 250 paid leaves 750, the parts cost 2 x 120.5 = 241, and the profit is 1000 - 400 - 241 =
    // 359.
    return {
        {"r_id", id},
        {"s_code", sCode},
        {"track", QStringLiteral("KD-T%1").arg(id).toStdString()},
        {"c_id", customer},
        {"device_id", 1},
        {"device", "Phone"},
        {"brand", brand},
        {"model", model},
        {"problem", "Screen cracked"},
        {"status", status},
        {"technician_id", technician},
        {"total", 1000},
        {"paid", 250},
        {"cost", 400},
        {"created", stamp(now.addDays(createdDays)).toStdString()},
        {"due_at", stamp(now.addDays(dueDays)).toStdString()},
        {"warranty_days", 30},
        {"status_log", Json::array({{{"status", "pending"}, {"at", stamp(now.addDays(createdDays)).toStdString()}}})},
        {"parts", Json::array({{{"rp_id", 7}, {"name", "Screen"}, {"qty", 2}, {"cost", 120.5}}})}};
}

// Five tickets of the first branch with known dates, people and states, and one of the second branch.
Json filterSeed()
{
    // A copy in which only the tickets and their reference day are replaced. Customers, accounts
    // and branches stay those of the built-in seed, so the customer and technician ids below must
    // exist there.
    Json seed = builtInSeed();
    // With today as the reference day the stored dates are shown as written. A different day here
    // shifts them all, which ticketAsShown and writtenTimesReadAsNow make use of.
    seed["repairs_dates_as_of"] = day(0).toStdString();
    // Chosen so that each filter has a distinct result. Tickets 2 and 3 are open and past due; 4
    // is past due but delivered, 5 is cancelled, 1 is due in two days. Ticket 6 has another s_code
    // and must not show up in any list or count. New tickets here change the expected rows and
    // counts of listFilters_data.
    seed["repairs"] = Json::array({
        ticket(1, 1001, 1003, "pending", 2, -1, 2, "Apple", "iPhone 11"),
        ticket(2, 1001, 1005, "progress", 2, -5, -2, "Samsung", "Galaxy S21"),
        ticket(3, 1001, 1006, "ready", 0, -10, -8, "Xiaomi", "Redmi Note 12"),
        ticket(4, 1001, 1003, "delivered", 2, -20, -18, "Apple", "iPhone 13"),
        ticket(5, 1001, 1009, "cancelled", 0, -3, 5, "Google", "Pixel 7"),
        ticket(6, 1002, 1090, "pending", 0, -1, 2, "Apple", "iPhone 11"),
    });
    return seed;
}

// The length is given because the text has zero bytes in it; without it the array would end at the
// first of them. It is just the beginning of a PNG, with no picture data, and the photo rows show
// that this is enough for an upload to be accepted.
const QByteArray kPng("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

} // namespace

// All tests share one fixture and one network manager. A slot ending in _data fills a table, and
// Qt Test runs the slot of the same name once for each row, with init before it. The helpers wait
// for the answer before they return, so a test can look into the shop's data right after a call.
class DemoEndpointsTest : public QObject {
    Q_OBJECT

private:
    // An empty role gives an empty token, which request turns into a call without an Authorization
    // header. Data rows can so ask for "not signed in" with the same column that names the role.
    QString tokenOf(const QString& role) { return role.isEmpty() ? QString() : bo_.tokenFor(role); }

    // The query is ordinary query text such as "page=1&limit=25"; an empty one sends no
    // parameters.
    Answer get(const QString& endpoint, const QString& query, const QString& token = {}, const QByteArray& lang = "en")
    {
        return finish(nam_.get(request(bo_.url(endpoint, QUrlQuery(query)), token, lang)));
    }

    // Sends the body as JSON text and waits for the answer. The content type is set here because
    // Qt cannot know it from a plain byte array.
    Answer post(const QString& endpoint, const Json& body, const QString& token = {})
    {
        QNetworkRequest r = request(bo_.url(endpoint), token);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return finish(nam_.post(r, QByteArray::fromStdString(body.dump())));
    }

    // Sends a photo as a browser form would. Both parts can be left out: an empty userId means the
    // caller's own account, and a null photo gives a form without a file, which is the case the
    // "no file" row needs.
    Answer upload(const QString& token, const QByteArray& photo, const QString& userId)
    {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        if (!userId.isEmpty()) {
            QHttpPart field;
            field.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="user_id")");
            field.setBody(userId.toUtf8());
            form->append(field);
        }
        // Tests for null and not for empty: an empty but non-null array would still be sent, as a
        // file part of zero bytes.
        if (!photo.isNull()) {
            QHttpPart file;
            // File name and type claim a PNG whatever the bytes are, so the "not an image" row can
            // be refused on its content alone.
            file.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="photo"; filename="me.png")");
            file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
            file.setBody(photo);
            form->append(file);
        }
        // No content type is set on the request itself: for a multipart form the network manager
        // writes that header, including the boundary between the parts.
        QNetworkReply* reply = nam_.post(request(bo_.url(QStringLiteral("users_photo")), token), form);
        // The form has to live until it has been sent, so it cannot be deleted here. As a child of
        // the reply it goes when finish deletes the reply.
        form->setParent(reply);
        return finish(reply);
    }

    // A sign-up that passes every check. Rows that test a refusal change single fields of it, so
    // an added required field belongs here too or the "register" row starts to fail.
    static Json registration()
    {
        return {{"u_name", "Lina Berg"},
                {"u_email", "lina@example.test"},
                {"u_phone", "+49 151 2345678"},
                {"u_password", "secret-77"},
                {"s_name", "Nova Fix"},
                {"s_country", 2},
                {"s_city", "Köln"},
                {"s_currency", "EUR"},
                {"store_type", "phones"},
                {"device_name", "windows"}};
    }

    // Declared before nam_ and so destroyed after it: the client side is gone before the fixture
    // is taken down.
    BackofficeFixture bo_;
    QNetworkAccessManager nam_;

private Q_SLOTS:
    void init()
    {
        // Runs before each data row as well as before each plain test. Without the reload the
        // address registered by the "register" row would still be there later, and
        // registrationCreatesTheAccount would get 409 where it expects 200.
        bo_.shop().load(builtInSeed());
        bo_.reset();
    }

    // Each row: the request, and what the caller reads of the answer. A check is a JSON pointer that must
    // be present, or "pointer=value" with the value as JSON.
    void answers_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("input"); // query text for GET, a JSON body for POST
        QTest::addColumn<QString>("role");  // the signed-in account's role; empty: no token
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("checks");

        // Lays the given fields over the valid sign-up, so a row fails just for the fields it
        // names. With body({}) the changes are empty, the loop does not run and the valid sign-up
        // goes out as it is.
        const auto body = [](Json changes) {
            Json b = registration();
            for (auto it = changes.begin(); it != changes.end(); ++it)
                b[it.key()] = it.value();
            return QString::fromStdString(b.dump());
        };

        // Asked for without a token, since the caller has no account yet. The pointers name no
        // values, so the seed's lists can change as long as the fields the form reads are there.
        QTest::newRow("sign-up options") << "GET"
                                         << "lookup_signup"
                                         << ""
                                         << "" << 200 << ""
                                         << QStringList{"/store_types/0/key",      "/store_types/0/label",
                                                        "/store_types/0/icon_url", "/store_types/0/devices/0",
                                                        "/countries/0/id",         "/countries/0/code",
                                                        "/countries/0/name",       "/countries/0/calling_code",
                                                        "/countries/0/flag",       "/countries/0/currency",
                                                        "/currencies/TRY",         "/currencies/EUR"};
        QTest::newRow("countries") << "GET"
                                   << "lookup_countries"
                                   << ""
                                   << "" << 200 << ""
                                   << QStringList{"/data/0/id", "/data/0/name", "/data/0/calling_code", "/data/0/flag",
                                                  "/data/0/code"};

        // The answer already holds what a signed-in client needs: token, account, store, branches
        // and permissions. Some values are echoed from the request, while the calling code "+49"
        // is worked out from s_country 2.
        QTest::newRow("register") << "POST"
                                  << "auth_register" << body({}) << "" << 200 << ""
                                  << QStringList{"/token",
                                                 "/user/role=\"admin\"",
                                                 "/user/email=\"lina@example.test\"",
                                                 "/store/name=\"Nova Fix\"",
                                                 "/store/currency=\"EUR\"",
                                                 "/store/calling_code=\"+49\"",
                                                 "/store/phone=\"+49 151 2345678\"",
                                                 "/branches/0/current=true",
                                                 "/permissions/users=true",
                                                 "/warranty",
                                                 "/field_show",
                                                 "/support"};
        // All failing fields are reported in one answer. Missing text fields are "required", but a
        // missing country, currency or store type counts as a wrong choice and gets its own
        // invalid_ code.
        QTest::newRow("register, nothing filled") << "POST"
                                                  << "auth_register"
                                                  << "{}"
                                                  << "" << 422 << "validation_failed"
                                                  << QStringList{"/errors/u_name=\"required\"",
                                                                 "/errors/u_email=\"required\"",
                                                                 "/errors/u_password=\"required\"",
                                                                 "/errors/u_phone=\"required\"",
                                                                 "/errors/s_name=\"required\"",
                                                                 "/errors/s_country=\"invalid_country\"",
                                                                 "/errors/s_currency=\"invalid_currency\"",
                                                                 "/errors/store_type=\"invalid_store_type\""};
        // Each value is present but breaks one rule: the address has no dot after the @, the
        // password has five characters, the phone number has four digits, and the three choices
        // are not on the lists.
        QTest::newRow("register, bad values")
            << "POST"
            << "auth_register"
            << body({{"u_email", "lina@example"},
                     {"u_password", "12345"},
                     {"u_phone", "12 34"},
                     {"s_country", 999},
                     {"s_currency", "XXX"},
                     {"store_type", "boats"}})
            << "" << 422 << "validation_failed"
            << QStringList{"/errors/u_email=\"invalid_email\"",       "/errors/u_password=\"password_too_short\"",
                           "/errors/u_phone=\"invalid_phone\"",       "/errors/s_country=\"invalid_country\"",
                           "/errors/s_currency=\"invalid_currency\"", "/errors/store_type=\"invalid_store_type\""};
        QTest::newRow("register, e-mail taken")
            << "POST"
            << "auth_register" << body({{"u_email", " Owner@Demo.Tolvaren.test "}}) << "" << 409 << "email_exists"
            << QStringList{"/errors/u_email=\"email_exists\""};

        QTest::newRow("reset, known address") << "POST"
                                              << "auth_forgot_password"
                                              << R"({"email":"owner@demo.tolvaren.test"})"
                                              << "" << 200 << "" << QStringList{};
        // Must look just like the row before it; resetAnswersAlikeForUnknownAddresses compares the
        // two bodies in full.
        QTest::newRow("reset, unknown address") << "POST"
                                                << "auth_forgot_password"
                                                << R"({"email":"nobody@example.test"})"
                                                << "" << 200 << "" << QStringList{};
        // Two blanks count as nothing entered, so the answer is "required" and not
        // "invalid_email".
        QTest::newRow("reset, empty") << "POST"
                                      << "auth_forgot_password"
                                      << R"({"email":"  "})"
                                      << "" << 422 << "required" << QStringList{};
        QTest::newRow("reset, malformed") << "POST"
                                          << "auth_forgot_password"
                                          << R"({"email":"owner@demo"})"
                                          << "" << 422 << "invalid_email" << QStringList{};

        // The values come from the built-in seed, so a change to its site or its bookings has to
        // be followed here.
        QTest::newRow("site, owner") << "GET"
                                     << "site_info"
                                     << ""
                                     << "admin" << 200 << ""
                                     << QStringList{"/available=true",
                                                    "/url=\"https://kestrel.sites.demo.tolvaren.test\"",
                                                    "/published=true", "/new_bookings=2"};
        // Signed in but without the right gives 403. The next row has no token at all and gives
        // 401, so a client can tell when it should ask for a new sign-in.
        QTest::newRow("site, staff") << "GET"
                                     << "site_info"
                                     << ""
                                     << "technician" << 403 << "forbidden" << QStringList{};
        QTest::newRow("site, no token") << "GET"
                                        << "site_info"
                                        << ""
                                        << "" << 401 << "unauthorized" << QStringList{};

        // The 33 tickets at 25 to a page make two pages, the second with 8. The total and the
        // "all" count agree because no filter is set. Overdue and pending are checked for presence
        // only, while delivered and cancelled are pinned to numbers.
        QTest::newRow("repairs") << "GET"
                                 << "repairs_list"
                                 << "page=1&limit=25"
                                 << "technician" << 200 << "" << QStringList{"/data/0/r_id",
                                                                             "/data/0/track",
                                                                             "/data/0/status",
                                                                             "/data/0/status_label",
                                                                             "/data/0/is_overdue",
                                                                             "/data/0/client/name",
                                                                             "/data/0/client/phone",
                                                                             "/data/0/device_title",
                                                                             "/data/0/problem",
                                                                             "/data/0/total",
                                                                             "/data/0/paid",
                                                                             "/data/0/remaining",
                                                                             "/data/0/currency=\"TRY\"",
                                                                             "/data/0/due_at",
                                                                             "/data/0/technician",
                                                                             "/pagination/page=1",
                                                                             "/pagination/pages=2",
                                                                             "/pagination/total=33",
                                                                             "/counts/all=33",
                                                                             "/counts/overdue",
                                                                             "/counts/pending",
                                                                             "/counts/delivered=13",
                                                                             "/counts/cancelled=1"};
        QTest::newRow("repairs, no token") << "GET"
                                           << "repairs_list"
                                           << ""
                                           << "" << 401 << "unauthorized" << QStringList{};

        // The money adds up from the seed: 1850 total less 1850 paid leaves 0, and 1850 less 950
        // cost less 650 for one part leaves a profit of 250. The WhatsApp number is digits only
        // with the country code in front, the form that wa.me links take.
        QTest::newRow("repair") << "GET"
                                << "repairs_detail"
                                << "id=5001"
                                << "admin" << 200 << ""
                                << QStringList{"/repair/r_id=5001",
                                               "/repair/track=\"KD-24001\"",
                                               "/repair/device_title=\"Apple iPhone 11\"",
                                               "/repair/status=\"delivered\"",
                                               "/repair/status_label=\"Delivered\"",
                                               "/repair/is_overdue=false",
                                               "/repair/created",
                                               "/repair/due_at",
                                               "/repair/technician/name=\"Emre Tekin\"",
                                               "/repair/warranty/days=90",
                                               "/repair/warranty/end",
                                               "/repair/warranty/active=true",
                                               "/repair/warranty/left",
                                               "/repair/warranty_of=0",
                                               "/repair/can_edit=true",
                                               "/repair/approval=\"\"",
                                               "/repair/client/name=\"Ahmet Yılmaz\"",
                                               "/repair/client/address",
                                               "/repair/currency=\"TRY\"",
                                               "/repair/total=1850",
                                               "/repair/paid=1850",
                                               "/repair/remaining=0",
                                               "/repair/cost=950",
                                               "/repair/profit=250",
                                               "/repair/tracking_url=\"http://127.0.0.1/shop/kestrel/track/KD-24001\"",
                                               "/repair/problem",
                                               "/repair/fault_type=\"Battery\"",
                                               "/repair/serial",
                                               "/repair/pass",
                                               "/repair/pattern",
                                               "/repair/extras_list/0=\"Case\"",
                                               "/repair/notes",
                                               "/repair/device_id=1",
                                               "/repair/brand_id=11",
                                               "/repair/model_id=102",
                                               "/repair/warranty_days=90",
                                               "/parts/0/rp_id",
                                               "/parts/0/name",
                                               "/parts/0/qty=1",
                                               "/parts/0/cost=650",
                                               "/parts_cost=650",
                                               "/status_log/0/status=\"pending\"",
                                               "/status_log/3/status=\"delivered\"",
                                               "/status_log/0/at",
                                               "/whatsapp/phone=\"905367661619\"",
                                               "/whatsapp/current/url",
                                               "/whatsapp/current/text",
                                               "/whatsapp/by_status/ready/url",
                                               "/whatsapp/templates/0/title",
                                               "/whatsapp/templates/0/url"};
        // A claim points back at the ticket whose warranty it uses, here 5001. That ticket itself
        // has warranty_of 0 in the row above, the value for a ticket that is no claim.
        QTest::newRow("repair, warranty claim") << "GET"
                                                << "repairs_detail"
                                                << "id=5015"
                                                << "admin" << 200 << "" << QStringList{"/repair/warranty_of=5001"};
        // Reading and editing are separate rights: the cashier gets the full answer with 200, and
        // can_edit tells the client not to offer changes.
        QTest::newRow("repair, cashier cannot edit")
            << "GET"
            << "repairs_detail"
            << "id=5020"
            << "cashier" << 200 << "" << QStringList{"/repair/can_edit=false", "/repair/status=\"pending\""};
        // Text that is no number is refused as malformed input with 422; a proper number that
        // matches no ticket gets 404 in the next row.
        QTest::newRow("repair, bad id") << "GET"
                                        << "repairs_detail"
                                        << "id=abc"
                                        << "admin" << 422 << "invalid_id" << QStringList{};
        QTest::newRow("repair, unknown") << "GET"
                                         << "repairs_detail"
                                         << "id=999"
                                         << "admin" << 404 << "repair_not_found" << QStringList{};
        // The answer is the same as for an id that does not exist, so a caller cannot find out
        // which numbers another branch uses.
        QTest::newRow("repair, other branch") << "GET"
                                              << "repairs_detail"
                                              << "id=5034"
                                              << "admin" << 404 << "repair_not_found" << QStringList{};
        QTest::newRow("repair, no token") << "GET"
                                          << "repairs_detail"
                                          << "id=5001"
                                          << "" << 401 << "unauthorized" << QStringList{};
    }

    // Sends the row's request and checks the answer in a fixed order: status first, then the
    // common frame, then the row's own checks.
    void answers()
    {
        QFETCH(QString, method);
        QFETCH(QString, endpoint);
        QFETCH(QString, input);
        QFETCH(QString, role);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, checks);

        const QString token = tokenOf(role);
        const Answer a = method == QLatin1String("GET") ? get(endpoint, input, token)
                                                        : post(endpoint, Json::parse(input.toStdString()), token);
        QCOMPARE(a.status, status);
        // Has to come before the reads below: value() throws on anything but an object, and finish
        // returns null for a body that is not JSON.
        QVERIFY(a.json.is_object());
        // Ties the success flag to the status: true with 200, false with anything else. A missing
        // flag reads as null, equals neither and fails.
        QVERIFY(a.json.value("success", Json()) == Json(status == 200));
        if (status != 200)
            QCOMPARE(text(a.json, "message"), message);
        for (const QString& check : checks) {
            // Splits at the first "=" only, so a value may hold further ones. "/repair/total=1850"
            // becomes the pointer "/repair/total" and the JSON number 1850; texts need their
            // quotes. Without "=" the index is -1, and left(-1) returns the whole string as the
            // pointer.
            const qsizetype eq = check.indexOf(QLatin1Char('='));
            const Json::json_pointer pointer(check.left(eq).toStdString());
            // Presence is tested first because at() throws on a path that is not there. The second
            // check compares JSON values, so 650 also matches 650.0.
            QVERIFY2(a.json.contains(pointer), qPrintable(check));
            if (eq >= 0)
                QVERIFY2(
                    a.json.at(pointer) == Json::parse(check.mid(eq + 1).toStdString()),
                    qPrintable(check + QStringLiteral(" but is ") + QString::fromStdString(a.json.at(pointer).dump())));
        }
    }

    // The new owner is signed in with the answer's token, and the address cannot be registered twice.
    void registrationCreatesTheAccount()
    {
        const Answer first = post(QStringLiteral("auth_register"), registration());
        QCOMPARE(first.status, 200);
        // This token comes from the sign-up itself. The calls to auth_me and repairs_list below
        // work with it, without a login in between.
        const QString token = text(first.json, "token");
        const Answer me = get(QStringLiteral("auth_me"), {}, token);
        QCOMPARE(me.status, 200);
        QCOMPARE(text(me.json["user"], "name"), QStringLiteral("Lina Berg"));

        // A separate sign-in with the same password shows that the account was stored and not just
        // described in the answer.
        const Answer login =
            post(QStringLiteral("auth_login"), {{"email", "lina@example.test"}, {"password", "secret-77"}});
        QCOMPARE(login.status, 200);

        const Answer again = post(QStringLiteral("auth_register"), registration());
        QCOMPARE(again.status, 409);
        QCOMPARE(text(again.json, "message"), QStringLiteral("email_exists"));
        // The new store has none of the demo store's tickets.
        QCOMPARE(get(QStringLiteral("repairs_list"), {}, token).json["pagination"].value("total", -1), 0);
    }

    // Known or not, the answer is the same; only a known account gets a reset link.
    void resetAnswersAlikeForUnknownAddresses()
    {
        // The address is written with blanks and capitals on purpose: it must still find the
        // owner's account.
        const Answer known = post(QStringLiteral("auth_forgot_password"), {{"email", " OWNER@demo.tolvaren.test "}});
        const Answer unknown = post(QStringLiteral("auth_forgot_password"), {{"email", "nobody@example.test"}});
        QCOMPARE(known.status, unknown.status);
        // Compares the whole bodies, so even an added hint in one of them would fail the test.
        QVERIFY(known.json == unknown.json);
        // Read after both calls: one entry shows that the known address made a reset and the
        // unknown one did not. The entry holds the address as the account has it, not as it was
        // typed.
        const Json& resets = bo_.shop().data()["password_resets"];
        QCOMPARE(resets.size(), std::size_t(1));
        QCOMPARE(text(resets[0], "email"), bo_.email());
    }

    void photo_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("userId");  // empty: the account's own photo
        QTest::addColumn<QByteArray>("file"); // null: no file part
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("changedUser"); // whose photo_url now holds the upload; 0: nobody's

        // The technician's account has id 2. With no user_id sent, the photo must go to the
        // account the token belongs to.
        QTest::newRow("own photo") << "technician"
                                   << "" << kPng << 200 << "" << 2;
        QTest::newRow("staff photo by the owner") << "admin"
                                                  << "3" << kPng << 200 << "" << 3;
        // The cashier's own id is 3, so naming it needs no right over other accounts. The next row
        // sends the same id as the technician and is refused.
        QTest::newRow("own photo by id") << "cashier"
                                         << "3" << kPng << 200 << "" << 3;
        QTest::newRow("staff photo without the right") << "technician"
                                                       << "3" << kPng << 403 << "forbidden" << 0;
        QTest::newRow("unknown account") << "admin"
                                         << "99" << kPng << 404 << "not_found" << 0;
        QTest::newRow("bad id") << "admin"
                                << "x" << kPng << 422 << "invalid_id" << 0;
        // QByteArray() is null, so upload leaves the file part out. An empty literal in its place
        // would test something else.
        QTest::newRow("no file") << "admin"
                                 << "1" << QByteArray() << 422 << "no_file" << 0;
        // The part is still labelled image/png and me.png, so a 422 here means that the bytes were
        // looked at and the label was not believed.
        QTest::newRow("not an image") << "admin"
                                      << "" << QByteArray("<?php echo 1; ?>") << 422 << "invalid_input" << 0;
        QTest::newRow("no token") << ""
                                  << "" << kPng << 401 << "unauthorized" << 0;
    }

    void photo()
    {
        QFETCH(QString, role);
        QFETCH(QString, userId);
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, changedUser);

        const Answer a = upload(tokenOf(role), file, userId);
        QCOMPARE(a.status, status);
        if (status != 200) {
            QCOMPARE(text(a.json, "message"), message);
        } else {
            // The photo comes back as a data URL with the uploaded bytes in base64, unchanged, so
            // the client can show it without another request.
            QCOMPARE(text(a.json, "photo_url"),
                     QStringLiteral("data:image/png;base64,") + QString::fromLatin1(kPng.toBase64()));
        }
        // Looks at all three accounts, so a photo stored with the wrong one is found too. In the
        // refused rows changedUser is 0, which equals none of these ids, so no account may match.
        for (int id = 1; id <= 3; ++id) {
            const QString url = text(bo_.shop().user(id), "photo_url");
            // The test for an empty url matters when the upload was refused: the answer then has
            // no photo_url, and an account without a photo would otherwise count as equal to it.
            QCOMPARE(url == text(a.json, "photo_url") && !url.isEmpty(), id == changedUser);
        }
        // The profile reload that follows an upload shows the new photo.
        if (changedUser != 0 && userId.isEmpty())
            QCOMPARE(text(get(QStringLiteral("auth_me"), {}, tokenOf(role)).json["user"], "photo_url"),
                     text(a.json, "photo_url"));
    }

    void listFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("counts"); // all, overdue, pending, progress, ready, delivered, cancelled

        // The counts when nothing narrows them: five tickets in the branch, one in each of the
        // five states. The two overdue ones are counted a second time under their own states, so
        // the numbers after "all" do not add up to it.
        const QString all = QStringLiteral("5 2 1 1 1 1 1");
        // Newest goes by creation: 1, 3, 5, 10 and 20 days ago. It is also the order of the rows
        // below that name no sort.
        QTest::newRow("newest first") << "page=1&limit=25" << QList<int>{1, 5, 2, 3, 4} << 5 << 1 << all;
        QTest::newRow("oldest first") << "page=1&limit=25&sort=oldest" << QList<int>{4, 3, 2, 5, 1} << 5 << 1 << all;
        // Closed tickets are sorted along with the open ones: ticket 4, due 18 days ago, comes
        // first although it has been delivered.
        QTest::newRow("soonest due first") << "page=1&limit=25&sort=due" << QList<int>{4, 3, 2, 1, 5} << 5 << 1 << all;
        // The tab picks two rows, yet the counts stay those of all five tickets, so the other tabs
        // keep their numbers while one is open.
        QTest::newRow("overdue tab") << "page=1&limit=25&overdue=1" << QList<int>{2, 3} << 2 << 1 << all;
        QTest::newRow("status tab") << "page=1&limit=25&status=pending" << QList<int>{1} << 1 << 1 << all;
        // A search does narrow the counts: tickets 1 and 4 remain, one pending and one delivered,
        // neither overdue. The search ignores capitals.
        QTest::newRow("customer name") << "page=1&limit=25&search=ahmet" << QList<int>{1, 4} << 2 << 1
                                       << "2 0 1 0 0 1 0";
        // The number is typed with a leading 0, while the "repair" row above shows the same number
        // starting with 90. Both spellings have to lead to the same customer.
        QTest::newRow("phone digits") << "page=1&limit=25&search=05367661619" << QList<int>{1, 4} << 2 << 1
                                      << "2 0 1 0 0 1 0";
        QTest::newRow("tracking number") << "page=1&limit=25&search=kd-t3" << QList<int>{3} << 1 << 1
                                         << "1 1 0 0 1 0 0";
        QTest::newRow("device") << "page=1&limit=25&search=galaxy" << QList<int>{2} << 1 << 1 << "1 1 0 1 0 0 0";
        // Tickets 1, 2 and 4 belong to technician 2. Ticket 2 is the overdue one, so the counts
        // read 3 in all, 1 overdue, then one each of pending, progress and delivered.
        QTest::newRow("technician") << "page=1&limit=25&technician=2" << QList<int>{1, 2, 4} << 3 << 1
                                    << "3 1 1 1 0 1 0";
        // The period is about the day of receipt: tickets 5 and 2 came in 3 and 5 days ago and lie
        // inside, those from 1 and 10 days ago outside. No ticket sits on either end day.
        QTest::newRow("received between") << QStringLiteral("page=1&limit=25&from=%1&to=%2").arg(day(-6), day(-2))
                                          << QList<int>{5, 2} << 2 << 1 << "2 1 0 1 0 0 1";
        // The rows follow both filters, the counts just the technician, so they equal those of the
        // "technician" row.
        QTest::newRow("overdue of a technician")
            << "page=1&limit=25&overdue=1&technician=2" << QList<int>{2} << 1 << 1 << "3 1 1 1 0 1 0";
        // At two to a page the order 1 5, 2 3, 4 gives three pages, and the second holds 2 and 3.
        QTest::newRow("second page") << "page=2&limit=2" << QList<int>{2, 3} << 5 << 3 << all;
        // A page after the last is no error: the status is 200, the rows are empty, and total and
        // pages still tell the client where the list ends.
        QTest::newRow("past the end") << "page=4&limit=2" << QList<int>{} << 5 << 3 << all;
    }

    // Filters pick rows; the tab counts follow search, technician and period but not the tab.
    void listFilters()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, rows);
        QFETCH(int, total);
        QFETCH(int, pages);
        QFETCH(QString, counts);

        // Replaces what init has loaded. The token is fetched after the load, here and in the
        // other tests that swap the seed, so the sign-in is made against the data under test.
        bo_.shop().load(filterSeed());
        const Answer a = get(QStringLiteral("repairs_list"), query, bo_.tokenFor());
        QCOMPARE(a.status, 200);
        QCOMPARE(ids(a.json["data"]), rows);
        // The default of -1 cannot be a real total, so a missing field fails and is not mistaken
        // for zero.
        QCOMPARE(a.json["pagination"].value("total", -1), total);
        QCOMPARE(a.json["pagination"].value("pages", -1), pages);
        QStringList got;
        // The keys must stand in the order of the counts column, since the numbers are joined into
        // one text and compared as such.
        for (const char* key : {"all", "overdue", "pending", "progress", "ready", "delivered", "cancelled"})
            got << QString::number(a.json["counts"].value(key, -1));
        QCOMPARE(got.join(QLatin1Char(' ')), counts);
        // No ticket here is awaiting, but the count must be sent all the same: 0 passes, a missing
        // key reads as -1 and fails.
        QCOMPARE(a.json["counts"].value("awaiting", -1), 0);
    }

    // What the service works out for a ticket: overdue only for open tickets past their due time, money left,
    // the status in the caller's language, and seed dates moved to today.
    void ticketAsShown()
    {
        // With the seed's day three days ahead of today, its dates move three days back.
        Json seed = filterSeed();
        seed["repairs_dates_as_of"] = day(3).toStdString();
        bo_.shop().load(seed);
        const QString token = bo_.tokenFor();

        const Answer list = get(QStringLiteral("repairs_list"), QStringLiteral("sort=oldest"), token, "tr");
        QCOMPARE(list.status, 200);
        QList<bool> overdue;
        // A missing flag reads as true, which fails at the closed tickets 4 and 5, where false is
        // expected.
        for (const Json& row : list.json["data"])
            overdue << row.value("is_overdue", true);
        // So the pending ticket due in two days is overdue too; closed tickets never are.
        QCOMPARE(ids(list.json["data"]), QList<int>({4, 3, 2, 5, 1}));
        QCOMPARE(overdue, QList<bool>({false, true, true, false, true}));

        const Answer a = get(QStringLiteral("repairs_detail"), QStringLiteral("id=2"), token, "tr");
        QCOMPARE(a.status, 200);
        const Json& repair = a.json["repair"];
        QCOMPARE(text(repair, "status_label"), QStringLiteral("İşlemde"));
        // 1000 total less 250 paid.
        QVERIFY(repair.value("remaining", Json()) == Json(750));
        // 1000 total less 400 cost less 241 for parts.
        QVERIFY(repair.value("profit", Json()) == Json(359));
        // Two screens at 120.5 each. The JSON comparison treats 241 and 241.0 as equal, so it does
        // not matter which of them the service sends.
        QVERIFY(a.json.value("parts_cost", Json()) == Json(241));
        QCOMPARE(text(repair["client"], "name"), QStringLiteral("Fatma Kaya"));
        // Ticket 2 was written as received 5 days ago, and the shift of three days makes it 8. Its
        // log entry in the next line has to move by the same amount, or the history would start
        // after the ticket does.
        QCOMPARE(text(repair, "created").left(10), day(-8));
        QCOMPARE(text(a.json["status_log"][0], "at").left(10), day(-8));
        // Not delivered yet: the warranty runs from the day of delivery.
        QVERIFY(repair["warranty"] == Json({{"days", 30}, {"end", nullptr}}));
        QCOMPARE(text(a.json["whatsapp"], "phone"), QStringLiteral("905315446318"));
        const QString url = text(a.json["whatsapp"]["current"], "url");
        // Just the beginning is compared, because the encoded message follows. The message itself
        // is checked unencoded in the next line, by the device name that has to be filled into it.
        QVERIFY2(url.startsWith(QLatin1String("https://wa.me/905315446318?text=")), qPrintable(url));
        QVERIFY(text(a.json["whatsapp"]["current"], "text").contains(QLatin1String("Samsung Galaxy S21")));
    }

    // The status names the back office sends are the application's own words in each language.
    void statusNamesAreTheApplicationsWords_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* language : {"ar", "de", "en", "fr", "tr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void statusNamesAreTheApplicationsWords()
    {
        QFETCH(QString, language);
        // The expected words come from the application's own tables and not from this test, so a
        // reworded status needs no change here, but the back office has to follow it.
        const auto words = TextTables::bundled().value(language);
        // The limit lies above the 33 tickets of the branch, so one page holds them all and no
        // state is missed on a second one.
        const Answer a =
            get(QStringLiteral("repairs_list"), QStringLiteral("limit=100"), bo_.tokenFor(), language.toLatin1());
        QCOMPARE(a.status, 200);
        QSet<QString> seen;
        for (const Json& row : a.json["data"]) {
            const QString code = text(row, "status");
            QCOMPARE(text(row, "status_label"), words.value(QStringLiteral("status.") + code));
            seen << code;
        }
        // Guards the loop above, which would pass on an empty list: at least five different states
        // must have been compared.
        QVERIFY2(seen.size() >= 5, qPrintable(QStringList(seen.begin(), seen.end()).join(u',')));
    }

    // The sign-up's store types are named in the caller's language: each label its own, with as
    // many devices as in English.
    void storeTypesSpeakTheCallersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cars");
        // One label is written out for each language. English has no row because it is what the
        // others are compared with.
        QTest::newRow("ar") << "ar"
                            << "سيارات ودراجات نارية";
        QTest::newRow("de") << "de"
                            << "Autos & Motorräder";
        QTest::newRow("fr") << "fr"
                            << "Voitures et motos";
        QTest::newRow("tr") << "tr"
                            << "Otomobil ve motosiklet";
    }
    void storeTypesSpeakTheCallersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, cars);
        // Copied by value, since the Answer it is taken from is gone at the end of the statement;
        // a reference would dangle.
        const Json english = get(QStringLiteral("lookup_signup"), QString(), {}, "en").json["store_types"];
        const Answer a = get(QStringLiteral("lookup_signup"), QString(), {}, language.toLatin1());
        QCOMPARE(a.status, 200);
        const Json& types = a.json["store_types"];
        QCOMPARE(types.size(), english.size());
        for (std::size_t i = 0; i < types.size(); ++i) {
            // The lists are compared position by position, so the order of the types must not
            // depend on the language.
            QCOMPARE(text(types[i], "key"), text(english[i], "key"));
            // A label equal to the English one counts as not translated, so a language that uses
            // the very same word would fail here.
            QVERIFY2(text(types[i], "label") != text(english[i], "label"), qPrintable(text(types[i], "label")));
            QCOMPARE(types[i]["devices"].size(), english[i]["devices"].size());
            // The keys label_in and devices_in must not reach the caller, who gets just the one
            // label and the one device list.
            QVERIFY(!types[i].contains("label_in") && !types[i].contains("devices_in"));
            // Differing from English does not prove the right language, so one type is compared
            // with its exact words.
            if (text(types[i], "key") == QLatin1String("cars"))
                QCOMPARE(text(types[i], "label"), cars);
        }
    }

    // A technician's writes to a colleague's ticket are refused and change nothing, whichever
    // the write; his own ticket takes the change.
    void writesToAColleaguesTicketAreRefused_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("status") << "repairs_update_status"
                                << R"({"repair_id":2,"status":"ready"})" << 403;
        // Every ticket of filterSeed has a part with rp_id 7, so the 403 cannot come from a part
        // that is not there.
        QTest::newRow("part returned") << "repairs_parts"
                                       << R"({"repair_id":2,"action":"remove","rp_id":7})" << 403;
        QTest::newRow("photo removed") << "repairs_photo"
                                       << R"({"repair_id":2,"remove":1})" << 403;
        QTest::newRow("approval asked") << "repairs_approval_request"
                                        << R"({"repair_id":2,"mode":"none"})" << 403;
        QTest::newRow("edited") << "repairs_edit"
                                << R"({"id":2,"problem":"Battery"})" << 403;
        // The counter-check: the same endpoint as in the first row, but ticket 1 belongs to
        // technician 2, the account that signs in. Without it, a service that refused every write
        // would pass.
        QTest::newRow("his own ticket") << "repairs_update_status"
                                        << R"({"repair_id":1,"status":"ready"})" << 200;
    }
    void writesToAColleaguesTicketAreRefused()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, body);
        QFETCH(int, status);
        Json seed = filterSeed();
        // Index 1 is the ticket with r_id 2. It moves from technician 2, who signs in below, to
        // technician 4 and so becomes a colleague's.
        seed["repairs"][1]["technician_id"] = 4;
        bo_.shop().load(seed);
        // Has to be a copy, taken after the load and before the request; a reference would follow
        // the change and the comparison would always be equal.
        const Json before = bo_.shop().data()["repairs"];
        const Answer a = post(endpoint, Json::parse(body.toStdString()), bo_.tokenFor(QStringLiteral("technician")));
        QCOMPARE(a.status, status);
        // Works both ways: a refused write must leave the whole ticket list equal to the copy, and
        // the accepted one must make it differ.
        QCOMPARE(bo_.shop().data()["repairs"] == before, status != 200);
    }

    // What the back office writes now reads as now, as the seed's stored times do: a status
    // change, a delivery and the warranty that runs from it.
    void writtenTimesReadAsNow()
    {
        Json seed = filterSeed();
        // A reference day 400 days back moves the seed's dates 400 days forward when shown. A time
        // written now must not be moved along with them, or the delivery below would read as 400
        // days from today.
        seed["repairs_dates_as_of"] = day(-400).toStdString();
        bo_.shop().load(seed);
        const QString token = bo_.tokenFor();
        QCOMPARE(post(QStringLiteral("repairs_update_status"),
                      {{"repair_id", 3}, {"status", "delivered"}, {"pay_full", 1}, {"pay_method", "cash"}}, token)
                     .status,
                 200);
        const Answer a = get(QStringLiteral("repairs_detail"), QStringLiteral("id=3"), token);
        QCOMPARE(a.status, 200);
        // New log entries are added at the end, so the last one is the delivery that was just
        // made.
        QCOMPARE(text(a.json["status_log"].back(), "at").left(10), day(0));
        // The ticket has 30 days of warranty and they count from the delivery today, not from its
        // creation or due date.
        QCOMPARE(text(a.json["repair"]["warranty"], "end").left(10), day(30));
        QVERIFY(a.json["repair"]["warranty"].value("active", false));
    }

    // A new ticket's tracking number is none the shop's tickets have.
    void aNewTicketsTrackIsItsOwn()
    {
        const QString token = bo_.tokenFor();
        // Filled from the shop's stored list and not from repairs_list, so the other branch's
        // tickets are included and a number may not repeat across branches either.
        QSet<QString> tracks;
        for (const Json& t : bo_.shop().data()["repairs"])
            tracks << text(t, "track");
        // Twice, because the second ticket must differ from the first new one as well; the insert
        // at the end of the loop sees to that.
        for (int i = 0; i < 2; ++i) {
            const Answer a = post(QStringLiteral("repairs_add"),
                                  {{"client", 1003},
                                   {"device", 1},
                                   {"brand", 11},
                                   {"problem", "Cracked screen"},
                                   {"status", "pending"},
                                   {"due_at", stamp(QDateTime::currentDateTime().addDays(1)).left(16).toStdString()}},
                                  token);
            // On failure this prints the service's message, which says more than the bare status
            // would.
            QVERIFY2(a.status == 200, qPrintable(text(a.json, "message")));
            const QString track = text(a.json, "track");
            QVERIFY2(!track.isEmpty() && !tracks.contains(track), qPrintable(track));
            tracks << track;
        }
    }

    // The curl check of `make run`: the standalone back office on a free port answers ping.
    void standaloneAnswersPing()
    {
        const QString exe = qEnvironmentVariable("TOLVAREN_BACKOFFICE_EXE");
        // The path of the program comes from the environment. When it is missing the test fails
        // and is not skipped, so a wrong test setup gets noticed.
        QVERIFY2(!exe.isEmpty(), "TOLVAREN_BACKOFFICE_EXE is not set");
        // The directory and the seed file in it are removed at the end of the test. It is declared
        // before the process and therefore outlives it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile seed(dir.filePath(QStringLiteral("seed.json")));
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write(QByteArray::fromStdString(builtInSeed().dump()));
        // Closing writes out what is still buffered, so the program finds the complete file when
        // it starts.
        seed.close();

        QProcess process;
        process.setProgram(exe);
        // Port 0 lets the system pick a free port, so the test does not collide with a back office
        // already running. The number is then known only from the program's output.
        process.setArguments(
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), seed.fileName()});
        process.start();
        QVERIFY(process.waitForStarted());
        QByteArray out;
        // With the multiline option ^ and $ match at line ends, so the line is found even if
        // others stand around it. The group captures the address with its port.
        static const QRegularExpression listening(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$"),
                                                  QRegularExpression::MultilineOption);
        QRegularExpressionMatch match;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Output may arrive in pieces, so it is collected and the whole of it searched
                // again each time.
                out += process.readAllStandardOutput();
                match = listening.match(QString::fromUtf8(out));
                // Also stops when the program has ended: a failed start is reported at once, with
                // its output, and not after the full five seconds.
                return match.hasMatch() || process.state() == QProcess::NotRunning;
            },
            5000));
        QVERIFY2(match.hasMatch(), out.constData());

        // Built by hand and not with bo_.url, since this request goes to the separate program. It
        // carries neither token nor language.
        const Answer a =
            finish(nam_.get(QNetworkRequest(QUrl(match.captured(1) + QStringLiteral("/app/api_mobile/ping.php")))));
        // The program is stopped before the checks, because a failing QCOMPARE leaves the function
        // at once and would skip anything after it.
        process.kill();
        process.waitForFinished();
        QCOMPARE(a.status, 200);
        QVERIFY(a.json.value("success", Json()) == Json(true));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(DemoEndpointsTest)
#include "tst_demo_endpoints.moc"
