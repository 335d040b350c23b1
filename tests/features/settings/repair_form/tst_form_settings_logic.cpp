// The repair form's settings without a window, over real HTTP against the test back office's demo
// shop: the switch map read as the service sends it and sent back whole, the save's order (the
// profile, then the form's lookups, also when the profile fails), dirty tracking; the lists' adds
// and deletes with their refusals; the caret insert and the template form's bodies; the faults'
// cost as a number with a fraction; and what the demo shop then shows elsewhere.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/repairs/repairs.h"
#include "features/settings/repair_form/fields_settings_controller.h"
#include "features/settings/repair_form/lists_settings_controller.h"
#include "features/settings/repair_form/presets_settings_controller.h"
#include "features/settings/repair_form/template_form_controller.h"
#include "features/settings/repair_form/templates_settings_controller.h"
#include "tests/features/settings/repair_form/form_settings_test.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QtTest/QtTest>

using namespace form_settings_test;

namespace {

// Creates the controller and returns it after the back office has settled, so a test can read what
// it loaded straight away. A failed settle gives null, which is why the tests check the page
// before they call get().
template <class C>
std::unique_ptr<OwnedController<C>> opened(BackofficeFixture& bo)
{
    auto c = std::make_unique<OwnedController<C>>();
    if (!bo.settle())
        return nullptr;
    return c;
}

// The endpoints of the requests logged after `seq`, in log order and whatever their method. A test
// takes `seq` from the last logged request just before the action it measures, so that sign-in and
// page loads stay out of the result.
QStringList endpointsAfter(BackofficeFixture& bo, int seq)
{
    QStringList out;
    for (const HttpRequest& r : bo.log().all())
        if (r.seq > seq)
            out << r.endpoint;
    return out;
}

// Two overloads because the settings page holds typed ListItem records, while the repair form's
// lookups hand out raw JSON objects.
QStringList namesOf(const QList<ListItem>& items)
{
    QStringList out;
    for (const ListItem& i : items)
        out << i.name;
    return out;
}

QStringList namesOf(const QList<Json>& items)
{
    QStringList out;
    for (const Json& i : items)
        out << JsonRead::str(i, "name");
    return out;
}

} // namespace

// Each test, and each row of a data-driven one, runs between init() and cleanup(): a fresh set-up
// signed in as the admin, with an empty notice recorder. Tests that need another role sign in
// again over it.
class TstFormSettingsLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // A reference into f_, so f_ has to stay declared above it: members are initialised in the
    // order of declaration.
    BackofficeFixture& bo_ = f_.bo();
    // Exists only from init() to cleanup(). No test hands it to a controller; creating it is
    // enough for the controllers' notices to land in its list.
    std::unique_ptr<RecordingNotices> notices_;

    // The form's lookups as an open repair form leaves them: registered and loaded.
    RepairLookups* liveLookups()
    {
        // Null when ensure() gave no value, so a caller checks the pointer before relying on
        // loaded lookups.
        RepairLookups* lookups = RepairLookups::I();
        return runTask(lookups->ensure()).value ? lookups : nullptr;
    }

    // The kinds in the order shown. Comparing the whole list therefore checks the number and the
    // order of the notices too, not just that one of a kind appeared.
    QList<Notices::Kind> noticeKinds() const
    {
        QList<Notices::Kind> out;
        for (const auto& n : notices_->shown)
            out << n.kind;
        return out;
    }

private Q_SLOTS:
    // Runs once before the first test, so the text tables stay for the whole run; the language is
    // set again for each test in init().
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    // The set-up comes first because signing in goes through the back office it prepares. A
    // sign-in that fails here keeps the test function from running.
    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        notices_ = std::make_unique<RecordingNotices>();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }

    // Also runs after a test that stopped early at a failed check, when requests may still be
    // under way. They get time to end before the scoped state and the back office go, and the
    // outcome is ignored because the clean-up must go on regardless. The recorder goes last, so it
    // outlives anything that could still show a notice.
    void cleanup()
    {
        (void)bo_.settleWithTick(2000);
        Scoped::clear();
        f_.tearDown();
        notices_.reset();
    }

    // Field switches --------------------------------------------------------------------------

    void switchMapReadAsSent()
    {
        // Of the example's fields just "pass" is JSON true; 1, "1" and null all read as off. Group
        // "a" names "ghost", which has no field, so its section keeps two of three keys.
        const FieldSettings s = FieldSettings::from(kExample);
        QCOMPARE(s.sections.size(), 2);
        QCOMPARE(s.sections.at(0).keys, (QStringList{"pass", "serial"}));
        QCOMPARE(s.sections.at(1).keys, (QStringList{"vin", "notes", "photo"}));
        QCOMPARE(s.sections.at(1).label, QStringLiteral("Extras"));
        QVERIFY(s.isOn(QStringLiteral("pass")));
        // "x_new" is in no section and still answers here, because it belongs to the map; the
        // message names the key that fails.
        for (const char* off : {"serial", "vin", "notes", "photo", "x_new"})
            QVERIFY2(!s.isOn(QString::fromLatin1(off)), off);
        QVERIFY(!s.has(QStringLiteral("ghost")));
        // No groups: one section of every switch, in the answer's order.
        const FieldSettings flat =
            FieldSettings::from(Json::parse(R"({"fields":{"b":true,"a":false},"groups":{},"labels":{"a":"A"}})"));
        // "b" stands before "a" in the answer and must stay there, so the keys may not be sorted.
        // The title of "a" comes from "labels", and "b", which has no label, falls back to its
        // key.
        QCOMPARE(flat.sections.size(), 1);
        QCOMPARE(flat.sections.first().keys, (QStringList{"b", "a"}));
        QCOMPARE(flat.title(QStringLiteral("a")), QStringLiteral("A"));
        QCOMPARE(flat.title(QStringLiteral("b")), QStringLiteral("b"));
        // A group that is no list has no rows; a section without a label reads empty.
        const FieldSettings odd =
            FieldSettings::from(Json::parse(R"({"fields":{"a":true},"groups":{"g":"a","h":["a"]}})"));
        // Group "g" holds a string instead of a list. It still counts as a section, just one
        // without keys, so both groups are present.
        QCOMPARE(odd.sections.size(), 2);
        QVERIFY(odd.sections.at(0).keys.isEmpty());
        QCOMPARE(odd.sections.at(1).keys, QStringList{"a"});
        QVERIFY(odd.sections.at(1).label.isEmpty());
    }

    // The four combinations of two independent conditions: whether the form's lookups are loaded,
    // and whether the profile request after the save fails.
    void saveSendsTheWholeMapThenProfileThenLookups_data()
    {
        QTest::addColumn<bool>("lookupsAlive");
        QTest::addColumn<bool>("profileFails");
        QTest::newRow("lookups alive") << true << false;
        QTest::newRow("no lookups") << false << false;
        QTest::newRow("lookups alive, profile fails") << true << true;
        QTest::newRow("no lookups, profile fails") << false << true;
    }
    void saveSendsTheWholeMapThenProfileThenLookups()
    {
        QFETCH(bool, lookupsAlive);
        QFETCH(bool, profileFails);
        // Loaded before the page opens, so that this request lies before `seq` and the later
        // lookups request can come from the save alone.
        if (lookupsAlive)
            QVERIFY(liveLookups());
        // Bends the GETs only; the save's POST still reaches the demo shop and is accepted there.
        answerGets(bo_, kFields, kExample);
        auto page = opened<FieldsSettingsController>(bo_);
        QVERIFY(page);
        FieldsSettingsController* c = page->get();
        QVERIFY(c->settings.get());
        QVERIFY(!c->dirty.get());
        // Set after the sign-in and the page load, so the failure hits the profile request that
        // follows the save.
        if (profileFails)
            bo_.server().answerJson(QStringLiteral("auth_me"), 500, {{"success", false}, {"message", "server_error"}});
        c->setField(QStringLiteral("pass"), false);
        QVERIFY(c->dirty.get());
        const int seq = bo_.log().all().last().seq;
        QVERIFY(runTask(c->save()).finished);
        QVERIFY(bo_.settle());

        // Compared as raw bytes, which also fixes the key order and the value types. The 1, "1"
        // and null from the example go out as false, "x_new" is sent although no section shows it,
        // and "ghost" is not sent.
        const HttpRequest post = posts(bo_, kFields).last();
        QCOMPARE(
            post.rawBody,
            QByteArray(
                R"({"fields":{"pass":false,"serial":false,"vin":false,"notes":false,"photo":false,"x_new":false}})"));
        // The lookups are expected after the profile in the failing rows as well: a failed profile
        // request must not cut the sequence short.
        QStringList expected{kFields, QStringLiteral("auth_me")};
        if (lookupsAlive)
            expected << kLookups;
        QCOMPARE(endpointsAfter(bo_, seq), expected);
        // The POST itself succeeded in every row. A failed profile request still makes the whole
        // save an error, with one notice, and leaves the page dirty so that it can be saved again.
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{profileFails ? Notices::Kind::Error : Notices::Kind::Success});
        QCOMPARE(c->dirty.get(), profileFails);
        QVERIFY(!c->saving.get());
    }

    void dirtyFollowsMovesAndSaves()
    {
        answerGets(bo_, kFields, kExample);
        auto page = opened<FieldsSettingsController>(bo_);
        QVERIFY(page);
        FieldsSettingsController* c = page->get();
        QVERIFY(!c->dirty.get());
        c->setField(QStringLiteral("vin"), true);
        c->setField(QStringLiteral("vin"), false);
        // Dirty records that a switch was moved; it does not compare the map with the loaded one.
        // "vin" is off, on and off again here, and the page stays dirty.
        QVERIFY2(c->dirty.get(), "moved and moved back is still a change");
        // A key the map does not hold moves nothing.
        auto fresh = opened<FieldsSettingsController>(bo_);
        (*fresh)->setField(QStringLiteral("ghost"), true);
        // Needs the second controller, since the first is dirty already and could not show that
        // nothing moved.
        QVERIFY(!(*fresh)->dirty.get());

        // Fails one POST, so the first save below is refused and the second reaches the demo shop.
        failPosts(bo_, kFields, 1);
        const int seq = bo_.log().all().last().seq;
        runTask(c->save());
        QVERIFY(c->dirty.get());
        // A refused POST ends the save: neither the profile nor the lookups are requested after
        // it.
        QCOMPARE(endpointsAfter(bo_, seq), QStringList{kFields});
        runTask(c->save());
        QVERIFY(!c->dirty.get());
        QCOMPARE(noticeKinds(), (QList<Notices::Kind>{Notices::Kind::Error, Notices::Kind::Success}));
    }

    void savedSwitchesReachProfileAndForm()
    {
        // No override here: the switches come from the demo shop and the save changes them there,
        // so that the profile and the lookups can answer with the new state.
        auto page = opened<FieldsSettingsController>(bo_);
        QVERIFY(page);
        FieldsSettingsController* c = page->get();
        // Refers into the value the controller holds, so it is read only before the save, which
        // may replace that value.
        const FieldSettings& s = *c->settings.get();
        QCOMPARE(s.sections.size(), 4);
        QCOMPARE(s.sections.first().keys, (QStringList{"pass", "pattern", "serial", "photo"}));
        QCOMPARE(s.title(QStringLiteral("pass")), QStringLiteral("Device password"));
        // The stored key the catalogue does not offer is kept and goes back as it was.
        QVERIFY(s.has(QStringLiteral("imei")));
        // Loaded with "pass" still on, so the check after the save proves that these same lookups
        // were refreshed.
        RepairLookups* lookups = liveLookups();
        QVERIFY(lookups && lookups->show(QStringLiteral("pass")));
        c->setField(QStringLiteral("pass"), false);
        c->setField(QStringLiteral("st_rejected"), false);
        runTask(c->save());
        QVERIFY(bo_.settle());
        // A key missing from the body would read as null and fail the comparison, so this proves
        // that "imei" was sent, and sent as on.
        QCOMPARE(JsonRead::mapv(posts(bo_, kFields).last().body, "fields").value("imei", Json()), Json(true));
        // The session, the form's lookups and the list of statuses must each follow the save. Each
        // negative check on the switched-off items has a partner left on where possible, "serial"
        // and "awaiting", so an emptied map or list would not pass.
        QVERIFY(!f_.session()->showField(QStringLiteral("pass")));
        QVERIFY(f_.session()->showField(QStringLiteral("serial")));
        QVERIFY(!lookups->show(QStringLiteral("pass")));
        QVERIFY(!repairStatuses().contains(QStringLiteral("rejected")));
        QVERIFY(repairStatuses().contains(QStringLiteral("awaiting")));
    }

    void fieldWritesNeedTheRight()
    {
        // Replaces the admin session from init(). A cashier can load the switches, and the refusal
        // comes at the save.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        auto page = opened<FieldsSettingsController>(bo_);
        QVERIFY(page);
        FieldsSettingsController* c = page->get();
        QVERIFY(c->settings.get());
        c->setField(QStringLiteral("pass"), false);
        runTask(c->save());
        // Exactly one notice, with the text for a missing right. The change stays on the page as
        // dirty, and the shop's stored switch stays on.
        QCOMPARE(notices_->shown.size(), 1);
        QCOMPARE(notices_->shown.first().text, tx(QStringLiteral("err.forbidden")));
        QVERIFY(c->dirty.get());
        QVERIFY(DemoShop::objectOf(bo_.shop().data(), "field_show").value("pass", Json(true)) == true);
    }

    // Lists -----------------------------------------------------------------------------------

    void blankNameSendsNothing()
    {
        // A name of spaces counts as blank: no POST goes out, and the input keeps what was typed
        // instead of being trimmed or cleared.
        auto page = opened<ListsSettingsController>(bo_);
        QVERIFY(page);
        ListsSettingsController* c = page->get();
        c->input = QStringLiteral("   ");
        runTask(c->add());
        QCOMPARE(posts(bo_, kLists).size(), 0);
        QCOMPARE(c->input.get(), QStringLiteral("   "));
    }

    void addOnAccessoriesReachesListsAndLookups()
    {
        // The lookups must be loaded before the add, since it is their refresh, with the new
        // accessory in it, that is checked at the end.
        RepairLookups* lookups = liveLookups();
        QVERIFY(lookups);
        auto page = opened<ListsSettingsController>(bo_);
        QVERIFY(page);
        ListsSettingsController* c = page->get();
        QVERIFY(c->lists.get()->canEdit);
        c->list = ListsSettingsController::kAccessory;
        // The outer spaces go and the inner one stays: the body carries "Charger 2".
        c->input = QStringLiteral("  Charger 2 ");
        const int seq = bo_.log().all().last().seq;
        runTask(c->add());
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kLists).last().rawBody,
                 QByteArray(R"({"action":"add","list":"accessory","name":"Charger 2"})"));
        // The first entry is the add's POST, then come the form's lookups, and the last is the
        // page loading its lists again.
        QCOMPARE(endpointsAfter(bo_, seq), (QStringList{kLists, kLookups, kLists}));
        QVERIFY(c->input.get().isEmpty());
        QVERIFY(namesOf(c->lists.get()->accessories).contains(QStringLiteral("Charger 2")));
        QVERIFY(namesOf(lookups->accessories()).contains(QStringLiteral("Charger 2")));
        QVERIFY(!c->busy.get());
    }

    void deleteSendsTheItemsId()
    {
        auto page = opened<ListsSettingsController>(bo_);
        QVERIFY(page);
        ListsSettingsController* c = page->get();
        // A copy, not a reference, because the delete reloads the lists it was taken from.
        const ListItem screen = c->lists.get()->faults.first();
        QCOMPARE(screen.name, QStringLiteral("Screen"));
        runTask(c->remove(screen));
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kLists).last().rawBody, QByteArray(R"({"action":"delete","list":"fault","id":1})"));
        QVERIFY(!namesOf(c->lists.get()->faults).contains(QStringLiteral("Screen")));
        // A successful delete shows no notice; the item leaving the list is the whole feedback.
        QVERIFY(notices_->shown.isEmpty());
    }

    // Two ways to the same outcome: the admin's POST meets a server error, while the technician's
    // is refused by the demo shop, with no override in place.
    void refusedAddKeepsTheName_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("the service fails") << "admin";
        QTest::newRow("not the admin") << "technician";
    }
    void refusedAddKeepsTheName()
    {
        QFETCH(QString, role);
        QVERIFY(f_.signIn(role));
        if (role == QLatin1String("admin"))
            failPosts(bo_, kLists);
        auto page = opened<ListsSettingsController>(bo_);
        QVERIFY(page);
        ListsSettingsController* c = page->get();
        // For the technician the page already says that the lists cannot be edited. Calling add()
        // all the same sends the POST, so the refusal is the service's answer.
        QCOMPARE(c->lists.get()->canEdit, role == QLatin1String("admin"));
        c->input = QStringLiteral("Charger");
        runTask(c->add());
        QVERIFY(bo_.settle());
        QCOMPARE(c->input.get(), QStringLiteral("Charger"));
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Error});
        // Refused: no reload follows.
        QCOMPARE(bo_.log().of(kLists).last().method, QByteArray("POST"));
    }

    void secondAddWhileSendingSendsNothing()
    {
        auto page = opened<ListsSettingsController>(bo_);
        QVERIFY(page);
        ListsSettingsController* c = page->get();
        // Holds back one answer, set after the page load so that it falls on the first add and
        // keeps it under way while the second is tried.
        bo_.server().delay(kLists, 300, 1);
        c->input = QStringLiteral("Hinge");
        auto first = c->add();
        // Already busy before anything waits for the task: add() runs up to its request when
        // called. The second add meets this flag and returns without sending.
        QVERIFY(c->busy.get());
        runTask(c->add());
        // The first task still has to be finished here; the single POST counted below is its own.
        runTask(std::move(first));
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kLists).size(), 1);
        QVERIFY(!c->busy.get());
    }

    // Templates -------------------------------------------------------------------------------

    void insertAtCaret_data()
    {
        // The caret ends behind the inserted text: "Hello " has 6 characters and "{client}" has 8,
        // which gives 14. A negative start appends whatever the end is, so -1 to 1 leaves "Hi"
        // whole and ends at 2 + 8 = 10. Positions beyond the text are drawn back to its end, and a
        // backward range works like the forward one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::newRow("caret inside") << "Hello world" << 6 << 6 << "Hello {client}world" << 14;
        QTest::newRow("range replaced") << "Hello world" << 6 << 11 << "Hello {client}" << 14;
        QTest::newRow("range backwards") << "Hello world" << 11 << 6 << "Hello {client}" << 14;
        QTest::newRow("never had a caret") << "Hi" << -1 << -1 << "Hi{client}" << 10;
        QTest::newRow("start only negative") << "Hi" << -1 << 1 << "Hi{client}" << 10;
        QTest::newRow("at the start") << "Hi" << 0 << 0 << "{client}Hi" << 8;
        QTest::newRow("beyond the end") << "Hi" << 9 << 9 << "Hi{client}" << 10;
        QTest::newRow("empty text") << "" << 0 << 0 << "{client}" << 8;
    }
    void insertAtCaret()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, after);
        QFETCH(int, caret);
        // The leading :: is needed, because inside this class the plain name finds the test slot
        // instead of the free function.
        const CaretEdit done = ::insertAtCaret(text, {start, end}, QStringLiteral("{client}"));
        QCOMPARE(done.text, after);
        QCOMPARE(done.caret, caret);
    }

    void templateFormBodies_data()
    {
        // An empty `sent` also stands for the expected refusal: save() gives false and the form
        // marks its required fields. Title and body are both trimmed, so spaces or a line break
        // alone count as empty.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing goes out
        QTest::newRow("new") << false << " Ready "
                             << " Your {device} is ready "
                             << QByteArray(R"({"action":"add","title":"Ready","body":"Your {device} is ready"})");
        QTest::newRow("edited") << true << "Ready"
                                << "Done" << QByteArray(R"({"action":"edit","id":9,"title":"Ready","body":"Done"})");
        QTest::newRow("empty title") << false << "  "
                                     << "Done" << QByteArray();
        QTest::newRow("blank body") << true << "Ready"
                                    << " \n " << QByteArray();
    }
    void templateFormBodies()
    {
        QFETCH(bool, edit);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QByteArray, sent);
        // A fixed answer for the endpoint, so the edited template with id 9 need not exist in the
        // demo shop.
        bo_.server().answerJson(kTemplates, 200, {{"success", true}});
        std::optional<MessageTemplate> tmpl;
        if (edit)
            tmpl = MessageTemplate{9, QStringLiteral("Old"), QStringLiteral("Old text")};
        // Whether a template is passed decides the action: none makes the save an "add", while an
        // existing one fills the form and makes it an "edit" with its id.
        OwnedController<TemplateFormController> form(tmpl, QList<Placeholder>{});
        QCOMPARE(form->title.get(), edit ? QStringLiteral("Old") : QString());
        form->title = title;
        form->body = body;
        const auto saved = runTask(form->save());
        QCOMPARE(*saved.value, !sent.isEmpty());
        QCOMPARE(form->required.get(), sent.isEmpty());
        if (sent.isEmpty()) {
            // No templates page is open here, so a count of zero covers requests of every method,
            // not just POSTs.
            QCOMPARE(bo_.log().count(kTemplates), 0);
        } else {
            QCOMPARE(bo_.log().last(kTemplates).rawBody, sent);
            QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Success});
        }
        QVERIFY(!form->busy.get());
    }

    void templatesRoundTrip()
    {
        auto page = opened<TemplatesSettingsController>(bo_);
        QVERIFY(page);
        TemplatesSettingsController* c = page->get();
        const TemplatesList& data = *c->data.get();
        QCOMPARE(data.templates.size(), 3);
        QCOMPARE(data.templates.first().id, Json(1));
        QCOMPARE(data.templates.first().title, QStringLiteral("Payment reminder"));
        QCOMPARE(data.placeholders.first(), (Placeholder{QStringLiteral("{name}"), QStringLiteral("Customer name")}));

        // The form is a controller of its own beside the page, and its save goes to the demo shop;
        // the page shows the new template once it has loaded its list again.
        OwnedController<TemplateFormController> form(std::nullopt, data.placeholders);
        form->title = QStringLiteral("Pick-up");
        form->body = QStringLiteral("Hello {name}, your {device} waits for you.");
        QVERIFY(*runTask(form->save()).value);
        runTask(c->remove(data.templates.at(1)));
        QVERIFY(bo_.settle());
        // The last request is a GET, so the list compared below was loaded after the delete. The
        // second of the three templates is gone and the new one stands at the end.
        QCOMPARE(bo_.log().last(kTemplates).method, QByteArray("GET"));
        QStringList titles;
        for (const MessageTemplate& t : c->data.get()->templates)
            titles << t.title;
        QCOMPARE(titles, (QStringList{"Payment reminder", "Part ordered", "Pick-up"}));

        // The repair's WhatsApp sheet lists the new one, filled in.
        const auto detail = runTask(ApiClient::I().get(QStringLiteral("repairs_detail"), Json{{"id", 5001}}));
        QVERIFY(detail.value);
        QStringList shown;
        for (const Json& t : JsonRead::listv(JsonRead::mapv(*detail.value, "whatsapp"), "templates"))
            shown << JsonRead::str(t, "title");
        QCOMPARE(shown, titles);
    }

    void templateWritesNeedTheRight()
    {
        // The form opens without a request, so the missing right shows first at the save: it gives
        // false, shows one notice and keeps the typed title.
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        OwnedController<TemplateFormController> form(std::nullopt, QList<Placeholder>{});
        form->title = QStringLiteral("Hi");
        form->body = QStringLiteral("Hello");
        QVERIFY(!*runTask(form->save()).value);
        QCOMPARE(notices_->shown.size(), 1);
        QCOMPARE(notices_->shown.first().text, tx(QStringLiteral("err.forbidden")));
        QCOMPARE(form->title.get(), QStringLiteral("Hi"));
    }

    // Fixed-price faults -----------------------------------------------------------------------

    void presetRecords()
    {
        // The cost arrives here as text and must still become the number 99.5. A record without
        // cost or currency reads as 0 and TRY.
        const FaultPreset text =
            FaultPreset::from(Json::parse(R"({"preset_id":4,"title":"Fan","cost":"99.5","currency":"USD"})"));
        QCOMPARE(text.cost, 99.5);
        QCOMPARE(PresetsSettingsController::currencyOf(text), QStringLiteral("USD"));
        const FaultPreset bare = FaultPreset::from(Json::parse(R"({"title":"Fan"})"));
        QCOMPARE(bare.cost, 0.0);
        QCOMPARE(PresetsSettingsController::currencyOf(bare), QStringLiteral("TRY"));
    }

    void presetAdds_data()
    {
        // The cost is a double throughout, and the raw bodies pin how it is written: 150 goes out
        // as 150.0, and zero is sent as 0.0 instead of being left out.
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QByteArray>("sent"); // empty: nothing goes out
        QTest::newRow("whole") << " Fan " << 150.0 << QByteArray(R"({"action":"add","title":"Fan","cost":150.0})");
        QTest::newRow("none") << "Fan" << 0.0 << QByteArray(R"({"action":"add","title":"Fan","cost":0.0})");
        QTest::newRow("fraction") << "Fan" << 12.5 << QByteArray(R"({"action":"add","title":"Fan","cost":12.5})");
        QTest::newRow("blank name") << "   " << 40.0 << QByteArray();
    }
    void presetAdds()
    {
        QFETCH(QString, title);
        QFETCH(double, cost);
        QFETCH(QByteArray, sent);
        auto page = opened<PresetsSettingsController>(bo_);
        QVERIFY(page);
        PresetsSettingsController* c = page->get();
        int added = 0;
        connect(c, &PresetsSettingsController::added, this, [&added] { ++added; });
        c->title = title;
        // Not a number on purpose: add() takes the cost from its argument, and the text field
        // matters only for being cleared after a success.
        c->cost = QStringLiteral("typed");
        runTask(c->add(cost));
        QVERIFY(bo_.settle());
        if (sent.isEmpty()) {
            QCOMPARE(posts(bo_, kPresets).size(), 0);
            QCOMPARE(c->title.get(), title);
            return;
        }
        // After a success the signal fires once, both texts are cleared, and the reloaded list
        // ends with the new preset under its trimmed title.
        QCOMPARE(posts(bo_, kPresets).last().rawBody, sent);
        QCOMPARE(added, 1);
        QVERIFY(c->title.get().isEmpty() && c->cost.get().isEmpty());
        QCOMPARE(c->presets.get()->last().title, QStringLiteral("Fan"));
        QCOMPARE(c->presets.get()->last().cost, cost);
        // The repair form's preset search finds it.
        const auto found = runTask(RepairLookups::I()->presets(QStringLiteral("fan")));
        QCOMPARE(found.value->size(), 1);
    }

    void refusedPresetKeepsTheTexts()
    {
        failPosts(bo_, kPresets, 1);
        auto page = opened<PresetsSettingsController>(bo_);
        QVERIFY(page);
        PresetsSettingsController* c = page->get();
        const qsizetype before = c->presets.get()->size();
        c->title = QStringLiteral("Fan");
        // The text has a comma while the argument is the number 12.5. After the refusal the field
        // must hold the text exactly as typed, not a rewritten number.
        c->cost = QStringLiteral("12,5");
        runTask(c->add(12.5));
        QVERIFY(bo_.settle());
        QCOMPARE(c->title.get(), QStringLiteral("Fan"));
        QCOMPARE(c->cost.get(), QStringLiteral("12,5"));
        QCOMPARE(c->presets.get()->size(), before);
        QCOMPARE(noticeKinds(), QList<Notices::Kind>{Notices::Kind::Error});
        QVERIFY(!c->busy.get());
    }

    void presetDeleteAtOnce()
    {
        auto page = opened<PresetsSettingsController>(bo_);
        QVERIFY(page);
        PresetsSettingsController* c = page->get();
        // Copied before the delete, so that its title can be compared with whatever stands first
        // in the reloaded list.
        const FaultPreset first = c->presets.get()->first();
        runTask(c->remove(first));
        QVERIFY(bo_.settle());
        QCOMPARE(posts(bo_, kPresets).last().rawBody, QByteArray(R"({"action":"delete","id":1})"));
        QVERIFY(c->presets.get()->first().title != first.title);
    }
};

// Runs the tests on a core application without a GUI, which is enough for controllers that open no
// window. The .moc include below is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TstFormSettingsLogic)
#include "tst_form_settings_logic.moc"
