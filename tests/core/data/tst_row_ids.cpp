// Every list tells its rows apart by one id rule: a further page admits only the rows whose id
// is not shown, and a patch or a local removal reaches the rows of that id, as values compare.
#include "core/data/paged_controller.h"
#include "core/data/row_ids.h"
#include "core/utils/json_read.h"

#include <QtTest>

namespace {

// A row for each id; a null id stands for a row that has none.
QList<Json> rowsOf(const Json& ids)
{
    // Each row starts as "pending", so a test can tell a patched row from an untouched one by its
    // status.
    QList<Json> rows;
    for (const Json& id : ids)
        rows << Json{{"id", id}, {"status", "pending"}};
    return rows;
}

// The inverse of rowsOf(): a null id comes back as null, because rowsOf() stores the key even then
// and at() finds it.
Json idsOf(const QList<Json>& rows)
{
    Json ids = Json::array();
    for (const Json& r : rows)
        ids.push_back(r.at("id"));
    return ids;
}

// Never initialized here; the tests put rows straight into items. Its id key must match the one
// rowsOf() writes.
class HandFilledList : public PagedController {
protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    QString idKey() const override { return QStringLiteral("id"); }
};

} // namespace

class TstRowIds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPageAdmitsTheIdsNotShown_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("admitted");
        // 12.0 equals the shown 12 and is dropped, while the text "12" is another id and gets in.
        QTest::newRow("the number shown as a whole real") << "[12]"
                                                          << R"([12.0, "12", 13])"
                                                          << R"(["12",13])";
        QTest::newRow("a text shown") << R"(["12"])"
                                      << R"([12, "12"])"
                                      << "[12]";
        QTest::newRow("rows without an id are always new") << "[12, null]"
                                                           << "[null, 12, 14]"
                                                           << "[null,14]";
        QTest::newRow("a real is not its whole part") << "[1.5]"
                                                      << "[1, 1.5]"
                                                      << "[1]";
        // admit() compares a page with the shown rows only, so 1 and 1.0 both get in although they
        // are the same id.
        QTest::newRow("rows of one page are not told apart") << "[]"
                                                             << "[1, 1.0]"
                                                             << "[1,1.0]";
    }
    void aPageAdmitsTheIdsNotShown()
    {
        QFETCH(QString, shown);
        QFETCH(QString, page);
        QFETCH(QString, admitted);
        RowIds ids("id");
        ids.reset(rowsOf(Json::parse(shown.toStdString())));
        const QList<Json> fresh = ids.admit(rowsOf(Json::parse(page.toStdString())));
        // Compared as text because 12 and 12.0 are equal as values; the dump keeps them apart. It
        // has no blanks, hence the compact expected strings.
        QCOMPARE(QString::fromStdString(idsOf(fresh).dump()), admitted);
    }

    void aPatchAndARemovalReachTheRowsOfThatId()
    {
        HandFilledList list;
        list.items.assign(rowsOf(Json::parse(R"(["12", 12.0, 13, 12])")));

        // Patching 12 changes the first row with that id, 12.0 at index 1. The text "12" before it
        // and the second match at index 3 stay pending. A null in the patch is stored as a value.
        list.patch(12, Json{{"status", "ready"}, {"paid", nullptr}});
        QVERIFY(list.items.at(1) == (Json{{"id", 12.0}, {"status", "ready"}, {"paid", nullptr}}));
        QVERIFY(list.items.at(0).at("status") == Json("pending"));
        QVERIFY(list.items.at(3).at("status") == Json("pending"));

        list.patch(*JsonId::of(Json("12")), Json{{"status", "delivered"}});
        QVERIFY(list.items.at(0).at("status") == Json("delivered"));
        const QList<Json> before = list.items.items();
        list.patch(14, Json{{"status", "ready"}});
        QVERIFY(list.items.items() == before);

        // Unlike patch(), removal takes every row of the id: both 12.0 and 12 go, and "12" and 13
        // stay.
        list.removeLocal(12);
        QCOMPARE(QString::fromStdString(idsOf(list.items.items()).dump()), QStringLiteral(R"(["12",13])"));
    }

    void aRowKeyIsTheIdAsTheRuleTellsIt()
    {
        HandFilledList list;
        const QList<Json> rows = rowsOf(Json::parse(R"([12, 12.0, "12", null])"));
        QCOMPARE(list.rowKey(rows[0]), list.rowKey(rows[1]));
        QVERIFY(list.rowKey(rows[0]) != list.rowKey(rows[2]));
        // A row without an id has an empty key, so such keys cannot tell two of these rows apart.
        QCOMPARE(list.rowKey(rows[3]), QString());
    }
};

QTEST_GUILESS_MAIN(TstRowIds)
#include "tst_row_ids.moc"
