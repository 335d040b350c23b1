// The catalogue's records, tree rules and controllers without a window, over real HTTP against
// the test back office: the filter and the open rows, the menus by depth, the bodies of every
// write in their key order, the repair form's lookups dropped by each change, the shared brand
// search and import, and the ready-made catalogue's selection, picks, import and newest load.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/repairs.h"
#include "features/settings/catalog/catalog_controller.h"
#include "features/settings/catalog/catalog_ready_controller.h"
#include "features/settings/catalog/catalog_tree.h"
#include "features/settings/catalog/shared_catalog.h"
#include "tests/features/settings/catalog/catalog_seed.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QElapsedTimer>
#include <QtTest/QtTest>

namespace {

using Kind = CatalogTree::Row::Kind;
using Type = CatalogItem::Type;
using Catalog = std::unique_ptr<OwnedController<CatalogController>>;
using Ready = std::unique_ptr<OwnedController<CatalogReadyController>>;

// Writes the parsed body back as compact JSON text. The tests compare that text, so a key in
// another place, or an id sent as "12" instead of 12, fails the comparison.
QString bodyOf(const HttpRequest& r)
{
    return QString::fromStdString(r.body.dump());
}

// The rows as "kind name" lines, a model under its brand: what the tree shows.
QStringList lines(const CatalogAnswer& a, const QList<CatalogTree::Row>& rows)
{
    QStringList out;
    for (const CatalogTree::Row& r : rows) {
        // Rows hold positions, not ids: r.device indexes the answer's devices, r.brand the brands
        // of that device and r.model the models of that brand. The rows must therefore be built
        // from the same answer that is passed in; rows of an earlier answer could point at another
        // item or past the end.
        const CatalogDevice& d = a.devices[r.device];
        switch (r.kind) {
        case Kind::device:
            out << QStringLiteral("device ") + d.name;
            break;
        case Kind::brand:
            out << QStringLiteral("brand ") + d.brands[r.brand].name;
            break;
        case Kind::model:
            out << QStringLiteral("model ") + d.brands[r.brand].models[r.model].name;
            break;
        // The two action rows are written without the name of their device or brand, so in an
        // expected list their position alone tells which one they close.
        case Kind::deviceActions:
            out << QStringLiteral("add brand");
            break;
        case Kind::brandActions:
            out << QStringLiteral("add model");
            break;
        }
    }
    return out;
}

// Builds the rows from the controller's own state: the query picks the devices, then the open
// flags decide which rows unfold. Needs a loaded answer, since the optional is read without a
// check. A brand is asked for by its key alone, so Orion (8), once opened, is open under Phones
// and Laptops alike.
QList<CatalogTree::Row> rulesRows(const CatalogController& c)
{
    const CatalogAnswer& a = *c.answer.get();
    return CatalogTree::rows(a.devices, CatalogTree::shown(a.devices, c.query.get()), [&c](Kind kind, int key) {
        return kind == Kind::device ? c.isDeviceOpen(key) : c.isBrandOpen(key);
    });
}

// Points into the controller's current answer, or is null when no device has that exact name. The
// pointer lasts no longer than that answer, and a reload replaces it, so a caller that needs the
// item afterwards takes a copy, as deleteAsksFirst does.
const CatalogDevice* deviceNamed(const CatalogController& c, const QString& name)
{
    for (const CatalogDevice& d : c.answer.get()->devices) {
        if (d.name == name)
            return &d;
    }
    return nullptr;
}

// The form's lookups hand out devices as raw JSON with the name under "d_name", while the
// catalogue's answer has it under "name"; hence a reader of its own.
QStringList deviceNames(const QList<Json>& devices)
{
    QStringList out;
    for (const Json& d : devices)
        out << JsonRead::str(d, "d_name");
    return out;
}

// Keeps the order of the answer, so a comparison checks the order of the brands as well as which
// ones came.
QStringList brandNames(const QList<SharedBrand>& brands)
{
    QStringList out;
    for (const SharedBrand& b : brands)
        out << b.name;
    return out;
}

// A prepared success reply for one request that the condition accepts. The body must be an object,
// because "success" is added to it by key; an empty object becomes {"success":true}. With times at
// 1 the reply is spent after one use, so a reload that follows gets the shop's own answer.
ReplyOverride answerOnce(const Json& body, std::function<bool(const HttpRequest&)> when, int delayMs = 0)
{
    Json full = body;
    full["success"] = true;
    ReplyOverride o;
    o.response = HttpResponse::json(200, full);
    o.when = std::move(when);
    o.delayMs = delayMs;
    o.times = 1;
    return o;
}

// The shared and the ready-made catalogue each read and write through a single endpoint name.
// Without this condition a one-time reply meant for an import could be used up by a search or a
// load.
bool isPost(const HttpRequest& r)
{
    return r.method == "POST";
}

} // namespace

// Each test, and each row of a test with data, runs between its own init() and cleanup(), so
// changes to the shop do not carry over. A test drives a controller, waits on its state or on the
// request log, and then compares the state, the bodies sent and the notices recorded.
class TstCatalogLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Bound to a part of f_, so it has to stay declared after it: members are initialised in the
    // order of declaration.
    BackofficeFixture& bo_ = f_.bo();
    // Made anew in init(), so the notices a test counts are its own.
    std::unique_ptr<RecordingNotices> notices_;
    std::unique_ptr<RecordingNavigation> nav_;

    // Creates the controller and waits up to five seconds for its first answer, so that tests may
    // read the answer without a check. Gives null if none comes, which callers catch with QVERIFY.
    // Both questions to the user are then replaced. The replacements read typed_ and yes_ when
    // they are called, so a test can change its reply between two calls on one controller.
    Catalog openCatalog()
    {
        auto c = std::make_unique<OwnedController<CatalogController>>();
        if (!QTest::qWaitFor([&] { return (*c)->answer.get().has_value(); }, 5000))
            return nullptr;
        (*c)->ask.name = [this](Type, QString) -> QCoro::Task<std::optional<QString>> { co_return typed_; };
        (*c)->ask.confirmDelete = [this](QString name) -> QCoro::Task<bool> {
            // Noted before the reply is given, so a refused question is recorded too.
            asked_ << name;
            co_return yes_;
        };
        return c;
    }

    // Waits for the end of loading, not for a tree: a failed load ends loading as well, as
    // aFailedLoadKeepsTheTree shows. The tests therefore still check the state they build on.
    Ready openReady()
    {
        auto c = std::make_unique<OwnedController<CatalogReadyController>>();
        if (!QTest::qWaitFor([&] { return !(*c)->loading.get(); }, 5000))
            return nullptr;
        return c;
    }

    // A repair form opened now, once it has its lookups.
    std::unique_ptr<OwnedController<RepairFormController>> openForm()
    {
        // Puts the add page on top of the home page before the form is created, so the form starts
        // from the same place when a test opens a second one.
        nav_->start(QStringLiteral("/app"));
        nav_->push(QStringLiteral("/repairs/add"));
        auto form = std::make_unique<OwnedController<RepairFormController>>(RepairFormController::Args{});
        // A load error ends the wait too, so a failed form comes back at once with its error and
        // null is left for a form that does neither within five seconds.
        if (!QTest::qWaitFor([&] { return (*form)->loaded.get() || (*form)->loadError.get().has_value(); }, 5000))
            return nullptr;
        return form;
    }

    // Texts of one kind in the order they were shown. Comparing the whole list also proves that no
    // second notice of that kind appeared.
    QStringList noticeTexts(Notices::Kind kind) const
    {
        QStringList out;
        for (const auto& n : notices_->shown) {
            if (n.kind == kind)
                out << n.text;
        }
        return out;
    }

    // The reply of the name question. No value means the user cancelled, which is not the same as
    // an empty text; nothingSentWithoutAName covers both.
    std::optional<QString> typed_;
    // The reply of the delete question; init() sets it back to yes.
    bool yes_ = true;
    // The names the delete question was asked about, in order.
    QStringList asked_;

private Q_SLOTS:
    // Runs once, before the first init(). The tests compare notices and menu labels with English
    // sentences, so the bundled texts have to be in place before anything is shown.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    // The order matters: the fixture has to be up before its shop can be changed, and the seed
    // goes in before signing in, so that whatever is read from then on is the seeded catalogue. If
    // the sign-in fails, Qt Test skips the test function.
    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        catalog_seed::install(bo_.shop());
        notices_ = std::make_unique<RecordingNotices>();
        nav_ = std::make_unique<RecordingNavigation>();
        nav_->start(QStringLiteral("/app"));
        typed_.reset();
        yes_ = true;
        asked_.clear();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }

    // Runs after a failed test as well. Requests still open get time to finish before the session
    // is taken down, and the two recorders go last, so that code still running during the teardown
    // finds them.
    void cleanup()
    {
        (void)bo_.settleWithTick(2000);
        f_.tearDown();
        nav_.reset();
        notices_.reset();
    }

    // The tree -------------------------------------------------------------------------------

    void searchShowsADeviceWholeAndOpen()
    {
        // The query matches a single model, yet the device comes whole: K10 and all of Orion are
        // listed too, and unfolded although nobody opened Phones. Laptops stays out although it
        // was opened by hand, because nothing in it matches.
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        CatalogController& c = *catalog->get();
        // Opened by hand before the search: Laptops and its Orion.
        c.toggleDevice(deviceNamed(c, QStringLiteral("Laptops"))->key);
        c.toggleBrand(8);
        c.setQuery(QStringLiteral("  KESTREL k24 "));
        // The spaces around the query are cut off, but its case is kept as typed; the match itself
        // ignores case.
        QCOMPARE(c.query.get(), QStringLiteral("KESTREL k24"));
        QCOMPARE(lines(*c.answer.get(), rulesRows(c)),
                 (QStringList{"device Phones", "brand Kestrel", "model Kestrel K24", "model Kestrel K10", "add model",
                              "brand Orion", "model Orion O1", "model Orion O2", "model Orion O3", "model Orion O4",
                              "model Orion O5", "add model", "add brand"}));
        // A search for a device's own name shows it too; for nothing known, nothing.
        c.setQuery(QStringLiteral("tab"));
        QCOMPARE(lines(*c.answer.get(), rulesRows(c)).first(), QStringLiteral("device Tablets"));
        c.setQuery(QStringLiteral("zzz"));
        QVERIFY(rulesRows(c).isEmpty());

        // Clearing the search brings back what was opened by hand and nothing that the search had
        // unfolded. Orion is open by its key, but under Phones it does not show because Phones is
        // closed. Nimbus is closed, so no "add model" follows it.
        c.setQuery(QString());
        QCOMPARE(lines(*c.answer.get(), rulesRows(c)),
                 (QStringList{"device Phones", "device Laptops", "brand Orion", "model Orion Book", "add model",
                              "brand Nimbus", "add brand", "device Tablets", "device Watches"}));
    }

    void handOpenedRowsSurviveAReload()
    {
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        CatalogController& c = *catalog->get();
        // 4 is the key of Watches. Open rows are remembered by key and not by position, which is
        // what lets them outlive a new answer.
        c.toggleDevice(4);
        const qsizetype before = bo_.log().count(QStringLiteral("categories_list"));
        runTask(c.load());
        QCOMPARE(bo_.log().count(QStringLiteral("categories_list")), before + 1);
        // A device without brands opens onto its two buttons.
        const QStringList shown = lines(*c.answer.get(), rulesRows(c));
        // Watches is the last device, so cutting the list from its row to the end leaves its own
        // rows and no others. One deviceActions row stands for both buttons, and lines() writes it
        // as "add brand".
        QCOMPARE(shown.mid(shown.indexOf(QStringLiteral("device Watches"))),
                 (QStringList{"device Watches", "add brand"}));
        // A second toggle closes the row, which shows that the reload kept the flag itself and did
        // not merely draw the row open.
        c.toggleDevice(4);
        QVERIFY(!c.isDeviceOpen(4));
    }

    void menusByDepth_data()
    {
        // The forms in which the permission may arrive. 1, "1" and true grant it; false, "yes" and
        // a missing key do not. A null Json in this column means that the key is left out of the
        // answer.
        QTest::addColumn<Json>("canDelete");
        QTest::addColumn<bool>("offered");
        QTest::newRow("absent") << Json() << false;
        QTest::newRow("false") << Json(false) << false;
        QTest::newRow("\"1\"") << Json("1") << true;
        QTest::newRow("1") << Json(1) << true;
        QTest::newRow("true") << Json(true) << true;
        QTest::newRow("\"yes\"") << Json("yes") << false;
    }
    void menusByDepth()
    {
        QFETCH(Json, canDelete);
        QFETCH(bool, offered);
        const Json model{{"m_id", 70}, {"name", "Kestrel K24"}};
        // The statuses differ on purpose: the device is public, the brand a draft and the model
        // has none. The wording of the toggle entry depends on them, as the label checks below
        // show.
        const Json brand{{"b_id", 7}, {"name", "Kestrel"}, {"status", "draft"}, {"models", Json::array({model})}};
        const Json phones{{"d_id", 1}, {"name", "Phones"}, {"status", "public"}, {"brands", Json::array({brand})}};
        Json answer{{"data", Json::array({phones})}};
        if (!canDelete.is_null())
            answer["can_delete"] = canDelete;
        const CatalogAnswer a = CatalogAnswer::from(answer);
        const CatalogDevice& device = a.devices.first();
        const auto actions = [&](Type type, const CatalogItem& item) {
            QStringList out;
            for (const CatalogTree::MenuEntry& e : CatalogTree::menu(type, item, a.canDelete))
                out << e.action;
            return out;
        };
        // Rename and toggle close the menu at every depth, with delete after them when it is
        // permitted. What comes before depends on the depth: two entries for a device, one for a
        // brand and none for a model.
        const QStringList tail = offered ? QStringList{"rename", "toggle", "delete"} : QStringList{"rename", "toggle"};
        QCOMPARE(actions(Type::device, device), QStringList({"add_brand", "import"}) + tail);
        QCOMPARE(actions(Type::brand, device.brands.first()), QStringList({"add_model"}) + tail);
        QCOMPARE(actions(Type::model, device.brands.first().models.first()), tail);
        if (!offered)
            return;
        QStringList labels;
        for (const CatalogTree::MenuEntry& e : CatalogTree::menu(Type::device, device, true))
            labels << e.label.text();
        QCOMPARE(labels, (QStringList{"Add brand", "Import brand from catalog", "Rename", "Hide from the repair form",
                                      "Delete"}));
        // Entry 2 is the toggle, after add_model and rename. Kestrel is a draft, so it offers to
        // show the brand, where the public device above offers to hide.
        QCOMPARE(CatalogTree::menu(Type::brand, device.brands.first(), true)[2].label.text(),
                 QStringLiteral("Show in the repair form"));
        QVERIFY(CatalogTree::menu(Type::model, device.brands.first().models.first(), true).last().danger);
    }

    void answerReadLoosely()
    {
        // An id is kept twice: key is an integer for lookups and open rows ("3" gives 3, 7.9 gives
        // 7), while id stays as received, so that a write can send it back in the same form. A
        // list entry that is not an object is skipped without losing its neighbours.
        const CatalogAnswer a = CatalogAnswer::from(
            Json{{"data", Json::array({{{"d_id", "3"},
                                        {"name", "Tablets"},
                                        {"brands", Json::array({"junk", {{"b_id", 7.9}, {"name", "K"}}})}}})}});
        QCOMPARE(a.devices.size(), 1);
        QCOMPARE(a.devices[0].key, 3);
        QCOMPARE(a.devices[0].id, Json("3"));
        QCOMPARE(a.devices[0].brands.size(), 1);
        QCOMPARE(a.devices[0].brands[0].key, 7);
        // A missing status counts as hidden.
        QVERIFY(!a.devices[0].isPublic());
        // Data that is not a list reads as an empty catalogue instead of failing.
        QVERIFY(CatalogAnswer::from(Json{{"data", "none"}}).devices.isEmpty());
    }

    // Bodies ---------------------------------------------------------------------------------

    void savesInKeyOrder_data()
    {
        // The type travels as an int and is cast back in the test. In the expected bodies an
        // item's own id keeps the form it came in ("12" stays text), while the parents are sent as
        // integer keys.
        QTest::addColumn<int>("type");
        QTest::addColumn<Json>("item"); // null: a new item
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("model under device \"3\" and brand 7")
            << int(Type::model) << Json() << QStringLiteral(" Kestrel K25 ")
            << R"({"type":"model","name":"Kestrel K25","status":"public","device":3,"brand":7})";
        QTest::newRow("rename of the draft brand \"12\"")
            << int(Type::brand) << Json{{"b_id", "12"}, {"name", "Nimbus"}, {"status", "draft"}}
            << QStringLiteral("Nimbus Pro") << R"({"type":"brand","id":"12","name":"Nimbus Pro","status":"draft"})";
        // With no status to carry over, a rename sends "public", whereas the draft brand above
        // keeps its "draft".
        QTest::newRow("rename of a model without a status")
            << int(Type::model) << Json{{"m_id", 70}, {"name", "Kestrel K24"}} << QStringLiteral("Kestrel K24s")
            << R"({"type":"model","id":70,"name":"Kestrel K24s","status":"public"})";
        QTest::newRow("device") << int(Type::device) << Json() << QStringLiteral("Drones")
                                << R"({"type":"device","name":"Drones","status":"public"})";
    }
    void savesInKeyOrder()
    {
        QFETCH(int, type);
        QFETCH(Json, item);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        CatalogController& c = *catalog->get();
        typed_ = name;
        const Type t = Type(type);
        // Stays empty for a new item. The rows that do have an item hold a brand or a model, so
        // the choice below needs no case for a device.
        std::optional<CatalogItem> existing;
        if (!item.is_null())
            existing = t == Type::brand ? CatalogItem(CatalogBrand::from(item)) : CatalogItem(CatalogModel::from(item));
        // The parents of a new item as the tree has them: device "3" read as an integer.
        const CatalogDevice parent = CatalogDevice::from(Json{{"d_id", "3"}, {"name", "Tablets"}});
        // The same parents, device 3 and brand 7, are passed for every row, yet only the new
        // model's body has them. A rename and a new device leave them out.
        const auto saved = runTask(c.save(t, existing, parent.key, 7));
        QVERIFY(saved.value && *saved.value);
        QCOMPARE(bodyOf(bo_.log().last(QStringLiteral("categories_save"))), expected);
        QCOMPARE(noticeTexts(Notices::Kind::Success), QStringList{QStringLiteral("Saved")});
        // The change is followed by a reload.
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().last().endpoint == QLatin1String("categories_list"); }, 3000));
    }

    void nothingSentWithoutAName_data()
    {
        // Three ways to give no name: no reply at all, an empty one, and one that is empty once
        // its blanks are cut off. Each must make save() give false.
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::newRow("cancelled") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("   "));
    }
    void nothingSentWithoutAName()
    {
        QFETCH(std::optional<QString>, typed);
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        typed_ = typed;
        // Counts requests to all endpoints, so the check at the end rules out a reload as well as
        // a save.
        const qsizetype requests = bo_.log().size();
        const auto saved = runTask((*catalog)->save(Type::brand, std::nullopt, 1));
        QVERIFY(saved.value && !*saved.value);
        QCOMPARE(bo_.log().size(), requests);
    }

    void toggleSendsTheOtherStatus_data()
    {
        // The new status is worked out from the item's own: "public" becomes "draft", and anything
        // else here, a missing status included, becomes "public".
        QTest::addColumn<Json>("status");
        QTest::addColumn<QString>("sent");
        QTest::newRow("public hides") << Json("public") << QStringLiteral("draft");
        QTest::newRow("draft shows") << Json("draft") << QStringLiteral("public");
        QTest::newRow("none shows") << Json() << QStringLiteral("public");
    }
    void toggleSendsTheOtherStatus()
    {
        QFETCH(Json, status);
        QFETCH(QString, sent);
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        Json model{{"m_id", 71}, {"name", "Kestrel K10"}};
        if (!status.is_null())
            model["status"] = status;
        const auto done = runTask((*catalog)->toggle(Type::model, CatalogModel::from(model)));
        QVERIFY(done.value && *done.value);
        QCOMPARE(bodyOf(bo_.log().last(QStringLiteral("categories_toggle"))),
                 QStringLiteral(R"({"type":"model","id":71,"status":"%1"})").arg(sent));
        // No toast for a toggle, and the row shows its new state after the reload.
        QVERIFY(notices_->shown.isEmpty());
        // toggle() can be done before its reload has gone out. The test first waits until the
        // reload is the newest request and then lets it settle; settling straight away could find
        // nothing open and leave the old tree to be compared.
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().last().endpoint == QLatin1String("categories_list"); }, 3000));
        QVERIFY(bo_.settle());
        // Found by position: Kestrel is the first brand of Phones and K10 (71) its second model.
        const CatalogModel& shown = deviceNamed(*catalog->get(), QStringLiteral("Phones"))->brands[0].models[1];
        QCOMPARE(shown.status, sent);
    }

    void deleteAsksFirst()
    {
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        CatalogController& c = *catalog->get();
        // A copy, because the successful delete reloads the tree from which the model was taken.
        const CatalogModel model = deviceNamed(c, QStringLiteral("Phones"))->brands[0].models[1];
        yes_ = false;
        QVERIFY(!*runTask(c.remove(Type::model, model)).value);
        QCOMPARE(asked_, QStringList{QStringLiteral("Kestrel K10")});
        // After a no the question has been asked, but nothing has gone to the server.
        QCOMPARE(bo_.log().count(QStringLiteral("categories_delete")), 0);
        yes_ = true;
        QVERIFY(*runTask(c.remove(Type::model, model)).value);
        QCOMPARE(bodyOf(bo_.log().last(QStringLiteral("categories_delete"))),
                 QStringLiteral(R"({"type":"model","id":71})"));
        QCOMPARE(noticeTexts(Notices::Kind::Success), QStringList{QStringLiteral("Deleted")});
        QVERIFY(bo_.settle());
        // Kestrel had K24 and K10 under Phones, so one is left. Kestrel Tab belongs to Tablets and
        // does not count here.
        QCOMPARE(deviceNamed(c, QStringLiteral("Phones"))->brands[0].models.size(), 1);
    }

    void anItemInUseStays()
    {
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        CatalogController& c = *catalog->get();
        QVERIFY(RepairLookups::I());
        // Taken before the attempt, to show below that a refused delete causes no reload.
        const qsizetype loads = bo_.log().count(QStringLiteral("categories_list"));
        // The demo shop's repairs are on device 1.
        QVERIFY(!*runTask(c.remove(Type::device, *deviceNamed(c, QStringLiteral("Phones")))).value);
        QCOMPARE(noticeTexts(Notices::Kind::Error), QStringList{tx(QStringLiteral("err.in_use"))});
        // Guards the check before it: if both keys gave the same sentence, that check could not
        // tell this refusal from a general failure.
        QVERIFY(tx(QStringLiteral("err.in_use")) != tx(QStringLiteral("err.generic")));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("categories_list")), loads);
        QVERIFY(deviceNamed(c, QStringLiteral("Phones")));
        // A successful change drops the form's lookups, as changesReachTheNextForm checks; a
        // refused one must leave them in place.
        QVERIFY(Scoped::find<RepairLookups>());
    }

    void aNewDeviceTakesItsIcon_data()
    {
        // Without an icon the key is missing from the body altogether, not sent as an empty text.
        // With one it comes last.
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no icon") << QString() << R"({"type":"device","name":"Drones","status":"public"})";
        QTest::newRow("an icon") << QStringLiteral("icons/phone.png")
                                 << R"({"type":"device","name":"Drones","status":"public","icon":"icons/phone.png"})";
    }
    void aNewDeviceTakesItsIcon()
    {
        QFETCH(QString, icon);
        QFETCH(QString, expected);
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        typed_ = QStringLiteral("Drones");
        QVERIFY(*runTask((*catalog)->save(Type::device, std::nullopt, std::nullopt, std::nullopt, icon)).value);
        QCOMPARE(bodyOf(bo_.log().last(QStringLiteral("categories_save"))), expected);
        QVERIFY(bo_.settle());
        const CatalogDevice* drones = deviceNamed(*catalog->get(), QStringLiteral("Drones"));
        QVERIFY(drones);
        // The service keeps the picture of the path it was given.
        QCOMPARE(drones->iconUrl.startsWith(QLatin1String("data:image/")), !icon.isEmpty());
    }

    // The repair form's lookups --------------------------------------------------------------

    void changesReachTheNextForm_data()
    {
        // "change" picks the branch in the test, and "devices" is what the next form must list. A
        // hidden device disappears from the form just like a deleted one, a renamed one keeps its
        // place, and a failed add changes nothing.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("devices");
        QTest::newRow("add") << "add" << QStringList{"Phones", "Laptops", "Tablets", "Watches", "Drones"};
        QTest::newRow("rename") << "rename" << QStringList{"Phones", "Laptops", "Tablets", "Smartwatches"};
        QTest::newRow("hide") << "toggle" << QStringList{"Phones", "Laptops", "Tablets"};
        QTest::newRow("delete") << "delete" << QStringList{"Phones", "Laptops", "Tablets"};
        QTest::newRow("failed add") << "fail" << QStringList{"Phones", "Laptops", "Tablets", "Watches"};
    }
    void changesReachTheNextForm()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, devices);
        // The first form is there to fill the lookups; without it there would be nothing for the
        // change to drop. It is closed again before the change, and the lookups stay behind
        // without it, as the "failed add" row shows.
        auto first = openForm();
        QVERIFY(first);
        QCOMPARE(deviceNames((*first)->lookups()->devices()), (QStringList{"Phones", "Laptops", "Tablets", "Watches"}));
        first.reset();
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        CatalogController& c = *catalog->get();
        // Copied, since the change reloads the tree that the pointer refers to.
        const CatalogDevice watches = *deviceNamed(c, QStringLiteral("Watches"));
        bool done = false;
        if (change == QLatin1String("add") || change == QLatin1String("fail")) {
            typed_ = QStringLiteral("Drones");
            if (change == QLatin1String("fail"))
                bo_.server().answerJson(QStringLiteral("categories_save"), 500, Json{{"message", "server_error"}}, 1);
            done = *runTask(c.save(Type::device)).value;
        } else if (change == QLatin1String("rename")) {
            typed_ = QStringLiteral("Smartwatches");
            done = *runTask(c.save(Type::device, watches)).value;
        } else if (change == QLatin1String("toggle")) {
            done = *runTask(c.toggle(Type::device, watches)).value;
        } else {
            done = *runTask(c.remove(Type::device, watches)).value;
        }
        QCOMPARE(done, change != QLatin1String("fail"));
        // The lookups are gone exactly when the change succeeded. This is checked before settling,
        // so the drop may not wait for the catalogue's reload.
        QCOMPARE(Scoped::find<RepairLookups>() == nullptr, done);
        QVERIFY(bo_.settle());

        const qsizetype asked = bo_.log().count(QStringLiteral("lookup_repair_form"));
        auto next = openForm();
        QVERIFY(next);
        // After a successful change the next form has to ask once more. After the failed add it
        // takes the lookups that were kept and sends no request, so the count stays as it was.
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), asked + (done ? 1 : 0));
        QCOMPARE(deviceNames((*next)->lookups()->devices()), devices);
    }

    // The shared brands ----------------------------------------------------------------------

    void searchWaitsForTheLastKey()
    {
        // 4 is the id of Watches, the device that the brands found would be imported into.
        BrandImport search(Json(4));
        search.start();
        QVERIFY(QTest::qWaitFor([&] { return !search.loading.get(); }, 3000));
        QCOMPARE(DemoShop::textOf(bo_.log().last(QStringLiteral("catalog_shared")).query, "q"), QString());
        QCOMPARE(search.brands.get().size(), 8);
        const qsizetype before = bo_.log().count(QStringLiteral("catalog_shared"));
        // Restarted at each key, so that it ends up measuring from the last one. Measured from the
        // first key, the check below could pass even if the later keys did not push the search
        // back.
        QElapsedTimer sinceLastKey;
        for (const char* text : {"s", "sa", "sam"}) {
            search.setText(QString::fromLatin1(text));
            sinceLastKey.start();
            // A pause between keys, shorter than the search's own.
            QTest::qWait(100);
        }
        QCOMPARE(bo_.log().count(QStringLiteral("catalog_shared")), before);
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("catalog_shared")) > before; }, 3000));
        QVERIFY2(sinceLastKey.elapsed() >= BrandImport::kDebounceMs,
                 qPrintable(QString::number(sinceLastKey.elapsed())));
        QVERIFY(bo_.settle());
        // Three keys led to a single request, and the one sent has the full text, not "s" or "sa".
        QCOMPARE(bo_.log().count(QStringLiteral("catalog_shared")), before + 1);
        QCOMPARE(DemoShop::textOf(bo_.log().last(QStringLiteral("catalog_shared")).query, "q"), QStringLiteral("sam"));
        QCOMPARE(brandNames(search.brands.get()), QStringList{QStringLiteral("Samsung")});
    }

    void anOlderSearchAnsweredLastIsDropped()
    {
        BrandImport search(Json(4));
        search.start();
        QVERIFY(QTest::qWaitFor([&] { return !search.loading.get(); }, 3000));
        // Has a delay but no reply of its own, and its condition limits it to the search for "mo".
        // That answer is held back for 600 ms while the later search passes at normal speed.
        ReplyOverride slow;
        slow.delayMs = 600;
        slow.times = 1;
        slow.when = [](const HttpRequest& r) { return DemoShop::textOf(r.query, "q") == QLatin1String("mo"); };
        bo_.server().addOverride(QStringLiteral("catalog_shared"), slow);
        search.setText(QStringLiteral("mo"));
        // The search for "mo" must really have gone out before the next text is set. Within the
        // typing pause the new text would simply replace it, and there would be no older answer to
        // drop.
        QVERIFY(QTest::qWaitFor(
            [&] { return DemoShop::textOf(bo_.log().last(QStringLiteral("catalog_shared")).query, "q") == "mo"; },
            3000));
        search.setText(QStringLiteral("sam"));
        QVERIFY(QTest::qWaitFor([&] { return brandNames(search.brands.get()) == QStringList{"Samsung"}; }, 3000));
        // Gives the delayed answer for "mo" time to arrive. The check after it is the real one:
        // the list must still belong to the newer search.
        QVERIFY(bo_.settle());
        QCOMPARE(brandNames(search.brands.get()), QStringList{QStringLiteral("Samsung")});
    }

    void oneImportAtATime()
    {
        BrandImport search(Json(4));
        // The id is text here and goes back as "5", while the device goes as the number 4.
        const SharedBrand sony = SharedBrand::from(Json{{"sb_id", "5"}, {"name", "Sony"}, {"models", 2}});
        // The reply says 12 models although the brand lists 2, so the notice at the end proves
        // that the count comes from the server. The 300 ms keep the first import open while the
        // second is tried.
        bo_.server().addOverride(QStringLiteral("catalog_shared"), answerOnce(Json{{"models_added", 12}}, isPost, 300));
        bool first = false;
        bool firstDone = false;
        // Starts the import without waiting for it. The lambda takes everything as parameters and
        // captures nothing, because the lambda object is gone after this statement while its
        // coroutine still runs. The references stay good, as the test waits for firstDone before
        // its locals go.
        [](BrandImport& s, SharedBrand b, bool& result, bool& finished) -> QCoro::Task<> {
            result = co_await s.importBrand(b);
            finished = true;
        }(search, sony, first, firstDone);
        // Already set when the call above returns, so no second import can slip in before the
        // first reply.
        QVERIFY(search.running.get().has_value());
        QVERIFY(!*runTask(search.importBrand(sony)).value);
        QVERIFY(QTest::qWaitFor([&] { return firstDone; }, 3000));
        QVERIFY(first);
        QVERIFY(!search.running.get());
        // start() was not called, so no search is in the log; the one request is the first import,
        // and the second try sent none.
        QCOMPARE(bo_.log().of(QStringLiteral("catalog_shared")).size(), 1);
        QCOMPARE(bodyOf(bo_.log().last(QStringLiteral("catalog_shared"))),
                 QStringLiteral(R"({"shared_brand_id":"5","device":4})"));
        QCOMPARE(noticeTexts(Notices::Kind::Success), QStringList{QStringLiteral("Imported with 12 models")});
    }

    void anImportAddsTheBrandsModels()
    {
        BrandImport search(Json(4));
        const SharedBrand sony = SharedBrand::from(Json{{"sb_id", 5}, {"name", "Sony"}, {"models", 2}});
        QVERIFY(*runTask(search.importBrand(sony)).value);
        QCOMPARE(noticeTexts(Notices::Kind::Success), QStringList{QStringLiteral("Imported with 2 models")});
        // Again: nothing new, and the answer says so.
        QVERIFY(*runTask(search.importBrand(sony)).value);
        QCOMPARE(noticeTexts(Notices::Kind::Success).last(), QStringLiteral("Imported with 0 models"));
        // Opened after both imports, so its first load already includes them. One Sony with two
        // models shows that the second import made no duplicates.
        Catalog catalog = openCatalog();
        QVERIFY(catalog);
        const CatalogDevice* watches = deviceNamed(*catalog->get(), QStringLiteral("Watches"));
        QCOMPARE(watches->brands.size(), 1);
        QCOMPARE(watches->brands[0].name, QStringLiteral("Sony"));
        QCOMPARE(watches->brands[0].models.size(), 2);
    }

    // The ready-made catalogue ---------------------------------------------------------------

    void firstLoadAsksNoType()
    {
        Ready ready = openReady();
        QVERIFY(ready);
        // The first load leaves the type out and lets the service choose. The state then takes the
        // current type from the answer, here "a".
        const HttpRequest first = bo_.log().of(QStringLiteral("catalog_ready")).first();
        QVERIFY(!first.query.is_object() || !first.query.contains("type"));
        const ReadyState& s = (*ready)->state();
        QCOMPARE(s.current, QStringLiteral("a"));
        QCOMPARE(s.mine, (QStringList{"a", "b"}));
        // The selection starts as a copy of the saved types, so there is nothing to save at first.
        QCOMPARE(s.selected, (QStringList{"a", "b"}));
        QCOMPARE(s.tree.size(), 1);
        QCOMPARE(s.tree[0].name, QStringLiteral("Phones"));
        QVERIFY(s.tree[0].have);
        QCOMPARE(s.chipOrder().size(), 2);
    }

    void saveFollowsTheSelection()
    {
        Ready ready = openReady();
        QVERIFY(ready);
        CatalogReadyController& c = *ready->get();
        QVERIFY(!c.state().canSaveTypes());
        // Taking "b" out and putting it back appends it at the end, which gives a, b again, the
        // same as saved, so saving is off once more.
        c.edit([](ReadyState& s) { s.toggleType(QStringLiteral("b")); });
        QVERIFY(c.state().canSaveTypes());
        c.edit([](ReadyState& s) { s.toggleType(QStringLiteral("b")); });
        QCOMPARE(c.state().selected, (QStringList{"a", "b"}));
        QVERIFY(!c.state().canSaveTypes());

        // Saving without the type shown asks for the first saved one.
        c.edit([](ReadyState& s) { s.toggleType(QStringLiteral("a")); });
        runTask(c.saveTypes());
        QCOMPARE(DemoShop::textOf(bo_.log().last(QStringLiteral("catalog_ready")).query, "type"), QStringLiteral("b"));
        const QList<HttpRequest> asked = bo_.log().of(QStringLiteral("catalog_ready"));
        // Saving sends two requests to this endpoint, the write and then the reload, so the write
        // is the last but one.
        QCOMPARE(bodyOf(asked[asked.size() - 2]), QStringLiteral(R"({"action":"types","types":["b"]})"));
        // The type shown, "a", is no longer among the saved ones, so the view moves to "b".
        QCOMPARE(c.state().current, QStringLiteral("b"));
        QCOMPARE(c.state().mine, QStringList{QStringLiteral("b")});
        QVERIFY(!c.state().canSaveTypes());
        QVERIFY(!c.savingTypes.get());
        QCOMPARE(noticeTexts(Notices::Kind::Success), QStringList{QStringLiteral("Shop type saved")});
    }

    void allPicksEveryNewModel()
    {
        Ready ready = openReady();
        QVERIFY(ready);
        CatalogReadyController& c = *ready->get();
        // A copy, so that it can be passed to edits that change the state it came from.
        const ReadyBrand kestrel = c.state().tree[0].brands[0];
        QCOMPARE(c.state().counts(kestrel).n, 5);
        QCOMPARE(c.state().counts(kestrel).k, 3);
        QCOMPARE(c.state().allBox(kestrel), ReadyState::AllBox::empty);
        // The search shows one of the three new models; "All" picks the hidden ones too.
        c.edit([](ReadyState& s) { s.setQuery(QStringLiteral("k40")); });
        QVERIFY(c.state().passes(kestrel));
        // Of K30, K31 and K40 the query "k40" leaves one on view, which is what makes the pick of
        // all three below worth checking.
        int shown = 0;
        for (const ReadyModel& m : kestrel.models)
            shown += c.state().matches(kestrel, m) ? 1 : 0;
        QCOMPARE(shown, 1);
        c.edit([&](ReadyState& s) { s.tapAll(kestrel); });
        // The ids count up from 7001: K24 and K10, which the shop has, are 7001 and 7002, so the
        // new models are 7003 to 7005.
        QCOMPARE(c.state().pickedModels, (QList<int>{7003, 7004, 7005}));
        QCOMPARE(c.state().counts(kestrel).p, 3);
        QCOMPARE(c.state().allBox(kestrel), ReadyState::AllBox::ticked);
        // Index 3 is K31 (7004). Without it two of the three new models remain picked, which makes
        // the box mixed.
        c.edit([&](ReadyState& s) { s.toggleModel(kestrel.models[3]); });
        QCOMPARE(c.state().allBox(kestrel), ReadyState::AllBox::mixed);
        // From mixed, a tap fills the picks up to all three; the next tap, from ticked, clears
        // them.
        c.edit([&](ReadyState& s) { s.tapAll(kestrel); });
        QCOMPARE(c.state().counts(kestrel).p, 3);
        c.edit([&](ReadyState& s) { s.tapAll(kestrel); });
        QVERIFY(c.state().pickedModels.isEmpty());
        // A model the shop has is never picked.
        c.edit([&](ReadyState& s) { s.toggleModel(kestrel.models[0]); });
        QVERIFY(c.state().pickedModels.isEmpty());
        // A brand of models the shop all has offers no box.
        const ReadyBrand orion = c.state().tree[0].brands[1];
        QCOMPARE(c.state().allBox(orion), ReadyState::AllBox::none);
        QCOMPARE(c.state().counts(orion).n, 5);
        QCOMPARE(c.state().counts(orion).k, 0);
        // Latin digits and any case find the same.
        c.edit([](ReadyState& s) { s.setQuery(QString::fromUtf8("K٤٠")); });
        // Besides lowering the case, low() turns Arabic-Indic digits into Latin ones, so both
        // spellings of 40 give the same search text.
        QCOMPARE(ReadyState::low(QString::fromUtf8("K٤٠")), QStringLiteral("k40"));
        QVERIFY(c.state().passes(kestrel));
        QVERIFY(!c.state().passes(orion));
    }

    void importKeepsPickOrder()
    {
        Ready ready = openReady();
        QVERIFY(ready);
        CatalogReadyController& c = *ready->get();
        const ReadyBrand kestrel = c.state().tree[0].brands[0];
        const ReadyBrand lumen = c.state().tree[0].brands[2];
        QVERIFY(lumen.models.isEmpty() && !lumen.have);
        // Picks K40 (7005), then the brand Lumen (702), then K30 (7003). The models are taken
        // against their id order, so that a sorted list would show up in the body.
        c.edit([&](ReadyState& s) {
            s.toggleModel(kestrel.models[4]);
            s.toggleBrand(lumen);
            s.toggleModel(kestrel.models[2]);
        });
        QCOMPARE(c.state().pickedCount(), 3);
        // The number of requests so far is also the index of the next one, so asked[loads] below
        // is the import itself and the last entry is the reload.
        const qsizetype loads = bo_.log().count(QStringLiteral("catalog_ready"));
        runTask(c.importPicks());
        const QList<HttpRequest> asked = bo_.log().of(QStringLiteral("catalog_ready"));
        QCOMPARE(bodyOf(asked[loads]), QStringLiteral(R"({"action":"import","tm":[7005,7003],"tb":[702]})"));
        QCOMPARE(DemoShop::textOf(asked.last().query, "type"), QStringLiteral("a"));
        QCOMPARE(noticeTexts(Notices::Kind::Success),
                 QStringList{QStringLiteral("Added: 2 models, 1 brands, 0 device types")});
        QVERIFY(c.hasImported());
        // The reload shows them had, and the picks are gone.
        QCOMPARE(c.state().pickedCount(), 0);
        // Two of Kestrel's three new models came in, so K31 is the one left.
        QCOMPARE(c.state().counts(c.state().tree[0].brands[0]).k, 1);
        QVERIFY(c.state().tree[0].brands[2].have);
    }

    void importCounts_data()
    {
        // The kind travels as an int. Zero counts and a missing "added" both lead to the
        // information notice; the last row has counts above zero and gets the success notice with
        // the server's numbers.
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing new") << Json{{"added", {{"models", 0}, {"brands", 0}, {"devices", 0}}}}
                                     << int(Notices::Kind::Info)
                                     << QStringLiteral("Everything you picked is already in your catalog");
        QTest::newRow("no counts") << Json::object() << int(Notices::Kind::Info)
                                   << QStringLiteral("Everything you picked is already in your catalog");
        QTest::newRow("added") << Json{{"added", {{"models", 12}, {"brands", 2}, {"devices", 1}}}}
                               << int(Notices::Kind::Success)
                               << QStringLiteral("Added: 12 models, 2 brands, 1 device types");
    }
    void importCounts()
    {
        QFETCH(Json, answer);
        QFETCH(int, kind);
        QFETCH(QString, text);
        Ready ready = openReady();
        QVERIFY(ready);
        CatalogReadyController& c = *ready->get();
        // Picks K30, so that there is something to import. What the notice says still depends on
        // the prepared answer, not on this pick.
        c.edit([](ReadyState& s) { s.toggleModel(s.tree[0].brands[0].models[2]); });
        bo_.server().addOverride(QStringLiteral("catalog_ready"), answerOnce(answer, isPost));
        const qsizetype loads = bo_.log().count(QStringLiteral("catalog_ready"));
        runTask(c.importPicks());
        QCOMPARE(noticeTexts(Notices::Kind(kind)), QStringList{text});
        // The flag is set when something was really added; an import that brought nothing new
        // leaves it off.
        QCOMPARE(c.hasImported(), Notices::Kind(kind) == Notices::Kind::Success);
        // Both reload the type shown.
        QCOMPARE(bo_.log().count(QStringLiteral("catalog_ready")), loads + 2);
        QVERIFY(!c.importing.get());
    }

    void aFailedImportKeepsThePicks()
    {
        Ready ready = openReady();
        QVERIFY(ready);
        CatalogReadyController& c = *ready->get();
        c.edit([](ReadyState& s) { s.toggleModel(s.tree[0].brands[0].models[2]); });
        // One failing reply, used up by the import.
        bo_.server().answerJson(QStringLiteral("catalog_ready"), 500, Json{{"message", "server_error"}}, 1);
        runTask(c.importPicks());
        QCOMPARE(noticeTexts(Notices::Kind::Error).size(), 1);
        // The pick of K30 is still there, so the import can be tried again without choosing anew.
        QCOMPARE(c.state().pickedModels, QList<int>{7003});
        QVERIFY(!c.hasImported());
    }

    void theNewestChipWins()
    {
        Ready ready = openReady();
        QVERIFY(ready);
        CatalogReadyController& c = *ready->get();
        // Holds back the answer for type "a" by 500 ms; the load of "b" does not meet the
        // condition and passes at once.
        ReplyOverride slow;
        slow.delayMs = 500;
        slow.times = 1;
        slow.when = [](const HttpRequest& r) { return DemoShop::textOf(r.query, "type") == QLatin1String("a"); };
        bo_.server().addOverride(QStringLiteral("catalog_ready"), slow);
        detached(c.load(QStringLiteral("a")));
        // Makes sure that the request for "a" has reached the server before "b" is asked,
        // otherwise the two loads might not overlap.
        QVERIFY(QTest::qWaitFor([&] { return bo_.server().pendingCount() == 1; }, 3000));
        runTask(c.load(QStringLiteral("b")));
        QCOMPARE(c.state().current, QStringLiteral("b"));
        // The load of "b" ends the loading state by itself, even while the older one is still
        // open.
        QVERIFY(!c.loading.get());
        // Now the late answer for "a" comes in. It must change neither the type nor the tree, and
        // must not touch the loading state.
        QVERIFY(bo_.settle());
        QCOMPARE(c.state().current, QStringLiteral("b"));
        QCOMPARE(c.state().tree[0].name, QStringLiteral("Laptops"));
        QVERIFY(!c.loading.get());
    }

    void aFailedLoadKeepsTheTree()
    {
        Ready ready = openReady();
        QVERIFY(ready);
        CatalogReadyController& c = *ready->get();
        // A pick made before the load, to show that a failure leaves the selection alone as well
        // as the tree.
        c.edit([](ReadyState& s) { s.toggleModel(s.tree[0].brands[0].models[2]); });
        bo_.server().answerJson(QStringLiteral("catalog_ready"), 500, Json{{"message", "server_error"}}, 1);
        runTask(c.load(QStringLiteral("b")));
        QVERIFY(c.error.get().has_value());
        // The current type changes with a successful answer and not with the request, so it still
        // fits the tree on show.
        QCOMPARE(c.state().current, QStringLiteral("a"));
        QCOMPARE(c.state().pickedModels, QList<int>{7003});
        QVERIFY(!c.loading.get());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCatalogLogic)
#include "tst_catalog_logic.moc"
