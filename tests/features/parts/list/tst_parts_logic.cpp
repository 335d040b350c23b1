// The stock list's and the stock sheet's controllers without a window, against the test back
// office over real HTTP: the figures from raw quantities, the filter and search, the code lookup
// through the scan page, overtaken loads, who may delete, and the stock movements with their
// bounds, bodies and one toast.
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/parts/list/parts_controller.h"
#include "features/parts/log/part_log_controller.h"
#include "features/parts/stock/stock_sheet_controller.h"
#include "features/scan/scan.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

// The tests lean on the fixed values: the id makes the name, so id 2 can be searched as "part 2",
// and every part shares the category "Screens", so a search for it finds them all.
Json stored(int id, int quantity, int threshold, double cost, const char* sku = "", const char* barcode = "")
{
    return {{"part_id", id},
            {"s_code", 1001},
            {"part_name", QStringLiteral("Part %1").arg(id).toStdString()},
            {"part_category", "Screens"},
            {"part_barcode", barcode},
            {"part_sku", sku},
            {"quantity", quantity},
            {"unit_cost", cost},
            {"unit_price", 0},
            {"low_stock_threshold", threshold}};
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the content.
QList<qint64> ids(const QList<Json>& rows)
{
    QList<qint64> out;
    for (const Json& r : rows)
        out << JsonRead::intv(r, "part_id");
    return out;
}

} // namespace

class TstPartsLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers to an object inside f_, so f_ has to be declared first: members are initialised in
    // the order of their declaration.
    BackofficeFixture& bo_ = f_.bo();

    // Replaces the whole list on the server side. A controller that has already loaded keeps its
    // old rows until its next load.
    void seed(const QList<Json>& parts)
    {
        Json list = Json::array();
        for (const Json& p : parts)
            list.push_back(p);
        bo_.shop().data()["spare_parts"] = list;
    }
    // The account's list with its first load answered.
    PartsController* list()
    {
        // Gives nullptr when the first load isn't answered within five seconds or the back office
        // doesn't settle, so callers verify the pointer before using it. Seed and sign in before
        // calling this, because the first load starts here.
        PartsController* c = PartsController::put();
        if (!QTest::qWaitFor([c] { return !c->loading.get(); }, 5000) || !bo_.settle())
            return nullptr;
        return c;
    }
    Json lastBody(const char* endpoint) const { return bo_.log().last(QString::fromLatin1(endpoint)).body; }

private Q_SLOTS:
    // Some tests compare toasts with plain English text, so the tables have to be in place before
    // any controller makes a message.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Cleared after signing in, so that the log starts without the requests of the sign-in
        // itself.
        bo_.server().log().clear();
    }
    void cleanup()
    {
        // Work still under way is finished before the fixture is taken down, so that no late
        // answer arrives in the middle of it.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void figuresCountAllPartsWithRawQuantities()
    {
        seed({stored(1, -2, 5, 10), stored(2, 3, 5, 4), stored(3, 20, 0, 1)});
        PartsController* c = list();
        QVERIFY(c);
        QCOMPARE(c->parts.size(), 3);
        // A negative stock lowers the value: -20 + 12 + 20.
        QCOMPARE(c->stockValue(), 12.0);
        // Parts 1 and 2 are low, with -2 and 3 against a threshold of 5. Part 3 has 20 against a
        // threshold of 0 and isn't counted.
        QCOMPARE(c->lowCount(), 2);
        c->setLowOnly(true);
        c->setSearch(QStringLiteral("  part 2 "));
        // The low filter leaves parts 1 and 2, and the search, trimmed and blind to case, leaves
        // part 2.
        QCOMPARE(ids(c->listRows().items()), QList<qint64>{2});
        // The figures ignore the filter and the search.
        QCOMPARE(c->lowCount(), 2);
        QCOMPARE(c->stockValue(), 12.0);
        c->setLowOnly(false);
        c->setSearch(QStringLiteral("SCREENS"));
        QCOMPARE(ids(c->listRows().items()), (QList<qint64>{1, 2, 3}));
    }

    void scanLookup_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::newRow("sku in another case") << "admin"
                                             << "ABC-1" << true;
        QTest::newRow("barcode") << "technician"
                                 << " 8690001 " << true;
        QTest::newRow("technician, no hit") << "technician"
                                            << "NOPE" << false;
        QTest::newRow("admin, no hit") << "admin"
                                       << "NOPE" << false;
    }
    void scanLookup()
    {
        QFETCH(QString, role);
        QFETCH(QString, code);
        QFETCH(bool, found);
        // Part 1 is below its threshold, while parts 2 and 3 with 9 pieces are above theirs. The
        // barcode row therefore looks for a part that the low filter hides.
        seed({stored(1, 1, 5, 1, "abc-1", ""), stored(2, 9, 5, 1, "", "8690001"), stored(3, 9, 5, 1, "", "")});
        QVERIFY(f_.signIn(role));
        PartsController* c = list();
        QVERIFY(c);
        // Switched on so that a hit has something to undo: with the filter still on, part 2 would
        // not show in the list although its code was found.
        c->setLowOnly(true);
        RecordingNavigation nav;
        RecordingNotices notices;
        // The answer of the scan page is laid down before scan() runs, and the recording
        // navigation hands it back in place of a real page.
        nav.results.insert(QString::fromLatin1(ScanRoutes::kScan), std::any(code));
        QStringList formsFor;
        // Stands in for the form and notes each code it is opened with. Returning nullopt is a
        // form closed without saving, so no new part comes of it.
        c->newPartForm = [&formsFor](QString barcode) -> QCoro::Task<std::optional<Json>> {
            formsFor << barcode;
            co_return std::nullopt;
        };
        QVERIFY(runTask(c->scan()).finished);
        QCOMPARE(nav.stack.isEmpty(), true);
        if (found) {
            QCOMPARE(c->lowOnly.get(), false);
            QCOMPARE(c->search.get(), code.trimmed());
            QCOMPARE(c->listRows().size(), 1);
            QVERIFY(notices.shown.isEmpty());
            return;
        }
        // A code without a part leaves the list as it was.
        QCOMPARE(c->search.get(), QString());
        QCOMPARE(c->lowOnly.get(), true);
        QCOMPARE(notices.shown.size(), 1);
        // Both roles get one notice, but for the technician it is an error and the end of the
        // matter, while the admin is informed and then offered the form.
        if (role == "technician") {
            QCOMPARE(notices.shown[0].kind, Notices::Kind::Error);
            QCOMPARE(notices.shown[0].text, tx(QStringLiteral("parts.scan_not_found")));
            QVERIFY(formsFor.isEmpty());
        } else {
            QCOMPARE(notices.shown[0].kind, Notices::Kind::Info);
            QCOMPARE(formsFor, QStringList{code});
        }
    }

    void aPartMadeFromAScannedCodeIsSearched()
    {
        seed({stored(1, 1, 5, 1)});
        PartsController* c = list();
        QVERIFY(c);
        RecordingNavigation nav;
        RecordingNotices notices;
        nav.results.insert(QString::fromLatin1(ScanRoutes::kScan), std::any(QStringLiteral("NEW-9")));
        c->newPartForm = [this](QString barcode) -> QCoro::Task<std::optional<Json>> {
            // What the form's save leaves behind.
            Json part = stored(2, 1, 5, 1, "", barcode.toUtf8().constData());
            // Stored on the server before the form returns, so the load that follows can find it.
            bo_.shop().data()["spare_parts"].push_back(part);
            // This answer has no name or quantity. The full row in the list has to come from
            // loading again, which the count of requests confirms.
            co_return Json{{"part_id", 2}, {"part_barcode", barcode.toStdString()}};
        };
        const qsizetype before = bo_.log().count(QStringLiteral("parts_list"));
        QVERIFY(runTask(c->scan()).finished);
        QCOMPARE(bo_.log().count(QStringLiteral("parts_list")), before + 1);
        QCOMPARE(c->search.get(), QStringLiteral("NEW-9"));
        QCOMPARE(ids(c->listRows().items()), QList<qint64>{2});
    }

    void anOvertakenLoadIsDropped()
    {
        seed({stored(1, 1, 5, 1)});
        PartsController* c = list();
        QVERIFY(c);
        // Keeps the answer to the first load back, so that the second load can overtake it.
        bo_.server().holdForLater(QStringLiteral("parts_list"));
        const qsizetype before = bo_.log().count(QStringLiteral("parts_list"));
        c->load();
        // The first request must have arrived before the data changes and the second load starts,
        // otherwise the order of the two would be left to chance.
        QTRY_COMPARE_WITH_TIMEOUT(bo_.log().count(QStringLiteral("parts_list")), before + 1, 3000);
        seed({stored(1, 1, 5, 1), stored(2, 1, 5, 1)});
        c->load();
        // The newer answer comes first; the held older one follows it and must change nothing.
        QTRY_COMPARE_WITH_TIMEOUT(bo_.server().heldCount(), 0, 3000);
        // After the held answer has been let go it still has to reach the controller. Comparing
        // before that would pass without having tested the late answer.
        QVERIFY(bo_.settle());
        QCOMPARE(ids(c->parts.items()), (QList<qint64>{1, 2}));
        QVERIFY(!c->loading.get());
    }

    void rowActions_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("deletes");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("cashier refused") << "cashier" << false;
    }
    void rowActions()
    {
        QFETCH(QString, role);
        QFETCH(bool, deletes);
        seed({stored(1, 1, 5, 1)});
        QVERIFY(f_.signIn(role));
        PartsController* c = list();
        QVERIFY(c);
        RecordingNotices notices;
        // A copy, so it still holds the row as it was before the switch.
        const Json part = c->parts.at(0);
        QVERIFY(runTask(c->togglePublic(part)).finished);
        // The seeded part has no public flag, which counts as off, so the first switch asks for 1.
        // The cashier row expects the same: this right doesn't depend on being allowed to delete.
        QCOMPARE(lastBody("products_public"), (Json{{"type", "p"}, {"id", 1}, {"on", 1}}));
        QVERIFY(JsonRead::boolv(c->parts.at(0), "part_show_public"));
        const auto removed = runTask(c->remove(c->parts.at(0)));
        QVERIFY(removed.finished);
        QCOMPARE(*removed.value, deletes);
        // Holds for the cashier too: the request is sent and the server refuses it, so the
        // controller must wait for the answer before it drops the row.
        QCOMPARE(lastBody("parts_delete"), (Json{{"id", 1}}));
        QCOMPARE(c->parts.size(), deletes ? 0 : 1);
        // The last notice is the one about the deletion, whatever the switch before it may have
        // shown.
        QCOMPARE(notices.shown.last().kind, deletes ? Notices::Kind::Success : Notices::Kind::Error);
    }

    void stockBounds_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("after");
        // The quantity starts at 1, so after() is the stock minus or plus one: 5 gives 4 for use
        // and 6 for restock. With no stock, one piece can still be used and the result is -1. A
        // stock above 99999 is capped there for a single movement.
        QTest::newRow("use stops at the stock") << "use" << 5 << 5 << 4;
        QTest::newRow("use with no stock") << "use" << 0 << 1 << -1;
        QTest::newRow("use of a huge stock") << "use" << 150000 << 99999 << 149999;
        QTest::newRow("restock") << "restock" << 5 << 99999 << 6;
    }
    void stockBounds()
    {
        QFETCH(QString, mode);
        QFETCH(int, quantity);
        QFETCH(int, max);
        QFETCH(int, after);
        StockSheetController c(stored(1, quantity, 5, 1), mode);
        QCOMPARE(c.max(), max);
        QCOMPARE(c.after(), qint64(after));
        QVERIFY(!c.canLower());
        // With a maximum of 1 the quantity is already at both bounds and can move neither way.
        QCOMPARE(c.canRaise(), max > 1);
        for (int i = 0; i < 8; ++i)
            c.raise();
        // Eight steps from 1 give 9, unless the maximum stops them earlier: 5 stays at 5 and 1
        // stays at 1.
        QCOMPARE(c.qty.get(), std::min(max, 9));
    }

    void stockMovements_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("buyMode");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QString>("toast");
        QTest::newRow("use 2 of 5") << "use" << QString()
                                    << QByteArray(R"({"part_id": 1, "mode": "use", "qty": 2, "note": "fix"})") << 3
                                    << "Deducted from stock";
        QTest::newRow("restock by card")
            << "restock"
            << "card"
            << QByteArray(
                   R"({"part_id": 1, "mode": "restock", "qty": 2, "note": "fix", "buy_mode": "card", "buy_cost": 12.5})")
            << 7 << "Stock added · Purchase P-7";
        // The test passes a purchase with a cost here too, but the mode "none" has to keep both
        // purchase fields out of the body.
        QTest::newRow("restock not bought")
            << "restock"
            << "none" << QByteArray(R"({"part_id": 1, "mode": "restock", "qty": 2, "note": "fix"})") << 7
            << "Stock added";
    }
    void stockMovements()
    {
        QFETCH(QString, mode);
        QFETCH(QString, buyMode);
        QFETCH(QByteArray, sent);
        QFETCH(int, stock);
        QFETCH(QString, toast);
        seed({stored(1, 5, 5, 1)});
        // The next purchase takes number 7, which is where the "P-7" in the expected toast comes
        // from.
        bo_.shop().data()["purchase_seq"] = 6;
        RecordingNotices notices;
        StockSheetController c(stored(1, 5, 5, 1), mode);
        // One step from the starting 1 gives the quantity of 2 in every expected body.
        c.raise();
        c.note.set(QStringLiteral("  fix "));
        std::optional<StockSheetController::Purchase> purchase;
        // The use row has no buy mode and saves without a purchase at all, which is not the same
        // as one with the mode "none".
        if (!buyMode.isEmpty())
            purchase = StockSheetController::Purchase{buyMode, 12.5, std::nullopt};
        const auto saved = runTask(c.save(purchase));
        QVERIFY(saved.finished);
        QVERIFY(*saved.value);
        // Compared as parsed JSON, so spacing and the order of the keys don't matter, but an extra
        // or missing field does.
        QCOMPARE(lastBody("parts_stock"), Json::parse(sent.toStdString()));
        QCOMPARE(DemoShop::intOf(bo_.shop().data()["spare_parts"][0], "quantity"), stock);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown[0].text, toast);
        QVERIFY(!c.saving.get());

        // The movement heads the part's history.
        PartLogController log(c.part());
        QVERIFY(runTask(log.load()).finished);
        // Query values travel as text, so the id is "1" here and the number 1 in the body of the
        // movement.
        QCOMPARE(bo_.log().last(QStringLiteral("parts_log")).query, (Json{{"part_id", "1"}, {"limit", "100"}}));
        QVERIFY(log.hasRows());
        QCOMPARE(log.listRows().size(), 1);
        // The history keeps the sign: using two pieces is -2, adding two is 2.
        QCOMPARE(JsonRead::intv(log.listRows().at(0), "change_qty"), mode == "use" ? -2 : 2);
        QCOMPARE(JsonRead::str(log.listRows().at(0), "note"), QStringLiteral("fix"));
    }

    void aFailedHistoryReloadKeepsItsRows()
    {
        seed({stored(1, 5, 5, 1)});
        PartLogController log(stored(1, 5, 5, 1));
        // The last argument limits the failure to one answer, so the next load gets through to the
        // real endpoint. The test goes through three loads: a failure with nothing shown yet,
        // which sets the error, a success that clears it, and a failure after that success.
        bo_.server().answerJson(QStringLiteral("parts_log"), 500, Json::object(), 1);
        QVERIFY(runTask(log.load()).finished);
        QVERIFY(log.listError().get().has_value());
        QVERIFY(!log.listLoading().get());
        QVERIFY(runTask(log.load()).finished);
        QVERIFY(!log.listError().get().has_value());
        QVERIFY(log.hasRows());
        bo_.server().answerJson(QStringLiteral("parts_log"), 500, Json::object(), 1);
        QVERIFY(runTask(log.load()).finished);
        // Rows were shown: the failure shows nothing.
        QVERIFY(!log.listError().get().has_value());
        QVERIFY(log.hasRows());
    }

    void withoutThePurchasesRightNothingIsBought()
    {
        seed({stored(1, 5, 5, 1)});
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        // Stored before the controller is made, because the starting mode is read then. Without
        // the right the kept "transfer" must give way to "none".
        AppStorage::setBuyMode(QStringLiteral("transfer"));
        StockSheetController c(stored(1, 5, 5, 1), QStringLiteral("restock"));
        QCOMPARE(c.buyMode.get(), QStringLiteral("none"));
        QVERIFY(!c.offersPurchase());
        // A purchase is handed over in spite of the missing right, and the body below must show no
        // trace of it. The quantity there is the untouched starting value of 1.
        const auto saved = runTask(c.save(StockSheetController::Purchase{QStringLiteral("cash"), 3, Json(31)}));
        QVERIFY(saved.finished && *saved.value);
        QCOMPARE(lastBody("parts_stock"), (Json{{"part_id", 1}, {"mode", "restock"}, {"qty", 1}, {"note", ""}}));
    }

    void theLastBuyModeStarts_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("start");
        QTest::newRow("a mode") << "transfer"
                                << "transfer";
        // The stored text is checked against the modes the sheet knows, so a value it doesn't know
        // starts as "none" and is never sent on.
        QTest::newRow("an unknown text") << "cheque"
                                         << "none";
        QTest::newRow("nothing") << ""
                                 << "none";
    }
    void theLastBuyModeStarts()
    {
        QFETCH(QString, kept);
        QFETCH(QString, start);
        AppStorage::setBuyMode(kept);
        QCOMPARE(StockSheetController(stored(1, 5, 5, 1), QStringLiteral("restock")).buyMode.get(), start);
    }

    void aFailedMovementKeepsTheSheet()
    {
        seed({stored(1, 5, 5, 1)});
        // The prepared answer takes the place of the endpoint once, so the stock in the shop's
        // data stays at 5.
        bo_.server().answerJson(QStringLiteral("parts_stock"), 500, Json::object(), 1);
        RecordingNotices notices;
        StockSheetController c(stored(1, 5, 5, 1), QStringLiteral("use"));
        c.note.set(QStringLiteral("kept"));
        const auto saved = runTask(c.save());
        QVERIFY(saved.finished);
        // The task itself finishes normally: a failed request is reported by the value false and
        // one error notice, not by an exception.
        QVERIFY(!*saved.value);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown[0].kind, Notices::Kind::Error);
        QCOMPARE(c.note.get(), QStringLiteral("kept"));
        // Cleared after a failure too, otherwise the sheet would stay busy and the kept note could
        // not be sent again.
        QVERIFY(!c.saving.get());
        QCOMPARE(DemoShop::intOf(bo_.shop().data()["spare_parts"][0], "quantity"), 5);
    }
};

QTEST_MAIN(TstPartsLogic)
#include "tst_parts_logic.moc"
