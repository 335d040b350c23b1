// The repair detail controller against the test back office, without a window: the edit right,
// a failed reload, overlapping loads answered in reverse order, the row keys copied into the
// account's list, the delete with and without the right, the status change's reply; the figures
// the cards show; and who the back office lets change a ticket.
#include "core/api/api_exception.h"
#include "core/data/scoped.h"
#include "core/platform/plugin_registry.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/detail/repair_detail_controller.h"
#include "features/repairs/detail/repair_detail_figures.h"
#include "features/repairs/list/repairs_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/recording_notices.h"
#include "tests/support/recording_share.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

#include <memory>

// Runs the detail controller on its own and judges it by three things: its own state, the requests
// the server logged, and the stored data behind them.
class TstRepairDetailLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound once when the object is built, so f_ has to be declared above it. The same reference
    // is used across every setUp() and tearDown().
    BackofficeFixture& bo_ = f_.bo();
    // Counts detail requests since the log was last cleared. Tests compare differences, because
    // opened() already adds one.
    qsizetype details() const { return bo_.log().count(QStringLiteral("repairs_detail")); }

    // A controller for `id` that has finished its first load.
    std::unique_ptr<RepairDetailController> opened(qint64 id)
    {
        auto c = std::make_unique<RepairDetailController>(id);
        c->init();
        // The wait looks at loading alone, so a controller whose first load failed is returned
        // too, with its error set. Null means that five seconds went by.
        if (!QTest::qWaitFor([&] { return !c->loading.get(); }, 5000))
            return nullptr;
        return c;
    }
    // Registers the list controller in the account's scope, which is where the detail controller
    // finds it to patch and drop rows. Tests that leave this call out run as if the list had never
    // been opened.
    RepairsController* list()
    {
        auto* c = Scoped::put<RepairsController>([] { return std::make_unique<RepairsController>(); });
        // Waits for rows as well as for the end of loading, as the callers go on to read the first
        // item. The pointer is good until cleanup() clears the scope.
        if (!QTest::qWaitFor([c] { return !c->loading.get() && !c->items.isEmpty(); }, 5000))
            return nullptr;
        return c;
    }
    // Gives the live record in the shop, so an assignment through it changes what the server
    // answers next. An unknown id gives a shared null value: test it with is_null() and write only
    // to ids that exist.
    Json& stored(int id)
    {
        for (Json& r : bo_.shop().data()["repairs"])
            if (r.value("r_id", 0) == id)
                return r;
        // Static because the function returns a reference, which must outlive the call.
        static Json none;
        return none;
    }
    // Returns a copy, so a row taken before a load can be compared with the same row afterwards. A
    // missing row comes back as JSON null.
    static Json rowOf(const RepairsController* c, qint64 id)
    {
        for (const Json& r : c->items)
            if (r.value("r_id", qint64(0)) == id)
                return r;
        return nullptr;
    }
    // The smallest full reply around a given repair, with no parts and no history.
    static Json answerWith(Json repair)
    {
        return {
            {"success", true}, {"repair", std::move(repair)}, {"parts", Json::array()}, {"status_log", Json::array()}};
    }

private Q_SLOTS:
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // The sign-in makes requests of its own; clearing the log here keeps them out of the
        // counts.
        bo_.server().log().clear();
    }
    void cleanup()
    {
        // Work still under way has to end first, while the list controller and the back office it
        // talks to exist. Then the scope goes, and the fixture last.
        QVERIFY(bo_.settleWithTick());
        Scoped::clear();
        f_.tearDown();
    }

    // Only a real JSON false takes the right away. A missing key, a null and the text "false" all
    // leave the repair editable.
    void theEditRightFollowsCanEdit_data()
    {
        QTest::addColumn<QString>("repair");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("missing") << R"({"track":"A"})" << true;
        QTest::newRow("false") << R"({"can_edit":false})" << false;
        QTest::newRow("true") << R"({"can_edit":true})" << true;
        QTest::newRow("a text is not false") << R"({"can_edit":"false"})" << true;
        QTest::newRow("null") << R"({"can_edit":null})" << true;
    }
    void theEditRightFollowsCanEdit()
    {
        QFETCH(QString, repair);
        QFETCH(bool, canEdit);
        // The closing 1 makes the prepared answer good for one request. The failed reload test
        // depends on this: its second load gets the real answer again.
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200, answerWith(Json::parse(repair.toStdString())),
                                1);
        auto c = opened(5019);
        QVERIFY(c);
        QVERIFY(c->hasData());
        QCOMPARE(c->canEdit(), canEdit);
    }

    // A failed reload sets the error but leaves the repair that was loaded before, so the page can
    // go on showing it.
    void aFailedReloadKeepsTheData()
    {
        auto c = opened(5019);
        QVERIFY(c && c->hasData());
        QCOMPARE(JsonRead::str(c->repair(), "track"), QStringLiteral("KD-24073"));
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 500,
                                {{"success", false}, {"message", "server_error"}}, 1);
        // The failure ends up in the controller's error, so the checks read it from there after
        // the task has run to its end.
        runTask(c->load());
        QVERIFY(c->error.get().has_value());
        QVERIFY(!c->loading.get());
        QCOMPARE(JsonRead::str(c->repair(), "track"), QStringLiteral("KD-24073"));

        // The next good load clears the error.
        runTask(c->load());
        QVERIFY(!c->error.get().has_value());
    }

    void aFirstLoadFailureIsKeptWithoutData()
    {
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 404,
                                {{"success", false}, {"message", "repair_not_found"}}, 1);
        auto c = opened(77);
        QVERIFY(c);
        QVERIFY(!c->hasData());
        QVERIFY(c->error.get());
        // The code is the message text from the server's reply, not the HTTP status.
        QCOMPARE(c->error.get()->code(), QStringLiteral("repair_not_found"));
        QVERIFY(c->repair().empty());
    }

    // Two loads overlap and the older one finishes last. Its stale reply must change neither the
    // controller nor the row in the list.
    void theNewerOfTwoLoadsWinsOnThePageAndInTheList()
    {
        RepairsController* rows = list();
        QVERIFY(rows);
        const qint64 id = rows->items.at(0).value("r_id", qint64(0));
        QVERIFY(id > 0);
        auto c = opened(id);
        QVERIFY(c);
        const QString before = JsonRead::str(c->repair(), "status");
        // Picks a status that differs from the present one, so that old and new replies can be
        // told apart: a pending repair becomes cancelled, a cancelled one ready.
        const QString after =
            before == QLatin1String("cancelled") ? QStringLiteral("ready") : QStringLiteral("cancelled");

        // The older load is answered with the old status, but only after the newer one.
        bo_.server().holdForLater(QStringLiteral("repairs_detail"));
        auto older = c->load();
        // The older request must be at the server before the stored status changes, or it would be
        // answered with the new status and the test would prove nothing.
        QVERIFY(QTest::qWaitFor([this] { return bo_.server().heldCount() == 1; }, 3000));
        stored(int(id))["status"] = after.toStdString();
        runTask(c->load());
        // Checked once before the older load ends and again after it, which shows that the late
        // reply is what gets ignored.
        QCOMPARE(JsonRead::str(c->repair(), "status"), after);
        runTask(std::move(older));
        QVERIFY(bo_.settle());
        QCOMPARE(JsonRead::str(c->repair(), "status"), after);
        QCOMPARE(JsonRead::str(rowOf(rows, id), "status"), after);
    }

    // A detail load writes the row keys of its repair into the matching list row and leaves the
    // other keys of that row alone.
    void aLoadCopiesTheElevenRowKeysIntoTheList()
    {
        RepairsController* rows = list();
        QVERIFY(rows);
        const qint64 id = rows->items.at(0).value("r_id", qint64(0));
        // Kept as a copy from before the load, to compare the track with further down.
        const Json row = rowOf(rows, id);
        // The row must have a technician key to begin with, so the null found later is a value
        // that was overwritten and not one that was never there.
        QVERIFY(!JsonRead::mapv(row, "technician").empty() || row.contains("technician"));
        // Only a few keys come back: the others go null in the row, and what is not a row key stays.
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200,
                                answerWith({{"r_id", id}, {"status", "ready"}, {"total", 99.5}, {"track", "NEW"}}), 1);
        auto c = opened(id);
        QVERIFY(c);
        const Json patched = rowOf(rows, id);
        QCOMPARE(JsonRead::str(patched, "status"), QStringLiteral("ready"));
        QCOMPARE(JsonRead::dbl(patched, "total"), 99.5);
        for (const char* key : {"status_label", "paid", "remaining", "due_at", "is_overdue", "device_title", "problem",
                                "client", "technician"}) {
            // The key is looked up first because reading a missing key from a const JSON object is
            // undefined. The key also serves as the failure message, since the loop would not show
            // which one failed.
            QVERIFY2(patched.contains(key) && patched[key].is_null(), key);
        }
        // The reply said "NEW", but the track is not a row key, so the list keeps its old one.
        QCOMPARE(JsonRead::str(patched, "track"), JsonRead::str(row, "track"));
        // The nine keys that went null, plus status and total, make eleven.
        QCOMPARE(RepairDetailController::rowKeys().size(), 11);
    }

    // Covers a delete that succeeds with and without an open list, and one the back office
    // refuses.
    void deleting_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<bool>("removed");
        QTest::newRow("admin with the list") << "admin" << true << true;
        QTest::newRow("admin, list never opened") << "admin" << false << true;
        QTest::newRow("technician without the right") << "technician" << true << false;
    }
    void deleting()
    {
        QFETCH(QString, role);
        QFETCH(bool, withList);
        QFETCH(bool, removed);
        // init() has already signed in the admin, so only another role needs a new sign-in.
        if (role != QLatin1String("admin"))
            QVERIFY(f_.signIn(role));
        RecordingNotices notices;
        RepairsController* rows = withList ? list() : nullptr;
        QVERIFY(!withList || rows);
        const qint64 id = 5019;
        auto c = opened(id);
        QVERIFY(c && c->hasData());
        // Drops the requests made by opening the list and the repair, so the counts below belong
        // to the delete alone.
        bo_.server().log().clear();
        const auto outcome = runTask(c->remove());
        // A refusal comes back as the value false, not as a thrown error.
        QCOMPARE(*outcome.value, removed);
        QVERIFY(!c->busy.get());
        // One request goes out in the refused case too: the controller asks, and the back office
        // decides.
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_delete")), 1);
        QCOMPARE(bo_.log().last(QStringLiteral("repairs_delete")).body, Json({{"id", id}}));
        QCOMPARE(stored(int(id)).is_null(), removed);
        QVERIFY(!notices.shown.isEmpty());
        QCOMPARE(notices.shown.last().kind, removed ? Notices::Kind::Success : Notices::Kind::Error);
        QCOMPARE(notices.shown.last().text,
                 removed ? QStringLiteral("Repair deleted") : ApiException::errorText(QStringLiteral("forbidden")));
        // The list's reload can still be running when remove() returns, so it must finish before
        // the requests are counted.
        QVERIFY(bo_.settle());
        // The list drops the row and loads again; a list that was never opened is not asked.
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_list")), removed && withList ? 1 : 0);
        if (rows)
            QCOMPARE(rowOf(rows, id).is_null(), removed);
    }

    // JSON null stands for a status dialog that changed nothing. Anything else counts as a reply,
    // even an empty object, and leads to one reload.
    void onlyAStatusReplyReloads_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("loads");
        QTest::newRow("nothing changed") << "null" << 0;
        QTest::newRow("a reply") << R"({"success":true,"status_label":"Ready"})" << 1;
        QTest::newRow("an empty reply") << "{}" << 1;
    }
    void onlyAStatusReplyReloads()
    {
        QFETCH(QString, reply);
        QFETCH(int, loads);
        auto c = opened(5019);
        QVERIFY(c);
        const qsizetype before = details();
        runTask(c->changeStatus(Json::parse(reply.toStdString())));
        // Compared without a further wait, so the reload's request must have been made by the time
        // changeStatus() ends.
        QCOMPARE(details(), before + loads);
    }

    void theChangeTickReloadsUntilClosed()
    {
        auto c = opened(5019);
        QVERIFY(c);
        const qsizetype before = details();
        // Reports a change made elsewhere. The reload follows on a tick and not at once, hence the
        // wait.
        DataSync::changed(QStringLiteral("repairs_update_status"));
        QTRY_COMPARE_WITH_TIMEOUT(details(), before + 1, 3000);
        c->close();
        DataSync::changed(QStringLiteral("repairs_update_status"));
        // Lets a tick go by, so that a reload still wrongly tied to the closed controller would
        // have had time to show up in the count.
        QVERIFY(bo_.settleWithTick());
        QCOMPARE(details(), before + 1);
    }

    void theGettersReadTheAnswer()
    {
        // The parts list mixes one object with a number and a text, and the cost is written as a
        // text, to show what the getters make of uneven data.
        bo_.server().answerJson(QStringLiteral("repairs_detail"), 200,
                                {{"success", true},
                                 {"repair", {{"track", "T"}}},
                                 {"parts", {{{"rp_id", 1}, {"name", "Screen"}}, 7, "x"}},
                                 {"status_log", {{{"status", "pending"}}}},
                                 {"whatsapp", {{"phone", "90555"}}},
                                 {"parts_cost", "12.5"}},
                                1);
        auto c = opened(5019);
        QVERIFY(c);
        // Just the object counts as a part; the 7 and the "x" are left out.
        QCOMPARE(c->parts().size(), 1);
        QCOMPARE(c->log().size(), 1);
        QCOMPARE(c->partsCost(), 12.5);
        QCOMPARE(JsonRead::str(c->whatsapp(), "phone"), QStringLiteral("90555"));
        // This repair has no tracking link, so the text ends after its line break.
        QCOMPARE(c->shareText(), QStringLiteral("Follow your repair here:\n"));
    }

    // The user is told "Copied" when the text went to the clipboard. A share sheet is its own
    // answer and needs no notice.
    void sharingHandsTheLinkOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("told");
        QTest::newRow("a share sheet") << int(SharePlugin::Status::Shared) << false;
        QTest::newRow("copied where there is none") << int(SharePlugin::Status::Copied) << true;
    }
    void sharingHandsTheLinkOn()
    {
        QFETCH(int, answer);
        QFETCH(bool, told);
        PluginRegistry registry;
        RecordingShare share;
        share.answer = SharePlugin::Status(answer);
        registry.add<SharePlugin>(&share);
        PluginRegistry* before = PluginRegistry::instance();
        // The controller reaches the share plugin through the global registry, so a local one with
        // the recording plugin stands in while the link is shared.
        PluginRegistry::setInstance(&registry);
        RecordingNotices notices;
        auto c = opened(5019);
        QVERIFY(c && c->hasData());
        const QString url = JsonRead::str(c->repair(), "tracking_url");
        QVERIFY(url.endsWith(QStringLiteral("/track/KD-24073")));
        c->shareLink();
        // Put back before the comparisons, because a failed one returns from the test and the
        // local registry goes with it.
        PluginRegistry::setInstance(before);
        QCOMPARE(share.texts, QStringList{QStringLiteral("Follow your repair here:\n") + url});
        // The check for an empty list has to come first, as last() may not be called on one.
        QCOMPARE(!notices.shown.isEmpty() && notices.shown.last().text == QStringLiteral("Copied"), told);
    }

    // The answer comes from the back office's own rules here, not from a prepared reply. A
    // technician may change their own tickets and unassigned ones; without the edit right even an
    // unassigned ticket stays closed.
    void theBackOfficeLetsStaffChangeOnlyTheirOwn_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("canEdit");
        // 5019 is the first technician's, 5020 a colleague's, 5032 nobody's.
        QTest::newRow("owner, anyone's") << "admin" << 5020 << true;
        QTest::newRow("technician, own") << "technician" << 5019 << true;
        QTest::newRow("technician, a colleague's") << "technician" << 5020 << false;
        QTest::newRow("technician, unassigned") << "technician" << 5032 << true;
        QTest::newRow("cashier without the edit right") << "cashier" << 5032 << false;
    }
    void theBackOfficeLetsStaffChangeOnlyTheirOwn()
    {
        QFETCH(QString, role);
        QFETCH(int, id);
        QFETCH(bool, canEdit);
        QVERIFY(f_.signIn(role));
        auto c = opened(id);
        QVERIFY(c && c->hasData());
        QCOMPARE(c->canEdit(), canEdit);
    }

    // Four steps, counted from 0 to 3. A status that shares a step with another goes into the
    // note, so "rejected" stands on step 2 with its name beside it. Unknown and empty statuses
    // fall back to step 0 without a note, and a cancelled repair is marked by its flag.
    void progressSteps_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("pending") << "pending" << 0 << "" << false;
        QTest::newRow("awaiting on the second step") << "awaiting" << 1 << "awaiting" << false;
        QTest::newRow("rejected on ready") << "rejected" << 2 << "rejected" << false;
        QTest::newRow("unrepairable on ready") << "unrepairable" << 2 << "unrepairable" << false;
        QTest::newRow("delivered") << "delivered" << 3 << "" << false;
        QTest::newRow("unknown") << "lost" << 0 << "" << false;
        QTest::newRow("empty") << "" << 0 << "" << false;
        QTest::newRow("cancelled") << "cancelled" << 0 << "" << true;
    }
    void progressSteps()
    {
        QFETCH(QString, status);
        QFETCH(int, step);
        QFETCH(QString, note);
        QFETCH(bool, cancelled);
        const RepairProgress p = RepairProgress::of(status);
        QCOMPARE(p.step, step);
        QCOMPARE(p.note, note);
        QCOMPARE(p.cancelled, cancelled);
    }

    // Paid divided by total, held between 0 and 1: 50 / 200 gives 0.25, 150 / 100 stops at 1 and a
    // refund of 10 at 0. With a total of zero there is no division: any payment counts as fully
    // paid, and none as nothing.
    void paidShare_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("share");
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0;
        QTest::newRow("paid without a total") << 0.0 << 50.0 << 1.0;
        QTest::newRow("a quarter") << 200.0 << 50.0 << 0.25;
        QTest::newRow("more than the total") << 100.0 << 150.0 << 1.0;
        QTest::newRow("a refund") << 100.0 << -10.0 << 0.0;
    }
    void paidShare()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(double, share);
        const RepairMoney m = RepairMoney::from({{"total", total}, {"paid", paid}}, 0);
        QCOMPARE(m.paidShare(), share);
    }

    // The entries come out in the reverse of their order in the reply. Two of the three have no
    // time, so the order rests on their position and not on a date.
    void theTimelineIsNewestFirst()
    {
        const QList<RepairLogEntry> entries =
            RepairLogEntry::listFrom({Json{{"status", "pending"}, {"at", "2024-01-01 10:00:00"}},
                                      Json{{"status", "ready"}, {"status_label", nullptr}},
                                      Json{{"status", "delivered"}, {"status_label", "Handed over"}}});
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].title().text(), QStringLiteral("Handed over"));
        // A label that is null, like one that is missing, gives way to the translated name of the
        // status; "Handed over" above shows that a label from the reply wins.
        QCOMPARE(entries[1].title().text(), tx(QStringLiteral("status.ready")));
        QCOMPARE(entries[2].title().text(), tx(QStringLiteral("status.pending")));
    }
};

QTEST_MAIN(TstRepairDetailLogic)
#include "tst_repair_detail_logic.moc"
