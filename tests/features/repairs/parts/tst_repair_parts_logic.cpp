// Parts on a repair without a window, over real HTTP against the test back office: the search's
// debounce and newest-wins rule, booking and returning with their bodies, stock and notices, the
// reading of the records, the destination's rules and the service's refusal without the right.
#include "core/api/api_exception.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/parts/repair_parts_controller.h"
#include "testing/backoffice/demo_repairs.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

namespace {

constexpr int kStore = 1001;
constexpr int kRepair = 5003; // two parts booked: DC-in jack (rp 3), Charging IC (rp 4)

} // namespace

// QtTest runs init() and cleanup() around each test slot, and around each row of the _data tables,
// so every case starts signed in as admin with an empty request log. The tests drive the
// controller or PartSearch directly, then look at both ends: the request that went out, through
// searches() and bodyOf(), and what the shop now holds, through stockOf() and bookedIds(). Stock
// is compared with a count taken earlier in the same test, not with a fixed number.
class TstRepairPartsLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to stay declared above it: members are initialised in the
    // order of declaration.
    BackofficeFixture& bo_ = f_.bo();

    // Gives all logged calls to the endpoint, not just searches. Searching, booking, return
    // options and returning share it and differ by the "action" in the body, which is why the
    // booking tests read searches().last().
    QList<HttpRequest> searches() const { return bo_.log().of(QStringLiteral("repairs_parts")); }
    int stockOf(int partId) const
    {
        // Looks into the shop's own data instead of asking over HTTP, so a check adds nothing to
        // the request log that other checks count.
        for (const Json& p : DemoShop::listOf(bo_.shop().data(), "spare_parts"))
            if (DemoShop::intOf(p, "part_id") == partId)
                return DemoShop::intOf(p, "quantity");
        // Not 0, which would look like a known part with none left.
        return -1;
    }
    QList<int> bookedIds() const
    {
        // Keeps the order of the ticket's list. The return test relies on it when it takes last()
        // as the line just booked.
        QList<int> out;
        const Json ticket = DemoRepairs::stored(bo_.shop(), kStore, kRepair);
        for (const Json& p : DemoShop::listOf(ticket, "parts"))
            out << DemoShop::intOf(p, "rp_id");
        return out;
    }
    // Bodies are compared as text, so the order of the keys and the difference between 704 and
    // "704" count too.
    static QString bodyOf(const HttpRequest& r) { return QString::fromUtf8(r.rawBody); }

private Q_SLOTS:
    void init()
    {
        f_.setUp();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Signing in has already talked to the server. Clearing afterwards lets the tests count
        // requests from zero.
        bo_.log().clear();
    }
    void cleanup()
    {
        // A failed QVERIFY leaves a test early, perhaps with a reply still held. Held replies are
        // let go first, then the rest settles, and the fixture is torn down last, when nothing is
        // under way.
        bo_.server().releaseHeld();
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void openingSearchesTheEmptyTextAtOnce()
    {
        RepairPartsController parts(kRepair);
        PartSearch search(&parts);
        // The search counts as loading from construction, before start(). The wait below therefore
        // cannot pass before the first answer has come.
        QVERIFY(search.loading.get());
        search.start();
        QVERIFY(QTest::qWaitFor([&] { return !search.loading.get(); }, 5000));
        QCOMPARE(searches().size(), 1);
        // The empty text is sent as an empty "q", not left out.
        QCOMPARE(bodyOf(searches().first()), QStringLiteral("{\"action\":\"search\",\"repair_id\":5003,\"q\":\"\"}"));
        // Everything in stock, nothing out of stock.
        QStringList names;
        for (const PartSearchItem& item : search.results.get())
            names << item.name;
        QVERIFY(names.contains(QStringLiteral("Thermal paste")));
        QVERIFY(!names.contains(QStringLiteral("Redmi Note 10 battery")));
        QVERIFY(!search.failed.get());
    }

    void lettersTypedWithinTheDebounceSendOneTrimmedSearch()
    {
        RepairPartsController parts(kRepair);
        PartSearch search(&parts);
        search.start();
        QVERIFY(QTest::qWaitFor([&] { return !search.loading.get(); }, 5000));
        // Drops the opening search from the log, so the counts below are about the typed text
        // alone.
        bo_.log().clear();

        // Typing pace, then a pause, not a wait: before the search's pause is over nothing is asked.
        search.setText(QStringLiteral(" s"));
        QTest::qWait(100);
        search.setText(QStringLiteral(" sc"));
        QTest::qWait(100);
        search.setText(QStringLiteral(" scr "));
        // Ends 60 ms before the pause that began with the last letter. Since the first letter, 100
        // + 100 + kDebounceMs - 60 has passed, which is kDebounceMs + 140. Had the pause not
        // started again with each change, a search would have gone out by now.
        QTest::qWait(PartSearch::kDebounceMs - 60);
        QCOMPARE(searches().size(), 0);
        // Both conditions are needed: the request is in the log before its answer has been
        // applied, and the results are read right after this.
        QVERIFY(QTest::qWaitFor([&] { return searches().size() == 1 && !search.loading.get(); }, 3000));
        // A pause, not a wait: the pause passes again without a second search.
        QTest::qWait(PartSearch::kDebounceMs + 50);
        QCOMPARE(searches().size(), 1);
        QCOMPARE(JsonRead::str(searches().first().body, "q"), QStringLiteral("scr"));
        QStringList names;
        for (const PartSearchItem& item : search.results.get())
            names << item.name;
        // "scr" is found regardless of case and not only at the start of a name: it matches both
        // "screen" and "Screw".
        QCOMPARE(names, (QStringList{QStringLiteral("iPhone 12 screen (OLED)"), QStringLiteral("Galaxy A52 screen"),
                                     QStringLiteral("Screw set (assorted)")}));
    }

    void anOvertakenAnswerChangesNothing()
    {
        RepairPartsController parts(kRepair);
        PartSearch search(&parts);
        ReplyOverride hold;
        // Holds back the answer to "battery" alone. The condition looks at the text asked for, so
        // the later "paste" search is answered normally.
        hold.holdForLater = true;
        hold.times = 1;
        hold.when = [](const HttpRequest& r) { return JsonRead::str(r.body, "q") == QLatin1String("battery"); };
        bo_.server().addOverride(QStringLiteral("repairs_parts"), hold);

        search.setText(QStringLiteral("battery"));
        // The first search must have reached the server before the text changes. Otherwise the
        // pause would swallow "battery" and a single request would go out, with nothing to
        // overtake.
        QVERIFY(QTest::qWaitFor([&] { return bo_.server().heldCount() == 1; }, 3000));
        search.setText(QStringLiteral("paste"));
        // Loading ends although the first request is still held, so the flag follows the newest
        // search and not the number of open requests.
        QVERIFY(QTest::qWaitFor([&] { return searches().size() == 2 && !search.loading.get(); }, 3000));
        // Now the older answer arrives after the newer one, which is the order the rule is about.
        bo_.server().releaseHeld();
        QVERIFY(bo_.settle());
        // start() was not called here, so "battery" is number 1 and "paste" number 2. The late
        // answer to 1 no longer matches and is dropped.
        QCOMPARE(search.seq(), 2);
        QCOMPARE(search.results.get().size(), 1);
        QCOMPARE(search.results.get().first().name, QStringLiteral("Thermal paste"));
    }

    void aFailedSearchKeepsTheResultsAndAStoppedOneAppliesNothing()
    {
        RepairPartsController parts(kRepair);
        PartSearch search(&parts);
        search.start();
        QVERIFY(QTest::qWaitFor([&] { return !search.loading.get(); }, 5000));
        const qsizetype before = search.results.get().size();
        QVERIFY(before > 0);

        bo_.server().answerJson(QStringLiteral("repairs_parts"), 500, Json{{"success", false}}, 1);
        search.setText(QStringLiteral("x"));
        QVERIFY(QTest::qWaitFor([&] { return search.failed.get() && !search.loading.get(); }, 3000));
        // The old list stays in place beside the failure flag; a failure does not empty it.
        QCOMPARE(search.results.get().size(), before);

        // The delay opens a gap in which the request is under way and can be stopped.
        bo_.server().delay(QStringLiteral("repairs_parts"), 150, 1);
        search.setText(QStringLiteral("paste"));
        // Waits until the server has the request, so that stop() meets a search in flight and not
        // one still waiting out its pause.
        QVERIFY(QTest::qWaitFor([&] { return bo_.server().pendingCount() == 1; }, 3000));
        search.stop();
        QVERIFY(bo_.settle());
        QCOMPARE(search.results.get().size(), before);
        // Still set from the failed search before: after stop() the answer changes neither the
        // results nor this flag.
        QVERIFY(search.failed.get());
    }

    void theMostThatMayBeBooked_data()
    {
        // The result stays within 1 to 9999. A missing, zero or negative quantity gives 1, so a
        // part with none left can still be asked for. Text is read as a number, and a fraction is
        // cut, not rounded: 3.9 gives 3.
        QTest::addColumn<Json>("quantity");
        QTest::addColumn<int>("max");
        QTest::newRow("missing") << Json() << 1;
        QTest::newRow("none left") << Json(0) << 1;
        QTest::newRow("negative") << Json(-4) << 1;
        QTest::newRow("some") << Json(7) << 7;
        QTest::newRow("as text") << Json("12") << 12;
        QTest::newRow("fraction") << Json(3.9) << 3;
        QTest::newRow("at the cap") << Json(9999) << 9999;
        QTest::newRow("above the cap") << Json(20000) << 9999;
    }
    void theMostThatMayBeBooked()
    {
        QFETCH(Json, quantity);
        QFETCH(int, max);
        Json item = {{"part_id", 1}, {"part_name", "x"}};
        // A null in the row stands for a record that has no quantity key at all.
        if (!quantity.is_null())
            item["quantity"] = quantity;
        QCOMPARE(PartSearchItem::from(item).maxQty(), max);
    }

    void bookingTakesThePartOffStockAndReloads()
    {
        RecordingNotices notices;
        int reloads = 0;
        bool busyDuringReload = false;
        // The reload callback needs the controller, which does not exist yet while its constructor
        // arguments are written. The pointer is filled in below, before addPart() can run the
        // callback.
        RepairPartsController* self = nullptr;
        RepairPartsController parts(kRepair, [&]() -> QCoro::Task<> {
            ++reloads;
            // Read from inside the reload to show that busy covers the reload as well as the
            // booking request.
            busyDuringReload = self->busy.get();
            co_return;
        });
        self = &parts;
        const int stock = stockOf(704);
        // The id is text here on purpose: the body checked below sends "704" back in quotes, in
        // the form in which it was read.
        const PartSearchItem board =
            PartSearchItem::from(Json{{"part_id", "704"}, {"part_name", "USB-C charging board"}, {"quantity", stock}});

        auto outcome = runTask(parts.addPart(board, 2));
        // Three separate claims: the task ended, it gave a value instead of throwing, and that
        // value is true, meaning booked.
        QVERIFY(outcome.finished && outcome.value && *outcome.value);
        QCOMPARE(bodyOf(searches().last()),
                 QStringLiteral("{\"action\":\"add\",\"repair_id\":5003,\"part_id\":\"704\",\"qty\":2}"));
        QCOMPARE(stockOf(704), stock - 2);
        // The two lines the ticket starts with plus the new one.
        QCOMPARE(bookedIds().size(), 3);
        QCOMPARE(reloads, 1);
        QVERIFY(busyDuringReload);
        QVERIFY(!parts.busy.get());
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("repair.part_added")));
    }

    void aRefusedBookingToastsAndBooksNothing()
    {
        RecordingNotices notices;
        int reloads = 0;
        RepairPartsController parts(kRepair, [&]() -> QCoro::Task<> {
            ++reloads;
            co_return;
        });
        const int stock = stockOf(702);
        const PartSearchItem screen = PartSearchItem::from(Json{{"part_id", 702}, {"quantity", stock}});
        // One more than there is. The quantity is not quietly lowered to fit: with 5 in stock,
        // asking for 6 books nothing, not 5.
        auto outcome = runTask(parts.addPart(screen, stock + 1));
        // A refusal comes back as the value false and not as an exception, so the value has to be
        // there before it is looked at.
        QVERIFY(outcome.finished && outcome.value);
        QVERIFY(!*outcome.value);
        QCOMPARE(stockOf(702), stock);
        // The ticket did not change, so the reload callback is not run.
        QCOMPARE(reloads, 0);
        QVERIFY(!parts.busy.get());
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, ApiException::errorText(QStringLiteral("invalid_qty")));
    }

    void theReturnOptionsAreRead()
    {
        RepairPartsController parts(kRepair);
        auto outcome = runTask(parts.removeOptions(4));
        // The outer value is missing if the task threw; the inner one is missing if no options
        // were obtained. Both are checked before the double dereference below.
        QVERIFY(outcome.finished && outcome.value && outcome.value->has_value());
        const PartReturnOptions o = **outcome.value;
        QCOMPARE(bodyOf(searches().last()),
                 QStringLiteral("{\"action\":\"remove_options\",\"repair_id\":5003,\"rp_id\":4}"));
        QCOMPARE(o.partName, QStringLiteral("Charging IC"));
        QCOMPARE(o.partQty, 1);
        QCOMPARE(o.partCost, 320.0);
        QCOMPARE(o.currency, QStringLiteral("TRY"));
        QCOMPARE(o.suppliers.size(), 3);
        QCOMPARE(o.suppliers.at(1).name, QStringLiteral("Ekran Dünyası"));
    }

    void returningSendsTheDestinationAndShowsTheServicesMessage_data()
    {
        // In the rows, supplier 0 means none is set, and rp_id 5 in the body is a placeholder for
        // the id the booking really gets. stockChange is counted from the stock after that
        // booking.
        QTest::addColumn<QString>("dest");
        QTest::addColumn<int>("supplier");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("stockChange");
        // The three pieces booked by the test go back, hence 3. This row expects the app's own
        // text, while the two below expect the service's message word for word. Those two leave
        // the stock as it is.
        QTest::newRow("back to stock")
            << "stock" << 0 << "{\"action\":\"remove\",\"repair_id\":5003,\"rp_id\":5,\"dest\":\"stock\",\"note\":\"\"}"
            << tx(QStringLiteral("repair.part_removed")) << 3;
        QTest::newRow("damaged")
            << "damaged" << 0
            << "{\"action\":\"remove\",\"repair_id\":5003,\"rp_id\":5,\"dest\":\"damaged\",\"note\":\"cracked\"}"
            << "Written off as damaged: 660.00 recorded as a loss" << 0;
        QTest::newRow("to a supplier") << "supplier" << 31
                                       << "{\"action\":\"remove\",\"repair_id\":5003,\"rp_id\":5,\"dest\":\"supplier\","
                                          "\"supplier\":31,\"note\":\"\"}"
                                       << "Returned to Anadolu Parça: 660.00 taken off the debt" << 0;
    }
    void returningSendsTheDestinationAndShowsTheServicesMessage()
    {
        QFETCH(QString, dest);
        QFETCH(int, supplier);
        QFETCH(QString, body);
        QFETCH(QString, notice);
        QFETCH(int, stockChange);
        // A line booked here first, so that it has a stock part behind it.
        RepairPartsController parts(kRepair);
        const PartSearchItem board = PartSearchItem::from(Json{{"part_id", 704}, {"quantity", 12}});
        QVERIFY(runTask(parts.addPart(board, 3)).value.value_or(false));
        // Taken after the booking has already removed 3, so going back to stock must show as +3
        // and the other destinations as no change.
        const int stock = stockOf(704);
        const int rp = bookedIds().last();
        // Makes sure the last line is the new one and not one the ticket started with.
        QVERIFY(rp != 3 && rp != 4);

        // Created only after the booking, so the booking's own success notice is not among those
        // counted below.
        RecordingNotices notices;
        PartDestination d;
        d.dest = dest;
        // Left unset for 0, and the body then has no "supplier" key. The note is different: it is
        // sent even when empty.
        if (supplier)
            d.supplier = supplier;
        d.note = dest == QLatin1String("damaged") ? QStringLiteral("cracked") : QString();
        QVERIFY(runTask(parts.removePart(BookedPart::from(Json{{"rp_id", rp}, {"name", "board"}, {"qty", 3}}), d))
                    .finished);
        QString expected = body;
        // The quotes around the key keep the replacement off "repair_id":5003, which also has a 5
        // after its colon.
        expected.replace(QLatin1String("\"rp_id\":5"), QStringLiteral("\"rp_id\":%1").arg(rp));
        QCOMPARE(bodyOf(searches().last()), expected);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        QCOMPARE(notices.shown.first().text, notice);
        QCOMPARE(stockOf(704), stock + stockChange);
        QVERIFY(!bookedIds().contains(rp));
        QVERIFY(!parts.busy.get());
    }

    void aFailedReturnKeepsTheLine()
    {
        RecordingNotices notices;
        RepairPartsController parts(kRepair);
        PartDestination d;
        d.dest = QStringLiteral("supplier");
        // An id the service does not accept, so the return is refused and the booked line must
        // survive.
        d.supplier = 999;
        QVERIFY(runTask(parts.removePart(BookedPart::from(Json{{"rp_id", 4}}), d)).finished);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(bookedIds(), (QList<int>{3, 4}));
        QVERIFY(!parts.busy.get());
    }

    void theServiceRefusesWithoutTheRight()
    {
        // Replaces the admin session from init() with an account that lacks the right to handle
        // parts.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        RecordingNotices notices;
        RepairPartsController parts(kRepair);
        auto searched = runTask(parts.searchParts(QString()));
        QVERIFY(searched.finished);
        // Searching lets the error out to its caller, while booking and returning turn theirs into
        // a notice.
        QVERIFY(searched.error);
        const int stock = stockOf(705);
        auto booked = runTask(parts.addPart(PartSearchItem::from(Json{{"part_id", 705}}), 1));
        QVERIFY(booked.value && !*booked.value);
        QCOMPARE(stockOf(705), stock);
        PartDestination d;
        d.dest = QStringLiteral("stock");
        QVERIFY(runTask(parts.removePart(BookedPart::from(Json{{"rp_id", 3}}), d)).finished);
        QCOMPARE(bookedIds(), (QList<int>{3, 4}));
        // Two notices from three refused calls: the booking and the return each show one, the
        // search shows none.
        QCOMPARE(notices.shown.size(), 2);
        for (const auto& n : notices.shown)
            QCOMPARE(n.text, ApiException::errorText(QStringLiteral("forbidden")));
        for (const HttpRequest& r : searches())
            QCOMPARE(r.method, QByteArray("POST"));
    }

    void theDestinationFollowsItsRules_data()
    {
        // An empty pick means no destination is chosen, chip 0 means no supplier is chosen, and an
        // empty sent means that confirm() must give nothing.
        QTest::addColumn<Json>("options");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<int>("chip");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("sent");
        const Json suppliers = Json::array({{{"id", 31}, {"name", "A"}}, {{"id", 32}, {"name", "B"}}});
        const Json suggested = {{"can_supplier", true}, {"suggested", 32}, {"suppliers", suppliers}};
        // The suggestion is the text "32", not a number. It does not preselect a supplier, so
        // confirming needs a chosen chip.
        const Json textSuggested = {{"can_supplier", true}, {"suggested", "32"}, {"suppliers", suppliers}};
        // can_supplier is the number 1 and not true, which is not enough to offer the supplier
        // return.
        const Json noSupplier = {{"can_supplier", 1}, {"suggested", 32}, {"suppliers", suppliers}};
        const QStringList all{"stock", "damaged", "supplier"};
        const QStringList two{"stock", "damaged"};
        QTest::newRow("stock at first") << suggested << QString() << 0 << all << "{\"dest\":\"stock\",\"note\":\"n\"}";
        QTest::newRow("suggested supplier preselected")
            << suggested << "supplier" << 0 << all << "{\"dest\":\"supplier\",\"supplier\":32,\"note\":\"n\"}";
        QTest::newRow("a chip chosen") << suggested << "supplier" << 31 << all
                                       << "{\"dest\":\"supplier\",\"supplier\":31,\"note\":\"n\"}";
        QTest::newRow("suggested as text must be picked") << textSuggested << "supplier" << 0 << all << QString();
        QTest::newRow("text suggestion, chip chosen")
            << textSuggested << "supplier" << 32 << all << "{\"dest\":\"supplier\",\"supplier\":32,\"note\":\"n\"}";
        // Picking a destination that is not offered is ignored: the choice stays at stock, and the
        // suggested supplier is not sent.
        QTest::newRow("no supplier return offered")
            << noSupplier << "supplier" << 0 << two << "{\"dest\":\"stock\",\"note\":\"n\"}";
    }
    void theDestinationFollowsItsRules()
    {
        QFETCH(Json, options);
        QFETCH(QString, pick);
        QFETCH(int, chip);
        QFETCH(QStringList, offered);
        QFETCH(QString, sent);
        PartDestinationChoice choice(PartReturnOptions::from(options));
        QCOMPARE(choice.offered(), offered);
        if (!pick.isEmpty())
            choice.setDest(pick);
        if (chip)
            choice.setSupplier(chip);
        // The note goes in with spaces around it, and the rows expect a bare "n".
        const std::optional<PartDestination> d = choice.confirm(QStringLiteral("  n "));
        // No destination becomes an empty string, so the rows can state a refusal in the same
        // column as a body.
        QCOMPARE(d ? QString::fromStdString(d->body().dump()) : QString(), sent);
    }
};

QTEST_GUILESS_MAIN(TstRepairPartsLogic)
#include "tst_repair_parts_logic.moc"
