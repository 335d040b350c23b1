// The fault guide without a window, over real HTTP against the test back office's demo shop: the
// list answer's records and groups, the search pause and the chips, a stale answer dropped, the
// fault with the shop's note and its save, and the suggestions with their key and hidden state.
#include "core/api/api_client.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "features/guide/fault_note_controller.h"
#include "features/guide/guide_controller.h"
#include "features/guide/guide_records.h"
#include "features/guide/guide_suggest_controller.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QElapsedTimer>
#include <QtTest/QtTest>

namespace {

// Serves both as the name the request log is filtered by and as the name server answers and
// overrides are registered under, so the two must stay in step.
const QString kGuide = QStringLiteral("guide");

// Picks the guide requests with one action out of the log and keeps the log's order. Callers read
// the result with value(0), which gives a default-built request when nothing matched, so the
// comparisons that follow fail instead of indexing past the end.
QList<HttpRequest> guideRequests(BackofficeFixture& bo, const char* action)
{
    QList<HttpRequest> out;
    for (const HttpRequest& r : bo.log().of(kGuide)) {
        // A GET carries its action in the query and a POST carries it in the body, so this one
        // helper finds "list" and "suggest" as well as the "note" save.
        const Json& values = r.method == "GET" ? r.query : r.body;
        if (DemoShop::textOf(values, "action") == QLatin1String(action))
            out << r;
    }
    return out;
}

QStringList titles(const QList<GuideFaultSummary>& items)
{
    QStringList out;
    for (const GuideFaultSummary& item : items)
        out << item.title;
    return out;
}

// A guide answer served in place of the demo shop's to requests that `when` accepts.
ReplyOverride guideAnswer(const Json& data, std::function<bool(const HttpRequest&)> when, bool holdForLater = false)
{
    // The success mark is added here, so tests give just the data they care about.
    Json body = data;
    body["success"] = true;
    ReplyOverride o;
    o.response = HttpResponse::json(200, body);
    o.when = std::move(when);
    o.holdForLater = holdForLater;
    // Used up after one matching request; a later request gets the demo shop's own answer again.
    o.times = 1;
    return o;
}

bool queryIs(const HttpRequest& r, const char* key, const QString& value)
{
    return DemoShop::textOf(r.query, key) == value;
}

} // namespace

// Each test signs in by itself and then creates a controller, which starts loading without being
// asked. Answers that must affect that first load therefore have to be registered on the server
// before the controller is constructed.
class TstGuideLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound once, while the test object is built and before the first setUp(). It has to stay
    // declared after f_, because members are initialised in declaration order.
    BackofficeFixture& bo_ = f_.bo();

    // A page's controller after its first load.
    std::unique_ptr<OwnedController<GuideController>> openList()
    {
        // Gives null on a timeout because QVERIFY does a plain return and cannot be used in a
        // function that returns a value. Callers therefore check the pointer before using it.
        auto c = std::make_unique<OwnedController<GuideController>>();
        if (!QTest::qWaitFor([&] { return !(*c)->firstLoad.get(); }, 5000))
            return nullptr;
        return c;
    }

private Q_SLOTS:
    // The texts are loaded once for the whole run; the language is chosen again before each test.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        // The language belongs to a shared instance and one test switches it to Arabic, while the
        // save test expects the English "Saved". Resetting it here keeps the tests independent of
        // their order.
        Translation::instance().setLanguage(QStringLiteral("en"));
    }

    void cleanup() { f_.tearDown(); }

    void recordsReadLooseAnswers_data()
    {
        // Every row is one JSON object that is read by three record types, each checked for its
        // own field. The id is 3 in all rows, as a number or as text.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasNote");
        QTest::addColumn<bool>("close");
        QTest::newRow("numbers") << R"({"id":3,"count":12,"has_note":true,"fit":2})" << 12 << true << true;
        QTest::newRow("texts") << R"({"id":"3","count":"12","has_note":"1","fit":"2"})" << 12 << true << true;
        // The fraction is cut off, not rounded: 1.9 reads as 1. A fit of 1 is not close yet, while
        // the rows above show that 2 is.
        QTest::newRow("one") << R"({"id":3,"count":1.9,"has_note":1,"fit":1})" << 1 << true << false;
        QTest::newRow("absent") << R"({"id":3})" << 0 << false << false;
        // Unreadable values fall back to 0 or false instead of failing the record: "many" counts
        // as 0, and "yes" is not taken as true, unlike the text "1".
        QTest::newRow("not numbers") << R"({"id":3,"count":"many","has_note":"yes","fit":"close"})" << 0 << false
                                     << false;
    }
    void recordsReadLooseAnswers()
    {
        QFETCH(QString, item);
        QFETCH(int, count);
        QFETCH(bool, hasNote);
        QFETCH(bool, close);
        const Json json = Json::parse(item.toStdString());
        QCOMPARE(GuideDevice::from(json).id, 3);
        QCOMPARE(GuideDevice::from(json).count, count);
        QCOMPARE(GuideFaultSummary::from(json).hasNote, hasNote);
        QCOMPARE(GuideSuggestion::from(json).close, close);
    }

    void groupsFollowFirstOccurrence_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QStringList>("groups"); // "<category>:<heading>:<ids>"
        // The first fault of a category fixes both the group's place and its heading. Category b
        // comes first with heading B, fault 3 joins it across the a in between, and its own "other
        // B" is ignored.
        QTest::newRow("b a b") << R"([{"id":1,"category":"b","category_name":"B","icon":"power"},
                                      {"id":2,"category":"a","category_name":"A"},
                                      {"id":3,"category":"b","category_name":"other B"}])"
                               << QStringList{"b:B:1,3", "a:A:2"};
        // Categories are compared as text, so the number 7 and the text "7" share one group,
        // headed "Seven" by the first of them.
        QTest::newRow("numbers and texts are one category")
            << R"([{"id":1,"category":7,"category_name":"Seven"},{"id":2,"category":"7","category_name":"7"}])"
            << QStringList{"7:Seven:1,2"};
        // An absent category and a null one both read as the empty text, so faults 1 and 3 meet in
        // a group with no key and no heading, written "::1,3".
        QTest::newRow("missing category is the empty group")
            << R"([{"id":1,"category_name":""},{"id":2,"category":"a","category_name":"A"},{"id":3,"category":null}])"
            << QStringList{"::1,3", "a:A:2"};
    }
    void groupsFollowFirstOccurrence()
    {
        QFETCH(QString, items);
        QFETCH(QStringList, groups);
        QList<GuideFaultSummary> list;
        for (const Json& item : Json::parse(items.toStdString()))
            list << GuideFaultSummary::from(item);
        QStringList shown;
        // Flattens each group into one text, so a single comparison covers the order of groups,
        // their headings and the order of faults within them.
        for (const GuideGroup& g : groupFaults(list)) {
            QStringList ids;
            for (const GuideFaultSummary& f : g.faults)
                ids << QString::number(f.id);
            shown << g.category + QLatin1Char(':') + g.name + QLatin1Char(':') + ids.join(QLatin1Char(','));
        }
        QCOMPARE(shown, groups);
    }

    void firstLoadTakesTheServicesDevice()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openList();
        QVERIFY(c);
        const HttpRequest sent = guideRequests(bo_, "list").value(0);
        // Device 0 is sent while nothing has been picked. The service then answers with the kind
        // it chose, and the controller takes that over as its own device, here 1.
        QCOMPARE(DemoShop::textOf(sent.query, "device"), QStringLiteral("0"));
        QCOMPARE(DemoShop::textOf(sent.query, "q"), QString());
        QCOMPARE((*c)->device.get(), 1);
        QVERIFY((*c)->isChosen(1));
        QCOMPARE((*c)->devices.get().size(), 5);
        QCOMPARE((*c)->devices.get().first(), (GuideDevice{1, QStringLiteral("Phone"), 9}));
        QVERIFY(titles((*c)->items.get()).contains(QStringLiteral("Battery drains fast")));
        QVERIFY(!(*c)->error.get());
    }

    void typingPausesThenSendsOneTrimmedSearch()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openList();
        QVERIFY(c);
        // Drops the first load's request, so the counts below cover the search alone.
        bo_.log().clear();
        // The search answer names another device kind: it must not become the chosen one.
        bo_.server().addOverride(kGuide,
                                 guideAnswer({{"devices", Json::array()}, {"items", Json::array()}, {"device", 3}},
                                             [](const HttpRequest& r) { return queryIs(r, "q", "batt"); }));
        QElapsedTimer sinceLast;
        // The last text has spaces on both sides, and the override above accepts exactly "batt".
        // An untrimmed search would miss it and bring the demo shop's answer instead of the empty
        // list awaited below.
        for (const char* typed : {" b", " ba", " bat", " batt "}) {
            (*c)->onSearchChanged(QString::fromLatin1(typed));
            sinceLast.start();
            // Typing pace: each key comes well within the pause after the one before.
            QTest::qWait(120);
        }
        // The wait after the last key is still shorter than the pause, so none of the four texts
        // may have been sent yet.
        QCOMPARE(guideRequests(bo_, "list").size(), 0);
        qint64 waited = -1;
        // Context object for the connection. It is declared after the locals the lambda captures,
        // so it is destroyed before them and the connection ends while they still exist.
        QObject timing;
        connect(&bo_.server(), &BackofficeServer::requestReceived, &timing,
                [&](const HttpRequest&) { waited = waited < 0 ? sinceLast.elapsed() : waited; });
        // The override answers with no items, so an emptied list is the sign that the search's
        // answer has been applied.
        QVERIFY(QTest::qWaitFor([&] { return (*c)->items.get().isEmpty(); }, 3000));
        QVERIFY(bo_.waitForRequests(1, 3000));
        QVERIFY(bo_.settle());
        const QList<HttpRequest> sent = guideRequests(bo_, "list");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(DemoShop::textOf(sent.first().query, "q"), QStringLiteral("batt"));
        QCOMPARE(DemoShop::textOf(sent.first().query, "device"), QStringLiteral("1"));
        // Measured from the last key to the first request, since waited is written just once. The
        // 10 ms allow for a timer firing slightly early.
        QVERIFY2(waited >= GuideController::kSearchPauseMs - 10, qPrintable(QString::number(waited)));
        QCOMPARE((*c)->device.get(), 1);
        // While a search is in place no chip counts as chosen, although device still holds 1.
        // After the first load, with the same device and no search, isChosen(1) was true.
        for (const GuideDevice& d : (*c)->devices.get())
            QVERIFY(!(*c)->isChosen(d.id));
        QVERIFY(!(*c)->isChosen(1));
    }

    void chipClearsTheSearchAndLoadsAtOnce()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openList();
        QVERIFY(c);
        bo_.log().clear();
        (*c)->onSearchChanged(QStringLiteral("screen"));
        // The search counts as pending from the keystroke on, before its request exists. Choosing
        // a chip must end that state within the call itself, which is why nothing is awaited
        // between these checks.
        QVERIFY((*c)->searchPending());
        (*c)->chooseDevice(3);
        QVERIFY(!(*c)->searchPending());
        QCOMPARE((*c)->search.get(), QString());
        // The tight limit is the point here: the chip's load must not go through the typing pause.
        QVERIFY(bo_.waitForRequests(1, 200));
        // A pause, not a wait: the typed search's pause passes, and its search must not come.
        QTest::qWait(GuideController::kSearchPauseMs + 100);
        const QList<HttpRequest> sent = guideRequests(bo_, "list");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(DemoShop::textOf(sent.first().query, "device"), QStringLiteral("3"));
        QCOMPARE(DemoShop::textOf(sent.first().query, "q"), QString());
        QCOMPARE((*c)->device.get(), 3);
        QVERIFY((*c)->isChosen(3));
        QCOMPARE(titles((*c)->items.get()).size(), 3);
    }

    void aSearchAnswerAfterALaterChipsAnswerIsDropped()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openList();
        QVERIFY(c);
        // The search's answer is held until the chip's has been answered.
        bo_.server().holdForLater(kGuide, 1);
        (*c)->onSearchChanged(QStringLiteral("battery"));
        // Waits until the search has reached the server before the chip is chosen. Otherwise the
        // chip would simply cancel the pending search and no late answer would ever arise.
        QVERIFY(QTest::qWaitFor([&] { return bo_.server().heldCount() == 1; }, 3000));
        (*c)->chooseDevice(2);
        // Both answers must have left the server before the list is checked; stopping earlier
        // would pass without the late answer having arrived.
        QVERIFY(
            QTest::qWaitFor([&] { return bo_.server().heldCount() == 0 && bo_.server().pendingCount() == 0; }, 3000));
        QVERIFY(bo_.settle());
        QCOMPARE((*c)->device.get(), 2);
        QCOMPARE(titles((*c)->items.get()).size(), 3); // the tablet's faults only
        // The count alone could also fit another list, so the ids are checked too: device 2's
        // faults lie between 30 and 39.
        for (const GuideFaultSummary& f : (*c)->items.get())
            QVERIFY2(f.id >= 30 && f.id < 40, qPrintable(f.title));
    }

    void aFailedLoadIsHeldUntilTheNextOne()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Registered before the controller exists, because constructing it starts the load. The
        // final 1 limits the failure to one request, so the second load gets the demo shop's
        // answer.
        bo_.server().answer(kGuide, 500, "oops", "text/plain", 1);
        OwnedController<GuideController> c;
        // firstLoad ends on failure as well as on success, so error is what tells the two apart.
        QVERIFY(QTest::qWaitFor([&] { return !c->firstLoad.get(); }, 5000));
        QVERIFY(c->error.get());
        QVERIFY(c->items.get().isEmpty());
        runTask(c->load());
        QVERIFY(!c->error.get());
        QVERIFY(!c->items.get().isEmpty());
    }

    void faultCarriesTheServicesLabelsAndTheShopsNote_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("difficulty");
        QTest::newRow("en") << "en"
                            << "Difficulty";
        QTest::newRow("ar") << "ar"
                            << "الصعوبة";
    }
    void faultCarriesTheServicesLabelsAndTheShopsNote()
    {
        QFETCH(QString, language);
        QFETCH(QString, difficulty);
        // Must come before the controller loads: the labels arrive inside the fault's answer and
        // are not looked up in the bundled tables.
        Translation::instance().setLanguage(language);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        OwnedController<FaultNoteController> c(12);
        QVERIFY(QTest::qWaitFor([&] { return c->phase() == FaultNoteController::Phase::Loaded; }, 5000));
        const GuideFault& f = *c->fault.get();
        QCOMPARE(f.labels.difficulty, difficulty);
        QCOMPARE(f.minutes, 40);
        QVERIFY(!f.steps.isEmpty());
        QCOMPARE(f.my, (GuideNote{850, 40, QStringLiteral("Original-grade battery only; we keep two in stock.")}));
        // Opening the form turns the saved note into editable text: price 850 becomes "850", with
        // no decimals added.
        c->startEditing();
        QCOMPARE((QStringList{c->price.get(), c->minutes.get(), c->note.get()}),
                 (QStringList{"850", "40", f.my->note}));
    }

    void aFailedFaultLoadRetries()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        bo_.server().answer(kGuide, 503, "{}", "application/json", 1);
        OwnedController<FaultNoteController> c(16);
        QVERIFY(QTest::qWaitFor([&] { return c->phase() == FaultNoteController::Phase::Failed; }, 5000));
        // The call alone already moves the phase from Failed to Loading; the task is run to its
        // end only after that has been checked.
        auto retry = c->load();
        QCOMPARE(c->phase(), FaultNoteController::Phase::Loading);
        runTask(std::move(retry));
        QCOMPARE(c->phase(), FaultNoteController::Phase::Loaded);
        // Fault 16 covers the other side of fault 12: without a time the minutes read as 0, and
        // without a shop note the optional stays empty.
        QCOMPARE(c->fault.get()->minutes, 0);
        QVERIFY(!c->fault.get()->my);
    }

    void canNote_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("may");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("cashier") << "cashier" << true;
        QTest::newRow("technician") << "technician" << false;
        // An empty role, as when nobody is signed in, may not write notes.
        QTest::newRow("none") << "" << false;
    }
    void canNote()
    {
        QFETCH(QString, role);
        QFETCH(bool, may);
        QCOMPARE(FaultNoteController::canNote(role), may);
    }

    void savingTheNote_data()
    {
        QTest::addColumn<QStringList>("typed"); // price, minutes, note
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("kept"); // the note as JSON, "null" for none
        // Spaces are trimmed but the comma is sent as typed. Turning "12,5" into 12.5 is left to
        // the service, and the controller shows the note as the service kept it.
        QTest::newRow("decimal comma") << QStringList{" 12,5 ", "45", " Check the flex "}
                                       << QStringList{"12,5", "45", "Check the flex"}
                                       << R"({"price":12.5,"minutes":45,"note":"Check the flex"})";
        // Three fields that are empty after trimming remove the note altogether, so the fault then
        // has none.
        QTest::newRow("all empty") << QStringList{" ", "", "  "} << QStringList{"", "", ""} << "null";
        // Text that is no number is still sent, and it comes back as a missing value; "1.5" is no
        // valid count of minutes. Unlike the row above, a note remains here, with neither price
        // nor minutes.
        QTest::newRow("not numbers") << QStringList{"a lot", "1.5", ""} << QStringList{"a lot", "1.5", ""}
                                     << R"({"price":null,"minutes":null,"note":""})";
    }
    void savingTheNote()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, sent);
        QFETCH(QString, kept);
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        RecordingNotices notices;
        OwnedController<FaultNoteController> c(12);
        QVERIFY(QTest::qWaitFor([&] { return c->phase() == FaultNoteController::Phase::Loaded; }, 5000));
        // Has to come before the fields are set, because it fills them from the saved note and
        // would overwrite the typed values.
        c->startEditing();
        c->price.set(typed.at(0));
        c->minutes.set(typed.at(1));
        c->note.set(typed.at(2));
        runTask(c->save());
        const HttpRequest post = guideRequests(bo_, "note").value(0);
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(DemoShop::intOf(post.body, "id"), 12);
        QCOMPARE((QStringList{DemoShop::textOf(post.body, "price"), DemoShop::textOf(post.body, "minutes"),
                              DemoShop::textOf(post.body, "note")}),
                 sent);
        const Json want = Json::parse(kept.toStdString());
        QCOMPARE(c->fault.get()->my, GuideNote::from(want));
        // Checks presence on its own, so that a note with nothing in it is not mistaken for no
        // note.
        QCOMPARE(c->fault.get()->my.has_value(), !want.is_null());
        QVERIFY(!c->editing.get());
        QVERIFY(!c->saving.get());
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        QCOMPARE(notices.shown.first().text, QStringLiteral("Saved"));
        // The service kept what was sent: a fresh load shows the same note.
        OwnedController<FaultNoteController> again(12);
        QVERIFY(QTest::qWaitFor([&] { return again->phase() == FaultNoteController::Phase::Loaded; }, 5000));
        QCOMPARE(again->fault.get()->my.has_value(), !want.is_null());
        if (!want.is_null())
            QCOMPARE(again->fault.get()->my->price, c->fault.get()->my->price);
    }

    void aRefusedSaveKeepsTheForm()
    {
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        RecordingNotices notices;
        OwnedController<FaultNoteController> c(12);
        QVERIFY(QTest::qWaitFor([&] { return c->phase() == FaultNoteController::Phase::Loaded; }, 5000));
        // canNote() does not hold save() back: the request below is still sent once, and it is the
        // service that refuses it.
        QVERIFY(!c->canNote());
        // Taken before the attempt, to show that a refused save leaves the loaded fault's note as
        // it was.
        const std::optional<GuideNote> before = c->fault.get()->my;
        c->startEditing();
        c->price.set(QStringLiteral("999"));
        c->note.set(QStringLiteral("typed, not saved"));
        runTask(c->save());
        QCOMPARE(guideRequests(bo_, "note").size(), 1);
        QVERIFY(c->editing.get());
        QVERIFY(!c->saving.get());
        QCOMPARE(c->price.get(), QStringLiteral("999"));
        QCOMPARE(c->note.get(), QStringLiteral("typed, not saved"));
        QCOMPARE(c->fault.get()->my, before);
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        // Cancelled and opened again, the form shows the saved note, not what was typed.
        c->cancelEditing();
        c->startEditing();
        QCOMPARE(c->price.get(), QStringLiteral("850"));
    }

    void suggestionsAskOncePerCombination()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // The hidden state is stored outside the controller and read when one is created, so it
        // has to be set first.
        AppStorage::setGuideOff(false);
        OwnedController<GuideSuggestController> c(3, std::nullopt, std::nullopt);
        QVERIFY(QTest::qWaitFor([&] { return !c->items.get().isEmpty(); }, 5000));
        // The key joins device, brand and model, with 0 for a missing one: device 3 alone gives
        // "3-0-0", and adding brand 7 gives "3-7-0". The request sends the same zeros.
        QCOMPARE(c->lastKey(), QStringLiteral("3-0-0"));
        QList<HttpRequest> sent = guideRequests(bo_, "suggest");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(DemoShop::textOf(sent.first().query, "brand"), QStringLiteral("0"));
        QCOMPARE(DemoShop::textOf(sent.first().query, "model"), QStringLiteral("0"));

        c->setPicks(3, 7, std::nullopt);
        QVERIFY(QTest::qWaitFor([&] { return guideRequests(bo_, "suggest").size() == 2; }, 3000));
        QCOMPARE(c->lastKey(), QStringLiteral("3-7-0"));
        QCOMPARE(DemoShop::textOf(guideRequests(bo_, "suggest").last().query, "brand"), QStringLiteral("7"));
        // None of these three calls may send anything. The first repeats the key 3-7-0, and the
        // other two have no positive device, which stops the request even when brand and model are
        // given.
        c->setPicks(3, 7, std::nullopt);
        c->setPicks(0, std::nullopt, std::nullopt);
        c->setPicks(-1, 7, 9);
        QVERIFY(bo_.settle());
        QCOMPARE(guideRequests(bo_, "suggest").size(), 2);
    }

    void anAnswerForAnOlderKeyIsDropped()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        AppStorage::setGuideOff(false);
        // The two answers differ in every field, so the final comparison shows which one was kept.
        const Json older{{"items", {{{"id", 1}, {"title", "older"}, {"fit", 1}}}}};
        const Json newer{{"items", {{{"id", 2}, {"title", "newer"}, {"fit", 3}}}}};
        bo_.server().addOverride(kGuide,
                                 guideAnswer(
                                     older, [](const HttpRequest& r) { return queryIs(r, "brand", "0"); }, true));
        bo_.server().addOverride(kGuide,
                                 guideAnswer(newer, [](const HttpRequest& r) { return queryIs(r, "brand", "7"); }));
        OwnedController<GuideSuggestController> c(3, std::nullopt, std::nullopt);
        // The older request must be at the server, with its answer held, before the picks change;
        // otherwise the order of the two would not be certain.
        QVERIFY(QTest::qWaitFor([&] { return bo_.server().heldCount() == 1; }, 3000));
        c->setPicks(3, 7, std::nullopt);
        QVERIFY(bo_.settle());
        // The second field is empty because the answer gives just an id, a title and a fit, and a
        // fit of 3 reads as close.
        QCOMPARE(c->items.get(), (QList<GuideSuggestion>{{2, QString(), QStringLiteral("newer"), true}}));
    }

    void aFailureEmptiesTheSuggestions()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        AppStorage::setGuideOff(false);
        OwnedController<GuideSuggestController> c(1, 11, std::nullopt);
        // The list has to be filled first, or finding it empty later would prove nothing about the
        // failure.
        QVERIFY(QTest::qWaitFor([&] { return !c->items.get().isEmpty(); }, 5000));
        bo_.server().answer(kGuide, 500, "{}", "application/json", 1);
        // Another brand changes the key from 1-11-0 to 1-12-0. With the same picks no request
        // would be sent and the prepared failure would go unused.
        c->setPicks(1, 12, std::nullopt);
        QVERIFY(QTest::qWaitFor([&] { return c->items.get().isEmpty(); }, 3000));
    }

    void hidingIsKeptAndShowingAsksAgain()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        AppStorage::setGuideOff(false);
        {
            // The inner scope destroys this controller, so the next one can learn of the hiding
            // only from storage.
            OwnedController<GuideSuggestController> c(1, std::nullopt, std::nullopt);
            QVERIFY(QTest::qWaitFor([&] { return !c->items.get().isEmpty(); }, 5000));
            c->toggle(true);
            QVERIFY(c->hidden.get());
            QCOMPARE(AppStorage::guideOff(), true);
        }
        bo_.log().clear();
        OwnedController<GuideSuggestController> next(1, std::nullopt, std::nullopt);
        QVERIFY(next->hidden.get());
        // Picks made while hidden are remembered but not asked for. Showing the suggestions again
        // then sends one request, for these latest picks, which is why the key ends as 1-11-0.
        next->setPicks(1, 11, std::nullopt);
        QVERIFY(bo_.settle());
        QCOMPARE(guideRequests(bo_, "suggest").size(), 0);
        next->toggle(false);
        QCOMPARE(AppStorage::guideOff(), false);
        QVERIFY(QTest::qWaitFor([&] { return !next->items.get().isEmpty(); }, 3000));
        QCOMPARE(guideRequests(bo_, "suggest").size(), 1);
        QCOMPARE(next->lastKey(), QStringLiteral("1-11-0"));
    }
};

// Runs the private slots as tests, taking the rows from the slot of the same name ending in _data.
// The .moc include after it is needed because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_MAIN(TstGuideLogic)
#include "tst_guide_logic.moc"
