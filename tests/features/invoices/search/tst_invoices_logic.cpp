// The invoice search controller against the test back office over real HTTP: one request after
// typing has paused, with the trimmed text; the clear button at once; only the newest search
// touching the rows, the failure and busy; the kind tiles; and what the demo shop finds.
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/invoices/search/invoices_controller.h"
#include "testing/backoffice/backoffice_server.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QElapsedTimer>
#include <QtTest/QtTest>

#include <memory>

// Drives InvoicesController as the search page would and checks it from two sides: the requests in
// the server's log and the controller's rows, error and busy values. opened() gives a controller
// past its first search with the log emptied, so a test counts only its own requests. typeInto()
// goes through the typing pause, whereas setting the text and calling search() skips it. Each test
// signs in afresh in init(), and cleanup() lets the server settle before the fixture is torn down.
class TstInvoicesLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Members are initialised in the order they are declared, so f_ has to stay above this
    // reference into it.
    BackofficeFixture& bo_ = f_.bo();

    // Reads the log anew on each call, which lets QTRY_COMPARE see requests that arrive while it
    // waits.
    QList<HttpRequest> searches() const { return bo_.log().of(QStringLiteral("invoices_search")); }
    static QString q(const HttpRequest& r) { return JsonRead::str(r.query, "q"); }
    static QString type(const HttpRequest& r) { return JsonRead::str(r.query, "type"); }

    // A controller whose first search has been answered, with an empty log.
    std::unique_ptr<InvoicesController> opened()
    {
        auto c = std::make_unique<InvoicesController>();
        c->init();
        // Waits for rows and for busy to end, so no first answer can arrive later in the test. On
        // a timeout it returns null, as QVERIFY can't be used in a function with a result; callers
        // check the pointer themselves.
        if (!QTest::qWaitFor([&] { return c->hasRows() && !c->busy.get(); }, 5000))
            return nullptr;
        bo_.log().clear();
        return c;
    }
    // What the search box does on every edit: the text, then the change.
    static void typeInto(InvoicesController& c, const QString& text)
    {
        c.text.set(text);
        c.onTextChanged(text);
    }
    static QStringList labels(const InvoicesController& c)
    {
        QStringList out;
        for (const Json& row : c.rows())
            out << JsonRead::str(row, "label");
        return out;
    }

private Q_SLOTS:
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Signing in may leave requests of its own in the log, so it is cleared afterwards.
        bo_.log().clear();
    }

    void cleanup()
    {
        // The tests' controllers are local and gone by now; the server has to be done with their
        // requests before the fixture goes.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void opensOnTheRepairsOfAnEmptyQuery()
    {
        auto c = std::make_unique<InvoicesController>();
        QVERIFY(!c->hasRows());
        // Before init() nothing has been asked, yet the list already counts as loading, so the
        // page starts with placeholders and not with an empty result.
        QVERIFY(c->listLoading().get());
        c->init();
        // busy is set before init() returns, with no turn of the event loop in between.
        QVERIFY(c->busy.get());
        QTRY_VERIFY(!c->busy.get());
        QCOMPARE(searches().size(), 1);
        QCOMPARE(type(searches().first()), QStringLiteral("repair"));
        QCOMPARE(q(searches().first()), QString());
        // The q key has to be sent even with nothing typed, which comparing the text alone would
        // not show.
        QVERIFY(searches().first().query.contains("q"));
        QVERIFY(c->hasRows() && !c->rows().isEmpty());
        QVERIFY(!c->listLoading().get());
    }

    void typingSearchesOnceItPauses_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("sent");
        QTest::newRow("two keys") << QStringList{QStringLiteral("a"), QStringLiteral("ab")} << QStringLiteral("ab");
        QTest::newRow("blanks around") << QStringList{QStringLiteral(" "), QStringLiteral(" ab"),
                                                      QStringLiteral(" ab ")}
                                       << QStringLiteral("ab");
    }

    void typingSearchesOnceItPauses()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, sent);
        auto c = opened();
        QVERIFY(c);
        QElapsedTimer sinceLastKey;
        for (const QString& text : keys) {
            // Started again before each key, so it ends up measuring from the last one, and never
            // less than the real pause.
            sinceLastKey.start();
            typeInto(*c, text);
            // A pause shorter than the search's, between two keys.
            QTest::qWait(100);
        }
        // A pause: the search must not have gone before its time.
        QTest::qWait(150);
        // At least 250 ms have passed since the last key (100 in the loop, 150 here), so this
        // check relies on kPauseMs being longer than that.
        QCOMPARE(searches().size(), 0);
        QVERIFY(bo_.waitForRequests(1));
        QVERIFY(sinceLastKey.elapsed() >= InvoicesController::kPauseMs);
        QVERIFY(bo_.settle());
        // Counted again after settling: a search left over from an earlier key would show up as a
        // second one.
        QCOMPARE(searches().size(), 1);
        QCOMPARE(q(searches().first()), sent);
    }

    void theClearSearchesAtOnceAndLeavesThePause()
    {
        auto c = opened();
        QVERIFY(c);
        typeInto(*c, QStringLiteral("Kaya"));
        c->clear();
        QCOMPARE(c->text.get(), QString());
        QVERIFY(bo_.waitForRequests(1));
        // Asked before typing's pause ended, which still runs.
        QVERIFY(c->pausing());
        QCOMPARE(q(searches().first()), QString());
        // The pause started by typing is not cancelled by clear(). When it ends it searches with
        // the text as it is then, so the second request is empty too and not "Kaya".
        QTRY_COMPARE(searches().size(), 2);
        QCOMPARE(q(searches().last()), QString());
    }

    void onlyTheNewestSearchCounts_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("an older answer") << false;
        QTest::newRow("an older failure") << true;
    }

    void onlyTheNewestSearchCounts()
    {
        QFETCH(bool, olderFails);
        auto c = opened();
        QVERIFY(c);
        // The older search's answer is held until the newer one has been answered.
        ReplyOverride held;
        held.holdForLater = true;
        // Only the first search meets the override; the second is answered normally and overtakes
        // it.
        held.times = 1;
        if (olderFails)
            held.response = Envelope::fail(500, QStringLiteral("server_error"));
        bo_.server().addOverride(QStringLiteral("invoices_search"), held);
        c->text.set(QStringLiteral("KD-24001"));
        c->search();
        c->text.set(QStringLiteral("Kaya"));
        c->search();
        // busy ends with the newest answer, although the older search is still waiting for its
        // own.
        QTRY_VERIFY(!c->busy.get());
        const QStringList newer = labels(*c);
        QVERIFY(!newer.isEmpty());
        QVERIFY(newer.first().contains(QStringLiteral("Kaya")));
        // The held answer has now been let go. Whether it brings rows or a failure, the checks
        // below must find the newer rows, no error and no progress.
        QTRY_COMPARE(bo_.server().heldCount(), 0);
        QVERIFY(bo_.settle());
        QCOMPARE(labels(*c), newer);
        QVERIFY(!c->error.get());
        QVERIFY(!c->busy.get());

        // An older answer while the newer search still runs leaves the progress on.
        ReplyOverride slow;
        slow.delayMs = 600;
        slow.times = 1;
        // Only the second search matches, so "Mehmet" is answered promptly and "Ahmet" stays open
        // for 600 ms.
        slow.when = [](const HttpRequest& r) { return JsonRead::str(r.query, "q") == QLatin1String("Ahmet"); };
        bo_.server().addOverride(QStringLiteral("invoices_search"), slow);
        c->text.set(QStringLiteral("Mehmet"));
        c->search();
        c->text.set(QStringLiteral("Ahmet"));
        c->search();
        QTRY_COMPARE(bo_.server().unansweredCount(), 1);
        QVERIFY(c->busy.get());
        // The rows are still those of "Kaya": the answer for "Mehmet" was already out of date when
        // it came.
        QCOMPARE(labels(*c), newer);
        QTRY_VERIFY(!c->busy.get());
        QVERIFY(labels(*c).first().contains(QStringLiteral("Ahmet")));
    }

    void aFailureKeepsTheRowsAndASuccessClearsIt()
    {
        auto c = opened();
        QVERIFY(c);
        const QStringList before = labels(*c);
        // The last argument limits the failure to one answer, so the second search below succeeds
        // and has to clear the error.
        bo_.server().answerJson(QStringLiteral("invoices_search"), 500,
                                {{"success", false}, {"message", "server_error"}}, 1);
        runTask(c->search());
        QVERIFY(c->error.get());
        QCOMPARE(labels(*c), before);
        // Rows are still held, so a failed search doesn't bring the placeholders back.
        QVERIFY(!c->listLoading().get());
        runTask(c->search());
        QVERIFY(!c->error.get());
    }

    void theOtherKindSearchesWithTheText()
    {
        auto c = opened();
        QVERIFY(c);
        // Choosing the kind already shown does nothing, so no request is sent.
        c->setType(InvoicesController::kRepair);
        QCOMPARE(searches().size(), 0);
        typeInto(*c, QStringLiteral("Can"));
        // A change of kind drops the rows and searches at once with the typed text, without
        // waiting for the pause that typeInto() has just started.
        c->setType(InvoicesController::kSale);
        QCOMPARE(c->type.get(), InvoicesController::kSale);
        QVERIFY(!c->hasRows());
        QVERIFY(c->rows().isEmpty());
        QVERIFY(c->listLoading().get());
        QVERIFY(bo_.waitForRequests(1));
        QCOMPARE(type(searches().first()), QStringLiteral("sale"));
        QCOMPARE(q(searches().first()), QStringLiteral("Can"));
        QTRY_VERIFY(c->hasRows());
        QCOMPARE(labels(*c), QStringList{QStringLiteral("Can Arslan · TD-7003")});
        c->setType(InvoicesController::kSale);
        // Choosing the same kind again must not drop the rows it has just found.
        QVERIFY(c->hasRows());
    }

    void aChangeOfKindAfterAFailureShowsTheFailure()
    {
        auto c = opened();
        QVERIFY(c);
        // Given no count, this failure also meets the search that setType() starts below; it lasts
        // until clearOverrides().
        bo_.server().answerJson(QStringLiteral("invoices_search"), 500,
                                {{"success", false}, {"message", "server_error"}});
        runTask(c->search());
        QVERIFY(c->error.get());
        c->setType(InvoicesController::kSale);
        // No rows and the failure held: the error view, not the placeholders.
        QVERIFY(!c->listLoading().get());
        QTRY_VERIFY(!c->busy.get());
        QVERIFY(c->rows().isEmpty());
        QVERIFY(c->error.get());
        bo_.server().clearOverrides();
    }

    void anAnswerWithoutAListHasNoRows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no data") << R"({"success": true})";
        QTest::newRow("data not a list") << R"({"success": true, "data": {"id": 1}})";
        // Entries that are not objects are left out one by one, which leaves an empty list here.
        QTest::newRow("items not objects") << R"({"success": true, "data": [1, "x", null]})";
    }

    void anAnswerWithoutAListHasNoRows()
    {
        QFETCH(QString, answer);
        auto c = opened();
        QVERIFY(c);
        bo_.server().answerJson(QStringLiteral("invoices_search"), 200, Json::parse(answer.toStdString()), 1);
        runTask(c->search());
        // hasRows() means that a search has been answered, not that it found something: here it is
        // true while rows() is empty.
        QVERIFY(c->hasRows());
        QVERIFY(c->rows().isEmpty());
        QVERIFY(!c->error.get());
    }

    void theShopFindsByNameAndTrackingNumber_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // Case doesn't matter: "fatma" finds Fatma Kaya, and "td-7002" below finds TD-7002.
        QTest::newRow("repair by name") << "repair"
                                        << "fatma" << QStringList{QStringLiteral("Fatma Kaya · KD-24005")};
        QTest::newRow("repair by track") << "repair"
                                         << "KD-24017" << QStringList{QStringLiteral("Mustafa Şahin · KD-24017")};
        QTest::newRow("sale by code") << "sale"
                                      << "td-7002" << QStringList{QStringLiteral("Deniz Koç · TD-7002")};
        QTest::newRow("another branch's sale") << "sale"
                                               << "Marie" << QStringList{};
        QTest::newRow("nothing") << "repair"
                                 << "zzzz" << QStringList{};
    }

    void theShopFindsByNameAndTrackingNumber()
    {
        QFETCH(QString, kind);
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        auto c = opened();
        QVERIFY(c);
        // For "repair" this changes nothing; for "sale" it starts a search of its own, which the
        // next line overtakes and waits out.
        c->setType(kind);
        runTask(c->search());
        // The text is set without onTextChanged(), so no pause runs and the awaited search is the
        // one that fills the rows.
        c->text.set(query);
        runTask(c->search());
        QCOMPARE(labels(*c), found);
    }
};

QTEST_MAIN(TstInvoicesLogic)
#include "tst_invoices_logic.moc"
