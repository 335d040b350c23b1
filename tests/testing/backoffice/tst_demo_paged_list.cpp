// The back office's paged-list helper, over real HTTP: two endpoints built on it over a fixed table of rows
// answer page, limit, search, sort and tab the way every list endpoint of the back office does.
#include "testing/backoffice/demo_paged_list.h"
#include "tests/support/backoffice_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

namespace {

// Stored newest first, so that neither the default order nor a tie's order is the order they come in.
const Json& rows()
{
    // Parsed once, on the first call, and kept until the program ends, so the row pointers that
    // all() hands out stay valid for every request.
    static const Json table = Json::parse(R"([
        {"id": 7, "name": "Gül Yıldız",   "phone": "0532 111 99 88", "tab": "gone",  "score": 7, "note": ""},
        {"id": 6, "name": "Fatih Ali",    "phone": "0555 123 45 67", "tab": "red",   "score": 2, "note": ""},
        {"id": 5, "name": "Elif Şahin",   "phone": "0544 111 22 00", "tab": "blue",  "score": 9, "note": ""},
        {"id": 4, "name": "Deniz Ak",     "phone": "",               "tab": "green", "score": 1, "note": "ali"},
        {"id": 3, "name": "Can Demir",    "phone": "0532 777 88 99", "tab": "red",   "score": 5, "note": ""},
        {"id": 2, "name": "Berna Öztürk", "phone": "0533 444 55 66", "tab": "blue",  "score": 3, "note": ""},
        {"id": 1, "name": "Ali Kaya",     "phone": "0532 111 22 33", "tab": "red",   "score": 5, "note": ""}
    ])");
    return table;
}

// Gives pointers into the static table, in stored order (ids 7 down to 1). That order is what an
// endpoint without sorts shows, and what decides between rows that tie.
QList<const Json*> all()
{
    QList<const Json*> out;
    for (const Json& row : rows())
        out.append(&row);
    return out;
}

// "paged_rows": 3 a page by default, 5 at most; names and phones searched, sorted by id or by score, tabs by
// the rows' "tab" with "all", each row shown as its id alone, and the asked tab echoed as an extra key.
HttpResponse tabbedList(const HttpRequest& r)
{
    // The tab lambda further down captures this string by value. An absent or empty tab lets every
    // row through, so it filters nothing.
    const QString tab = DemoShop::textOf(r.query, "tab");
    return DemoPagedList(3, 5)
        .searchIn(DemoPagedList::fields({"name"}))
        .searchPhonesIn(DemoPagedList::fields({"phone"}))
        .sortBy(QStringLiteral("id"), [](const Json& a, const Json& b) { return a["id"] < b["id"]; })
        .sortBy(QStringLiteral("score"), [](const Json& a, const Json& b) { return a["score"] > b["score"]; })
        .tabs(
            {{"all", 0}, {"red", 0}, {"blue", 0}, {"green", 0}},
            [](const Json& row) {
                // Each row counts under "all" and under its own tab. Row 7 has the tab "gone",
                // which is not among the listed tabs, so it shows up in "all" alone: 7 there
                // against 3 + 2 + 1 = 6 in the others.
                return QStringList{QStringLiteral("all"), DemoShop::textOf(row, "tab")};
            },
            [tab](const Json& row) { return tab.isEmpty() || DemoShop::textOf(row, "tab") == tab; })
        .show([](const Json& row) {
            return Json{{"id", row["id"]}};
        })
        .answer(r.query, all(), {{"tab", tab.toStdString()}});
}

// "paged_plain": 2 a page by default, 4 at most, and nothing else.
HttpResponse plainList(const HttpRequest& r)
{
    // With no sorts, search fields, tabs or show function, rows come whole and in stored order,
    // and the answer is expected to have no "counts" key.
    return DemoPagedList(2, 4).answer(r.query, all());
}

// Reduces a page to its ids in order, so that one comparison checks both which rows came and how
// they were sorted. A row without an id would read as 0, which no row in the table has.
QList<int> ids(const Json& data)
{
    QList<int> out;
    for (const Json& row : data)
        out << row.value("id", 0);
    return out;
}

} // namespace

class DemoPagedListTest : public QObject {
    Q_OBJECT

private:
    // Fetches one answer and blocks until it is there. A timeout, a status other than 200 and a
    // body that is not JSON all come back as null, so callers check is_object() before they look
    // inside.
    Json get(const QString& endpoint, const QString& query)
    {
        // The query goes in as written, so special characters in the test rows have to be
        // percent-encoded already, such as %20 for a blank.
        std::unique_ptr<QNetworkReply> reply(nam_.get(QNetworkRequest(bo_.url(endpoint, QUrlQuery(query)))));
        // qWaitFor keeps the event loop running, without which the reply could not finish. It
        // gives up after 5 seconds.
        if (!reply->isFinished() && !QTest::qWaitFor([&reply] { return reply->isFinished(); }, 5000))
            return nullptr;
        // A request that got no HTTP answer has no status attribute. It then reads as 0 and ends
        // here too.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return nullptr;
        const QByteArray body = reply->readAll();
        // The last argument turns parse exceptions off: a malformed body gives a discarded value,
        // which the next line turns into null.
        const Json json = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
        return json.is_discarded() ? Json(nullptr) : json;
    }

    BackofficeFixture bo_;
    QNetworkAccessManager nam_;

private Q_SLOTS:
    void initTestCase()
    {
        // Registered once for the whole run, while init() resets the fixture before every data
        // row. The tests depend on the endpoints still being there after a reset.
        bo_.shop().publicGet(QStringLiteral("paged_rows"), tabbedList);
        bo_.shop().publicGet(QStringLiteral("paged_plain"), plainList);
    }

    void init() { bo_.reset(); }

    void answers_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("rows"); // ids of the page's rows, in order
        // The page number the answer reports, which can lie beyond the last page.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("counts"); // the counts as JSON; empty: no counts at all

        // Compared as text with the dumped counts, so the order of the keys and the absence of
        // blanks matter here.
        const QString tabs = QStringLiteral(R"({"all":7,"red":3,"blue":2,"green":1})");
        const QString none = QStringLiteral(R"({"all":0,"red":0,"blue":0,"green":0})");
        const QString rows = QStringLiteral("paged_rows");
        const QString plain = QStringLiteral("paged_plain");

        // Paging.
        QTest::newRow("first page") << rows << "" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        // Seven rows at 3 a page make 3 pages, and the last one holds 7 - 6 = 1 row.
        QTest::newRow("short last page") << rows << "page=3" << QList<int>{7} << 3 << 3 << 7 << tabs;
        // A page past the end is not pulled back to the last one: the answer repeats the number
        // asked for and has no rows.
        QTest::newRow("page past the end") << rows << "page=4" << QList<int>{} << 4 << 3 << 7 << tabs;
        QTest::newRow("far past the end") << rows << "page=1000000" << QList<int>{} << 1000000 << 3 << 7 << tabs;
        // Page numbers below 1 count as page 1, in the rows shown as well as in the number
        // reported.
        QTest::newRow("page 0") << rows << "page=0" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        QTest::newRow("negative page") << rows << "page=-2" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        // The leading digits count, so "2abc" is page 2: it skips (2 - 1) * 3 = 3 rows and starts
        // at id 4.
        QTest::newRow("page of leading digits") << rows << "page=2abc" << QList<int>{4, 5, 6} << 2 << 3 << 7 << tabs;
        QTest::newRow("page no number") << rows << "page=abc" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        // Every name but that of row 7 contains an "a", which leaves 6 rows: exactly 2 pages of 3,
        // without an empty third one in the page count.
        QTest::newRow("total divides: last page full") << rows << "search=a&page=2" << QList<int>{4, 5, 6} << 2 << 2
                                                       << 6 << R"({"all":6,"red":3,"blue":2,"green":1})";
        QTest::newRow("total divides: next page empty")
            << rows << "search=a&page=3" << QList<int>{} << 3 << 2 << 6 << R"({"all":6,"red":3,"blue":2,"green":1})";
        QTest::newRow("total divides by one") << rows << "limit=1&page=7" << QList<int>{7} << 7 << 7 << 7 << tabs;
        // With nothing found there is still 1 page, where dividing 0 rows by 3 and rounding up
        // would give 0.
        QTest::newRow("total 0") << rows << "search=zzz" << QList<int>{} << 1 << 1 << 0 << none;
        QTest::newRow("total 0, later page") << rows << "search=zzz&page=2" << QList<int>{} << 2 << 1 << 0 << none;

        // Limits.
        QTest::newRow("limit 0 is the default") << rows << "limit=0" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        QTest::newRow("negative limit") << rows << "limit=-4" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        // "2x" is read as 2, and 7 rows at 2 a page round up to 4 pages.
        QTest::newRow("limit of leading digits") << rows << "limit=2x" << QList<int>{1, 2} << 1 << 4 << 7 << tabs;
        QTest::newRow("limit at the maximum") << rows << "limit=5&page=2" << QList<int>{6, 7} << 2 << 2 << 7 << tabs;
        // A limit that is too high is cut to the maximum of 5 and does not fall back to the
        // default of 3, so 7 rows make 2 pages.
        QTest::newRow("limit above the maximum")
            << rows << "limit=50" << QList<int>{1, 2, 3, 4, 5} << 1 << 2 << 7 << tabs;
        QTest::newRow("other default and maximum") << plain << "limit=9" << QList<int>{7, 6, 5, 4} << 1 << 2 << 7 << "";

        // Search: the named fields only, whatever the case, trimmed; phones by their digits.
        QTest::newRow("search any case") << rows << "search=ALI" << QList<int>{1, 6} << 1 << 1 << 2
                                         << R"({"all":2,"red":2,"blue":0,"green":0})";
        // The query is "ÖZTÜRK" in percent-encoded UTF-8. It has to match "Öztürk", so folding the
        // case of ASCII letters alone would not do.
        QTest::newRow("search beyond ASCII") << rows << "search=%C3%96ZT%C3%9CRK" << QList<int>{2} << 1 << 1 << 1
                                             << R"({"all":1,"red":0,"blue":1,"green":0})";
        // Untrimmed, " ali " would find nothing, as neither name has a blank on both sides of
        // "Ali".
        QTest::newRow("search trimmed") << rows << "search=%20ali%20" << QList<int>{1, 6} << 1 << 1 << 2
                                        << R"({"all":2,"red":2,"blue":0,"green":0})";
        // Trimmed down to nothing, this counts as no search at all and keeps all 7 rows.
        QTest::newRow("blank search") << rows << "search=%20%20" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        // Only the digits 0532111 count, and they begin the phones of rows 1 and 7. Row 7 is in no
        // listed tab, hence 2 under "all" but 1 under "red".
        QTest::newRow("phone digits as grouped otherwise") << rows << "search=0532-111" << QList<int>{1, 7} << 1 << 1
                                                           << 2 << R"({"all":2,"red":1,"blue":0,"green":0})";
        // This is "+532 11122", so the digits are 53211122. They occur in 05321112233, the phone
        // of row 1 without its blanks, although they start and end inside a group.
        QTest::newRow("phone digits run across groups") << rows << "search=%2B532%2011122" << QList<int>{1} << 1 << 1
                                                        << 1 << R"({"all":1,"red":1,"blue":0,"green":0})";
        // "32" occurs in every 0532 number, yet two digits are too few for phones to be searched.
        QTest::newRow("two digits find no phone") << rows << "search=32" << QList<int>{} << 1 << 1 << 0 << none;
        // The digits 0532 alone would match three phones. The letter makes the text something
        // other than a phone number, so only names are searched.
        QTest::newRow("digits with a letter find no phone")
            << rows << "search=a0532" << QList<int>{} << 1 << 1 << 0 << none;
        // Without any field to search, the search text is ignored and does not empty the list.
        QTest::newRow("nothing named to search") << plain << "search=zzz" << QList<int>{7, 6} << 1 << 4 << 7 << "";

        // Sort: the named order, the first one otherwise; ties keep the order the rows came in.
        QTest::newRow("unknown sort") << rows << "sort=bogus" << QList<int>{1, 2, 3} << 1 << 3 << 7 << tabs;
        // The highest score comes first: 9, 7, 5, 5, 3. Rows 3 and 1 tie at 5, and 3 leads because
        // it is stored before 1, so the sort has to be stable.
        QTest::newRow("named sort, ties as they came")
            << rows << "sort=score&limit=5" << QList<int>{5, 7, 3, 1, 2} << 1 << 2 << 7 << tabs;
        // By score the seventh and last row is id 4. Cutting the page before sorting would give id
        // 1, the last row as stored.
        QTest::newRow("sorted before paging") << rows << "sort=score&page=3" << QList<int>{4} << 3 << 3 << 7 << tabs;
        QTest::newRow("no sorts: as they came") << plain << "sort=score" << QList<int>{7, 6} << 1 << 4 << 7 << "";

        // Tabs: counted over what the search found; the tab only picks the rows.
        QTest::newRow("tab") << rows << "tab=red" << QList<int>{1, 3, 6} << 1 << 1 << 3 << tabs;
        // The search leaves ids 1 and 6, both red. Here the counts shrink along with the total,
        // because the search, unlike the tab, applies before counting.
        QTest::newRow("tab and search") << rows << "tab=red&search=ali" << QList<int>{1, 6} << 1 << 1 << 2
                                        << R"({"all":2,"red":2,"blue":0,"green":0})";
        // An unknown tab finds no rows, so the total is 0 while the counts still cover all 7.
        QTest::newRow("tab without rows") << rows << "tab=purple" << QList<int>{} << 1 << 1 << 0 << tabs;
        // The red rows by score are 3, 1 and 6. At 2 a page the second page holds only 6, and the
        // total of 3 covers just the tab.
        QTest::newRow("tab sorted and paged")
            << rows << "tab=red&sort=score&limit=2&page=2" << QList<int>{6} << 2 << 2 << 3 << tabs;
    }

    void answers()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, query);
        QFETCH(QList<int>, rows);
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(int, total);
        QFETCH(QString, counts);

        const Json a = get(endpoint, query);
        // Ends the data row here when get() returned null, before the lookups below reach into
        // something that is not an object.
        QVERIFY2(a.is_object(), "no answer of 200 with JSON");
        // A missing "success" key falls back to null, so it fails the comparison like any value
        // other than true.
        QVERIFY(a.value("success", Json()) == Json(true));
        QCOMPARE(ids(a["data"]), rows);
        // Both sides are compared as text, which checks the key order and the absence of further
        // keys too, and prints both on a mismatch.
        QCOMPARE(QString::fromStdString(a["pagination"].dump()),
                 QString::fromStdString(Json({{"page", page}, {"pages", pages}, {"total", total}}).dump()));
        // An empty column asks for the key to be absent. An empty "counts" object would not pass.
        if (counts.isEmpty())
            QVERIFY(!a.contains("counts"));
        else
            QCOMPARE(QString::fromStdString(a["counts"].dump()), counts);
    }

    // The answer's keys in order, the endpoint's extra ones last; rows shown as the endpoint shows them, or
    // as they are.
    void shape()
    {
        const Json tabbed = get(QStringLiteral("paged_rows"), QStringLiteral("tab=blue"));
        QVERIFY(tabbed.is_object());
        QStringList keys;
        // Walks the keys in the order the object holds them. The expected list is not
        // alphabetical, so this relies on a Json type that keeps the order of insertion.
        for (auto it = tabbed.begin(); it != tabbed.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({"success", "data", "pagination", "counts", "tab"}));
        QCOMPARE(DemoShop::textOf(tabbed, "tab"), QStringLiteral("blue"));
        QCOMPARE(QString::fromStdString(tabbed["data"].dump()), QStringLiteral(R"([{"id":2},{"id":5}])"));

        // At 2 a page, page 4 skips 6 rows and shows just the last stored one, rows()[6]. It must
        // equal the table's row in full, as this endpoint has no show function.
        const Json plain = get(QStringLiteral("paged_plain"), QStringLiteral("page=4"));
        QVERIFY(plain.is_object());
        QVERIFY(plain["data"] == Json::array({rows()[6]}));
        QVERIFY(!plain.contains("counts"));
    }
};

// Networking needs an application object and its event loop but no GUI, so the test runs without a
// display.
QTEST_GUILESS_MAIN(DemoPagedListTest)
#include "tst_demo_paged_list.moc"
