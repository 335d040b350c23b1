// The repair intake form's controller without a window, over real HTTP against the test back
// office's demo shop: the body a save sends and its order, the step rules and a refused save's
// step, the lookups' caches and quick adds, the draft's timing, sealing, restore and removal, the
// client search and warranty check with overtaken answers, and fault presets.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/storage/protector.h"
#include "core/utils/bidi.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/repairs/form/repair_form_controller.h"
#include "features/repairs/list/repairs_controller.h"
#include "features/repairs/model/repair_lookups.h"
#include "tests/support/recording_navigation.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest/QtTest>

#include <any>

namespace {

using Form = std::unique_ptr<OwnedController<RepairFormController>>;

// Tests that seed or read a draft directly use this name, so it fits only the account init signs
// in. signOutDuringFormKeepsAccount shows that another account gets another name, and
// draftLifetime that the container's key has "draft_" in front of it.
const QString kDraft = QStringLiteral("repair_add_1001_1"); // the demo store's code, the owner's id

// The navigation of a test, also keeping what full-screen pages were closed with.
class Nav : public RecordingNavigation {
public:
    // A new repair closes its page with an int, the new id, and an edit with a bool. std::any_cast
    // by value throws on any other type, so a test that reads an entry also checks which of the
    // two kinds was sent.
    QList<std::any> closedWith;
    void close(std::any result) override
    {
        // The copy has to come first: the next line moves the result on to the base class, and an
        // entry taken after that would hold a moved-from value.
        closedWith.append(result);
        RecordingNavigation::close(std::move(result));
    }
};

// Builds a client under the c_ names that pickClient and the client search use. An edited repair
// names its client with plain "id", "name" and "phone" instead, as editWithoutClientSendsNone
// shows.
Json customer(int id, const char* name, const char* phone)
{
    return {{"c_id", id}, {"c_name", name}, {"c_phone", phone}, {"c_address", ""}};
}

// Gives the keys in the map's own iteration order. The lists it is compared with are not
// alphabetical, such as "request_id" before "client", so these checks depend on Json keeping its
// keys in the order they were inserted.
QStringList keysOf(const Json& map)
{
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, also after a failed
// check, so a row starts with a new back office state, navigation and notices. The forms are
// locals of the tests, which means they are closed, and may write their draft, before cleanup
// takes the session down.
class TstRepairFormLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Members are initialised in the order they are declared, so this reference must stay below
    // f_, whose fixture it is bound to.
    BackofficeFixture& bo_ = f_.bo();
    std::unique_ptr<Nav> nav_;
    std::unique_ptr<RecordingNotices> notices_;

    // Opens the controller as a page would and returns it once its first load has ended. An empty
    // pointer means that nothing came within five seconds, which is why callers check the form
    // before they use it.
    Form open(RepairFormController::Args args = {})
    {
        auto form = std::make_unique<OwnedController<RepairFormController>>(std::move(args));
        // The wait keeps the event loop running, without which the HTTP answer could not arrive. A
        // load error ends it too, so a form returned from here has finished loading but has not
        // necessarily loaded its lookups.
        if (!QTest::qWaitFor([&] { return (*form)->loaded.get() || (*form)->loadError.get().has_value(); }, 5000))
            return nullptr;
        return form;
    }

    // A form on step 3 with a client, a device and its brand picked: ready to save.
    Form ready()
    {
        Form form = open();
        if (!form)
            return nullptr;
        // The device goes before the brand because brands are looked up per device. Both picks are
        // run to their end, so no brand or model request of theirs is left to mix with what the
        // test does next.
        RepairFormController* c = form->get();
        c->pickClient(customer(1003, "Ahmet Yılmaz", "0536 766 16 19"));
        runTask(c->pickDevice(Json{{"d_id", 1}, {"d_name", "Phone"}}));
        runTask(c->pickBrand(Json{{"b_id", 11}, {"b_name", "Apple"}}));
        // Set directly rather than through next() or goTo(), so the rules of the steps in between
        // are not run here.
        c->step = 3;
        return form;
    }

    bool waitSaved(RepairFormController* c)
    {
        // This tells only that no save is running. It is also true before a save starts and after
        // a refused one, so it belongs right after the call that starts the save, and a test has
        // to look at saved() for the outcome.
        return QTest::qWaitFor([&] { return !c->saving.get(); }, 5000);
    }

    std::optional<Json> storedDraft() const { return AppStorage::draft(kDraft); }

    QStringList noticeTexts() const
    {
        QStringList out;
        for (const auto& n : notices_->shown)
            out << n.text;
        return out;
    }

private Q_SLOTS:
    // The text tables are set once for the whole class, while init sets the language again for
    // each test, since notice texts are compared in English.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        nav_ = std::make_unique<Nav>();
        // The add page is pushed on top of "/app", so that closing it has a page to return to.
        // newRepairBodyInOrder relies on this when it expects "/app" right after the save.
        nav_->start(QStringLiteral("/app"));
        nav_->push(QStringLiteral("/repairs/add"));
        notices_ = std::make_unique<RecordingNotices>();
        QVERIFY(f_.signIn(QStringLiteral("admin")));
    }

    void cleanup()
    {
        // A request still on its way when the back office resets would fail the next test's first one.
        (void)bo_.settleWithTick(2000);
        f_.tearDown();
        notices_.reset();
        nav_.reset();
        // The test clocks capture locals of their test by reference. draftLifetime leaves its
        // clock set, and burstOfTypingWritesOnce does so when a check fails early, so it is taken
        // out here before the next test can read a variable that is gone.
        AppStorage::setClock({});
    }

    // Body ---------------------------------------------------------------------------------

    void newRepairBodyInOrder()
    {
        // With the warranty switched off in the profile the body has no "warranty_days", although
        // the form is given 90 days below. The expected key list depends on this.
        Json profile = f_.session()->profile.get();
        profile["warranty"]["on"] = false;
        f_.session()->profile.set(profile);
        // The list controller is registered before the save so that there is one to be refreshed
        // by it. Its first load must be over before listsBefore is counted, or that request could
        // pass for the refresh.
        auto* list = Scoped::put<RepairsController>([] { return std::make_unique<RepairsController>(); });
        QVERIFY(QTest::qWaitFor([&] { return !list->loading.get(); }, 5000));

        Form form = ready();
        QVERIFY(form);
        RepairFormController* c = form->get();
        QList<std::pair<int, QString>> uploads;
        // Replaces the real upload with a recorder, so the photo's path need not exist and the
        // test can check which repair id the file was handed over with.
        c->uploadPhoto = [&](int id, QString file) { uploads.append({id, file}); };
        c->photo = QStringLiteral("/tmp/intake.jpg");
        c->problem = QStringLiteral("  Cracked screen  ");
        // The comma is read as a decimal point: "12,5" must arrive as the number 12.5. In the same
        // way the blanks around the problem text are gone in the body.
        c->total = QStringLiteral("12,5");
        c->warrantyDays = 90;
        c->dueAt = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
        const qsizetype listsBefore = bo_.log().count(QStringLiteral("repairs_list"));

        // On the last step next() starts the save instead of moving on. It does not wait for the
        // answer, hence the wait that follows.
        c->next();
        QVERIFY(waitSaved(c));
        // The detail waits 380 ms after the close; only a moment has passed since.
        QCOMPARE(currentName(nav_.get()), QStringLiteral("/app"));
        const HttpRequest sent = bo_.log().last(QStringLiteral("repairs_add"));
        // This pins both the set of keys and their order. A key added to the payload, or moved
        // within it, makes this check fail even when its value is right.
        QCOMPARE(keysOf(sent.body), QStringList({"request_id", "client",  "device", "brand",     "model",  "problem",
                                                 "fault_type", "extras",  "pass",   "pattern",   "serial", "plate",
                                                 "vin",        "mileage", "total",  "paid",      "cost",   "due_at",
                                                 "technician", "status",  "notes",  "pay_method"}));
        QCOMPARE(sent.body["client"], Json(1003));
        // No model and no technician was picked. Both are sent as 0 and stay in the body, unlike a
        // null value, which is dropped before sending.
        QCOMPARE(sent.body["model"], Json(0));
        QCOMPARE(sent.body["technician"], Json(0));
        QCOMPARE(sent.body["total"].get<double>(), 12.5);
        QCOMPARE(sent.body["due_at"], Json("2025-03-07 09:05"));
        QCOMPARE(sent.body["problem"], Json("Cracked screen"));
        // Twenty-four lower-case hex digits, which is twelve bytes. The anchors at both ends rule
        // out a longer id or one with separators.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$"))
                    .match(QString::fromStdString(sent.body["request_id"].get<std::string>()))
                    .hasMatch());

        // The page closed with the new id, which the list and the detail now show.
        QCOMPARE(nav_->closedWith.size(), 1);
        const int id = std::any_cast<int>(nav_->closedWith.first());
        QVERIFY(id > 0);
        QVERIFY(c->saved());
        QCOMPARE(uploads, (QList<std::pair<int, QString>>{{id, QStringLiteral("/tmp/intake.jpg")}}));
        // Two waits, since a request is logged when it reaches the back office and the list
        // changes only after the answer is back. Looking at the items right after the first wait
        // could still find the old ones.
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("repairs_list")) > listsBefore; }, 3000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::any_of(list->items.begin(), list->items.end(),
                                   [&](const Json& r) { return JsonRead::intv(r, "r_id") == id; });
            },
            3000));
        // The track is taken from the last repair in the shop's data, the one just added, and
        // passed through ltrRun so that the expected text carries the same direction handling as
        // the notice.
        QVERIFY(noticeTexts().contains(QStringLiteral("Repair #%1 saved")
                                           .arg(ltrRun(JsonRead::str(bo_.shop().data()["repairs"].back(), "track")))));

        // Then the detail opens.
        QVERIFY(QTest::qWaitFor([&] { return currentName(nav_.get()) == QLatin1String("/repairs/detail"); }, 3000));
        QCOMPARE(currentArguments(nav_.get()), Json(id));
        // Reads the repair back from the service, so the check covers what was stored and not just
        // what was sent. The due time was sent as "2025-03-07 09:05" and comes back with seconds.
        const auto detail = runTask(ApiClient::I().get(QStringLiteral("repairs_detail"), Json{{"id", id}}));
        QVERIFY(detail.value);
        const Json repair = (*detail.value)["repair"];
        QCOMPARE(JsonRead::str(repair, "problem"), QStringLiteral("Cracked screen"));
        QCOMPARE(JsonRead::str(repair, "due_at"), QStringLiteral("2025-03-07 09:05:00"));
        QCOMPARE(JsonRead::dbl(repair, "total"), 12.5);
    }

    void defaultDueTime_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QDateTime>("due"); // invalid: a day from now
        QTest::newRow("from the shop") << "2025-01-10 18:00" << QDateTime(QDate(2025, 1, 10), QTime(18, 0));
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("unreadable") << "next week" << QDateTime();
    }
    void defaultDueTime()
    {
        QFETCH(QString, given);
        QFETCH(QDateTime, due);
        // The canned answer stands in for the whole lookup, so the proposed due time is the only
        // thing that differs between the rows. An empty device list is enough, as nothing is
        // picked here.
        bo_.server().answerJson(
            QStringLiteral("lookup_repair_form"), 200,
            Json{{"success", true}, {"devices", Json::array()}, {"default_due_at", given.toStdString()}});
        Form form = open();
        QVERIFY(form);
        const std::optional<QDateTime> at = (*form)->dueAt.get();
        QVERIFY(at);
        // An empty and an unreadable proposal end in the same fallback. The form took its current
        // time a little earlier than this line does, so the two differ by the time passed: two
        // seconds between them give about 2, well inside the 60 allowed.
        if (due.isValid())
            QCOMPARE(*at, due);
        else
            QVERIFY(qAbs(at->secsTo(QDateTime::currentDateTime().addDays(1))) < 60);
    }

    void warrantyDaysSentOnlyWhenOn()
    {
        Form form = ready();
        QVERIFY(form);
        (*form)->warrantyDays = 45;
        // The same open form gives both results: the payload looks at the profile when it is
        // built, not when the form was opened, so a change of the setting takes effect on the next
        // save.
        QCOMPARE((*form)->payload()["warranty_days"], Json(45));
        Json profile = f_.session()->profile.get();
        profile["warranty"]["on"] = false;
        f_.session()->profile.set(profile);
        QVERIFY(!(*form)->payload().contains("warranty_days"));
    }

    void editWithoutClientSendsNone()
    {
        // A copy, not a reference, so that the customer id from before the edit is still at hand
        // after the save has changed the shop's own record.
        const Json stored = bo_.shop().data()["repairs"][0];
        // An edited repair arrives in another shape than the form's fields: ids beside names,
        // amounts as numbers, and the due time with seconds. The checks after opening show the
        // conversion: 4.5 becomes "4.50", while the whole amount 1850 becomes "1850" without
        // decimals.
        Json repair = {
            {"r_id", 5001},         {"device_id", 1},
            {"device", "Phone"},    {"client", {{"id", 1003}, {"name", "Ahmet Yılmaz"}, {"phone", "0536 766 16 19"}}},
            {"brand_id", 11},       {"model_id", 102},
            {"problem", "Battery"}, {"total", 1850},
            {"paid", 4.5},          {"cost", 950},
            {"status", "ready"},    {"due_at", "2024-08-20 18:00:00"},
            {"warranty_days", 90},  {"extras_list", {"Case", "Charger"}}};
        Form form = open({5001, repair, std::nullopt});
        QVERIFY(form);
        RepairFormController* c = form->get();
        // The model may be filled in later than the rest of the form, so it is waited for
        // separately. Once it is there, the other fields can be read without a wait.
        QVERIFY(QTest::qWaitFor([&] { return c->model.get().has_value(); }, 3000));
        QCOMPARE(JsonRead::intv(*c->brand.get(), "b_id"), 11);
        QCOMPARE(c->paid.get(), QStringLiteral("4.50"));
        QCOMPARE(c->total.get(), QStringLiteral("1850"));
        QCOMPARE(c->warrantyDays.get(), 90);
        QCOMPARE(c->extras.get(), QStringList({"Case", "Charger"}));
        // Opening an edit sets the client without the warranty check that follows a picked or
        // preset one.
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_warranty_check")), 0);

        c->step = 3;
        runTask(c->save());
        const HttpRequest sent = bo_.log().last(QStringLiteral("repairs_edit"));
        // An edit is addressed by "id", which leads the body, and has no "request_id", since that
        // belongs to creating a repair. The seconds of the due time are cut again, from
        // "2024-08-20 18:00:00" to "2024-08-20 18:00".
        QCOMPARE(keysOf(sent.body).first(), QStringLiteral("id"));
        QCOMPARE(sent.body["client"], Json(1003));
        QCOMPARE(sent.body["due_at"], Json("2024-08-20 18:00"));
        QVERIFY(!sent.body.contains("request_id"));
        // Without a picked client the edit has no "client" value, which the client's cleaning drops.
        c->client = std::nullopt;
        QVERIFY(c->payload()["client"].is_null());
        QCOMPARE(nav_->closedWith.size(), 1);
        QCOMPARE(std::any_cast<bool>(nav_->closedWith.first()), true);
        // The ticket keeps its customer; an edit writes no draft.
        QCOMPARE(DemoShop::intOf(bo_.shop().data()["repairs"][0], "c_id"), DemoShop::intOf(stored, "c_id"));
        // The form has to be gone before the draft is looked for, because closing a form is itself
        // a moment at which a draft can be written.
        form.reset();
        QVERIFY(!storedDraft());
    }

    void retryKeepsRequestId()
    {
        Form form = ready();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // The last argument limits the canned failure to one answer, so the second save reaches
        // the demo shop and succeeds.
        bo_.server().answerJson(QStringLiteral("repairs_add"), 500, Json{{"success", false}}, 1);
        runTask(c->save());
        QVERIFY(!c->saved());
        QCOMPARE(c->step.get(), 3);
        runTask(c->save());
        QVERIFY(c->saved());
        const QList<HttpRequest> sent = bo_.log().of(QStringLiteral("repairs_add"));
        QCOMPARE(sent.size(), 2);
        // The id belongs to the form and not to the attempt: a repeated save carries the same one,
        // so both requests can be recognised as the same repair. Another form, opened below, must
        // have its own.
        QCOMPARE(sent[0].body["request_id"], sent[1].body["request_id"]);
        QCOMPARE(QString::fromStdString(sent[0].body["request_id"].get<std::string>()), c->requestId());

        Form other = open();
        QVERIFY(other);
        QVERIFY((*other)->requestId() != c->requestId());
        // A saved form sends nothing more.
        runTask(c->save());
        QCOMPARE(bo_.log().count(QStringLiteral("repairs_add")), 2);
    }

    // Steps ---------------------------------------------------------------------------------

    void stepRules_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("first");  // client phone, or total
        QTest::addColumn<QString>("second"); // -, or paid
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message"); // empty: the step passes
        // " 12 45 " has only four digits and passes, while "1234" with the same number of digits
        // fails. The inner blank therefore counts: "12 45" is five characters long.
        QTest::newRow("phone of five with blanks") << 0 << " 12 45 "
                                                   << ""
                                                   << "client_phone"
                                                   << "";
        QTest::newRow("phone of four") << 0 << "1234"
                                       << ""
                                       << "client_phone"
                                       << "val.phone";
        QTest::newRow("paid over total") << 3 << "100"
                                         << "150"
                                         << "paid"
                                         << "repair_form.paid_more";
        // Without a total there is nothing to compare with, so a payment of 150 is accepted. The
        // rule that paid may not exceed the total applies only once a total is given.
        QTest::newRow("paid without total") << 3 << ""
                                            << "150"
                                            << "paid"
                                            << "";
        // "100" and "100,0" differ as text but are equal as numbers, and equal is allowed. Only a
        // larger payment, such as 150 on 100, is refused.
        QTest::newRow("paid equal") << 3 << "100"
                                    << "100,0"
                                    << "paid"
                                    << "";
        // An amount may hold one decimal sign, comma or point, but no grouping. "1,234.5" and
        // "1.234,50" are both refused instead of being read as one of several possible amounts.
        QTest::newRow("thousands separator") << 3 << "1,234.5"
                                             << ""
                                             << "total"
                                             << "err.invalid_amount";
        QTest::newRow("other thousands separator") << 3 << "1.234,50"
                                                   << ""
                                                   << "total"
                                                   << "err.invalid_amount";
        QTest::newRow("paid no number") << 3 << "100"
                                        << "abc"
                                        << "paid"
                                        << "err.invalid_amount";
    }
    void stepRules()
    {
        QFETCH(int, step);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Form form = ready();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // ready() has already picked a client, which would satisfy this step. startNewClient()
        // drops it and takes "Deniz Kaya" as the new name, so the phone alone decides whether the
        // step passes.
        if (step == 0) {
            c->step = 0;
            c->clientQuery = QStringLiteral("Deniz Kaya");
            c->startNewClient();
            c->clientPhone = first;
            c->next();
            // QMap::value gives an empty string for a field without an error, which equals the
            // empty message of the passing rows. One comparison thus serves both outcomes.
            QCOMPARE(c->errors.get().value(field), message);
            QCOMPARE(c->step.get(), message.isEmpty() ? 1 : 0);
        } else {
            c->total = first;
            c->paid = second;
            // Amounts are checked by the save itself. A row that passes really creates a repair in
            // the demo shop, and the step stays at 3 either way, so saved() is what tells the
            // outcomes apart.
            runTask(c->save());
            QCOMPARE(c->errors.get().value(field), message);
            QCOMPARE(c->step.get(), 3);
            QCOMPARE(c->saved(), message.isEmpty());
        }
    }

    void jumpAheadStopsOnFirstFailingStep()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        c->goTo(1);
        QCOMPARE(c->step.get(), 0);
        QCOMPARE(c->errors.get().value(QStringLiteral("client")), QStringLiteral("repair_form.choose_client"));
        c->pickClient(customer(1003, "Ahmet Yılmaz", "0536 766 16 19"));
        QVERIFY(c->errors.get().isEmpty());
        // The jump checks each step on its way. Step 0 now has its client and passes, step 1 lacks
        // the device and the brand, so the form ends on 1 with both errors set, not just the first
        // one found.
        c->goTo(3);
        QCOMPARE(c->step.get(), 1);
        QVERIFY(c->forward.get());
        QCOMPARE(c->errors.get(), (QMap<QString, QString>{{"device", "val.choose"}, {"brand", "val.choose"}}));
        // The right side is evaluated after back() has run, so it sees the new step. The call on
        // the next line then starts from step 0, where back() returns false and leaves the step
        // alone.
        QVERIFY(!c->back() || c->step.get() == 0);
        QVERIFY(!c->back());
        QCOMPARE(c->step.get(), 0);
    }

    // An empty toast means that its text is not compared. The last two rows therefore check only
    // that a single error notice appears and that the form stays on step 2, where the test put it.
    void refusedSaveMovesToItsStep_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("toast");
        QTest::newRow("brand_not_found") << "brand" << 1 << "Brand not found";
        QTest::newRow("device_not_found") << "device" << 1 << "Device not found";
        QTest::newRow("model_not_found") << "model" << 1 << "Model not found";
        QTest::newRow("client_not_found") << "client" << 0 << "Customer not found";
        QTest::newRow("technician_not_found") << "technician" << 3 << "Technician not found or not active";
        QTest::newRow("invalid_status") << "status" << 3 << "Invalid status";
        // Refusals that the form's own rules keep it from provoking, as the service may still send them.
        QTest::newRow("client_required") << "answer client_required" << 0 << "Customer name and phone are required";
        QTest::newRow("device_and_brand_required")
            << "answer device_and_brand_required" << 1 << "Choose the device and the brand";
        QTest::newRow("due_at_required") << "answer due_at_required" << 3 << "Choose the delivery date";
        QTest::newRow("another code") << "answer repair_locked" << 2 << "";
        QTest::newRow("no_connection") << "offline" << 2 << "";
    }
    void refusedSaveMovesToItsStep()
    {
        QFETCH(QString, change);
        QFETCH(int, step);
        QFETCH(QString, toast);
        Form form = ready();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // The fields are set directly, past the pick methods, to get combinations the form would
        // not offer. The first six kinds are refused by the demo shop itself. The "answer " rows
        // get a canned 422 instead: mid(7) cuts that prefix, so "answer repair_locked" leaves the
        // code "repair_locked".
        if (change == QLatin1String("brand"))
            c->brand = Json{{"b_id", 16}, {"b_name", "Lenovo"}}; // a laptop brand
        else if (change == QLatin1String("device"))
            c->device = Json{{"d_id", 99}, {"d_name", "Gone"}};
        else if (change == QLatin1String("model"))
            c->model = Json{{"m_id", 161}, {"m_name", "ThinkPad T480"}};
        else if (change == QLatin1String("client"))
            c->client = customer(99999, "Nobody", "000000");
        else if (change == QLatin1String("technician"))
            c->technician = 1; // the owner, no technician
        else if (change == QLatin1String("status"))
            c->status = QStringLiteral("lost");
        else if (change.startsWith(QLatin1String("answer ")))
            bo_.server().answerJson(QStringLiteral("repairs_add"), 422,
                                    Json{{"success", false}, {"message", change.mid(7).toStdString()}});
        else
            bo_.server().closeWithoutAnswer(QStringLiteral("repairs_add"));
        c->step = 2; // a refusal moves to its field's step, or leaves the form where it was
        // Writing the draft now gives the test a stored state to compare with at the end: a
        // refused save must leave it as it was, neither removed nor changed, so the work can still
        // be restored.
        c->saveDraftNow();
        const std::optional<Json> draftBefore = storedDraft();
        QVERIFY(draftBefore);
        runTask(c->save());
        QVERIFY(!c->saved());
        QVERIFY(!c->saving.get());
        QCOMPARE(c->step.get(), step);
        QVERIFY(nav_->closedWith.isEmpty());
        QCOMPARE(notices_->shown.size(), 1);
        QCOMPARE(notices_->shown.first().kind, Notices::Kind::Error);
        if (!toast.isEmpty())
            QCOMPARE(notices_->shown.first().text, toast);
        QCOMPARE(storedDraft(), draftBefore);
    }

    // Lookups and quick adds ---------------------------------------------------------------

    void lookupsAskedOncePerAccount()
    {
        Form first = open();
        QVERIFY(first);
        runTask((*first)->pickDevice(Json{{"d_id", 1}, {"d_name", "Phone"}}));
        // Destroying the first form shows where the cache lives. The second one is a new
        // controller, so the counts of 1 below hold only because the lookups are kept in the
        // scoped RepairLookups and not in the form.
        first.reset();
        Form second = open();
        QVERIFY(second);
        runTask((*second)->pickDevice(Json{{"d_id", 1}, {"d_name", "Phone"}}));
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_repair_form")), 1);
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_brands")), 1);
        QCOMPARE((*second)->brands.get().size(), 8);

        // The catalogue settings drop the lookups: the next ask goes out again.
        QVERIFY(Scoped::remove<RepairLookups>());
        const auto again = runTask((*second)->lookups()->brands(1));
        QVERIFY(again.value);
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_brands")), 2);
        // The device id is the number 1 in the call and the string "1" in the log, as values in a
        // query travel as text.
        QCOMPARE(bo_.log().last(QStringLiteral("lookup_brands")).query, (Json{{"device", "1"}}));
    }

    // A typed name that differs from an existing entry only in case or outer blanks picks that
    // entry. The "picked" column has the stored spelling, so "iphone 11" has to come back as
    // "iPhone 11".
    void quickAddReusesSameName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");
        QTest::newRow("fault type") << "fault"
                                    << " SCREEN "
                                    << "Screen";
        QTest::newRow("accessory") << "accessory"
                                   << "charger"
                                   << "Charger";
        QTest::newRow("device") << "device"
                                << " phone"
                                << "Phone";
        QTest::newRow("brand") << "brand"
                               << "APPLE "
                               << "Apple";
        QTest::newRow("model") << "model"
                               << "iphone 11"
                               << "iPhone 11";
    }
    void quickAddReusesSameName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        Form form = ready();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // Answers in place of the name dialog. A coroutine lambda reads its captures from the
        // closure object and not from the coroutine's frame, so the closure has to outlive the
        // call; stored in the controller, it does.
        c->ask.name = [typed](TextKey, QString) -> QCoro::Task<std::optional<QString>> { co_return typed; };
        runTask(c->pickBrand(Json{{"b_id", 11}, {"b_name", "Apple"}}));
        if (kind == QLatin1String("device")) {
            // ready() picked the phone already. It is cleared so that the comparison below can
            // pass only if the quick add sets the device.
            c->device = std::nullopt;
            runTask(c->quickAddDevice());
            QCOMPARE(JsonRead::str(*c->device.get(), "d_name"), picked);
        } else if (kind == QLatin1String("brand")) {
            runTask(c->quickAddBrand());
            QCOMPARE(JsonRead::str(*c->brand.get(), "b_name"), picked);
        } else if (kind == QLatin1String("model")) {
            runTask(c->quickAddModel(typed));
            QCOMPARE(JsonRead::str(*c->model.get(), "m_name"), picked);
        } else {
            runTask(c->quickAddList(kind));
            QCOMPARE(kind == QLatin1String("fault") ? c->faultType.get() : c->extras.get().value(0), picked);
        }
        // No save request goes out when the name exists, neither for the catalogue nor for the
        // lists. The user still sees the same notice as after a real addition.
        QCOMPARE(bo_.log().count(QStringLiteral("categories_save")), 0);
        QCOMPARE(bo_.log().count(QStringLiteral("store_lists")), 0);
        QCOMPARE(noticeTexts(), QStringList({"Added and selected"}));
    }

    void quickAddCreates()
    {
        Form form = ready();
        QVERIFY(form);
        RepairFormController* c = form->get();
        c->ask.name = [](TextKey, QString) -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromUtf8(" Fairphone ");
        };
        runTask(c->quickAddBrand());
        const HttpRequest sent = bo_.log().last(QStringLiteral("categories_save"));
        // The name was typed as " Fairphone " and is sent trimmed. The device is the 1 of the
        // picked phone, which ties the new brand to it.
        QCOMPARE(sent.body, (Json{{"type", "brand"}, {"name", "Fairphone"}, {"device", 1}, {"status", "public"}}));
        QCOMPARE(JsonRead::str(*c->brand.get(), "b_name"), QStringLiteral("Fairphone"));
        QCOMPARE(c->brands.get().last(), *c->brand.get());
        // The cache holds it: the next form's brand list shows it without a request.
        const qsizetype asked = bo_.log().count(QStringLiteral("lookup_brands"));
        // The count taken before this call has to stay the same after it, which shows that the new
        // brand was put into the cached list rather than fetched again.
        const auto cached = runTask(c->lookups()->brands(1));
        QCOMPARE(cached.value->last(), *c->brand.get());
        QCOMPARE(bo_.log().count(QStringLiteral("lookup_brands")), asked);

        runTask(c->quickAddModel(QStringLiteral("FP5")));
        // The model is created under the brand added a moment ago, so its "brand" must be the id
        // the back office has just given out. That is why the expected value is read from the
        // form.
        QCOMPARE(bo_.log().last(QStringLiteral("categories_save")).body,
                 (Json{{"type", "model"},
                       {"name", "FP5"},
                       {"device", 1},
                       {"brand", c->brand.get()->value("b_id", 0)},
                       {"status", "public"}}));
        QCOMPARE(JsonRead::str(*c->model.get(), "m_name"), QStringLiteral("FP5"));

        c->ask.name = [](TextKey, QString) -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromUtf8("Stylus");
        };
        runTask(c->quickAddList(QStringLiteral("accessory")));
        QCOMPARE(c->extras.get(), QStringList({"Stylus"}));
        QCOMPARE(c->lookups()->accessories().last().value("name", std::string()), std::string("Stylus"));
    }

    void quickAddRefusedChangesNothing()
    {
        // Signing in again comes before the form is opened, so the form and its lookups belong to
        // the technician and not to the admin that init signed in.
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        Form form = ready();
        QVERIFY(form);
        RepairFormController* c = form->get();
        QVERIFY(!RepairLookups::canCatalog());
        QVERIFY(!RepairLookups::canLists());
        c->ask.name = [](TextKey, QString) -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromUtf8("Stylus");
        };
        // The accessories are copied before the attempts, since the refused item must not show up
        // in the shared cache either, only there being no change to find.
        const QList<Json> before = c->lookups()->accessories();
        runTask(c->quickAddList(QStringLiteral("accessory")));
        runTask(c->quickAddBrand(QStringLiteral("Fairphone")));
        // One request of each kind shows that the refusal comes from the back office: the quick
        // adds do send, although canCatalog() and canLists() are both false here. Each refusal
        // brings one notice, and what was picked stays.
        QCOMPARE(bo_.log().count(QStringLiteral("store_lists")), 1);
        QCOMPARE(bo_.log().count(QStringLiteral("categories_save")), 1);
        QVERIFY(c->extras.get().isEmpty());
        QCOMPARE(JsonRead::str(*c->brand.get(), "b_name"), QStringLiteral("Apple"));
        QCOMPARE(c->lookups()->accessories(), before);
        QCOMPARE(notices_->shown.size(), 2);
        QCOMPARE(notices_->shown.first().kind, Notices::Kind::Error);
    }

    void catalogueAddsNeedRoleAndRight_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("granted"); // "categories" and "lists" given to the role
        QTest::addColumn<bool>("catalog");
        QTest::addColumn<bool>("lists");
        // The right alone does not decide. A cashier with both rights may add to the catalogue but
        // not to the lists, and a technician with both may do neither. Only the admin row allows
        // the two.
        QTest::newRow("admin") << "admin" << true << true << true;
        QTest::newRow("cashier with the right") << "cashier" << true << true << false;
        QTest::newRow("cashier without") << "cashier" << false << false << false;
        QTest::newRow("technician with the right") << "technician" << true << false << false;
    }
    void catalogueAddsNeedRoleAndRight()
    {
        QFETCH(QString, role);
        QFETCH(bool, granted);
        QFETCH(bool, catalog);
        QFETCH(bool, lists);
        // A reference into the shop's live data. The rights have to be changed before the sign-in
        // below, so that the session which canCatalog() and canLists() look at starts with them.
        Json& rights = bo_.shop().data()["roles"][role.toStdString()];
        rights["categories"] = granted;
        rights["lists"] = granted;
        QVERIFY(f_.signIn(role));
        QCOMPARE(RepairLookups::canCatalog(), catalog);
        QCOMPARE(RepairLookups::canLists(), lists);
        // The same additions are now sent directly, past the form. This checks that the back
        // office allows exactly what the two functions promised, so a change of the rule on one
        // side only makes a row fail.
        const auto device = runTask(ApiClient::I().post(
            QStringLiteral("categories_save"), Json{{"type", "device"}, {"name", "Drone"}, {"status", "public"}}));
        QCOMPARE(device.value.has_value(), catalog);
        if (!catalog)
            QCOMPARE(device.errorAs<ApiException>()->code(), QStringLiteral("forbidden"));
        const auto item = runTask(ApiClient::I().post(QStringLiteral("store_lists"),
                                                      Json{{"action", "add"}, {"list", "fault"}, {"name", "Fan"}}));
        QCOMPARE(item.value.has_value(), lists);
        if (lists)
            QVERIFY(JsonRead::intv(*item.value, "id") > 3);
    }

    void oneBrandPickedExceptOnRestore()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // The smartwatch has a single brand, which is therefore picked without being asked for,
        // and its models are loaded as after a pick by hand.
        runTask(c->pickDevice(Json{{"d_id", 4}, {"d_name", "Smartwatch"}}));
        QCOMPARE(JsonRead::intv(*c->brand.get(), "b_id"), 11);
        QVERIFY(!c->models.get().isEmpty());
        QCOMPARE(c->models.get(), *runTask(c->lookups()->models(11)).value);
        // The same device again changes nothing; the picked model again clears it.
        c->pickModel(c->models.get().first());
        runTask(c->pickDevice(Json{{"d_id", 4}, {"d_name", "Smartwatch"}}));
        QVERIFY(c->model.get());
        // Picking the chosen model a second time works as a switch: it returns false and clears
        // the model, while the brand it belongs to stays.
        QVERIFY(!c->pickModel(c->models.get().first()));
        QVERIFY(c->brand.get());
        form.reset();

        // There is no saveDraftNow() before this, so the draft read here is the one written as the
        // form closed.
        Json draft = *storedDraft();
        // Makes a draft of someone who left without a brand. Restoring has to keep it that way:
        // the single brand is offered again but not picked, unlike after pickDevice().
        draft["brand"] = nullptr;
        draft["model"] = nullptr;
        AppStorage::setDraft(kDraft, draft);
        Form again = open();
        QVERIFY(again);
        QVERIFY((*again)->restored.get());
        QCOMPARE(JsonRead::intv(*(*again)->device.get(), "d_id"), 4);
        QCOMPARE((*again)->brands.get().size(), 1);
        QVERIFY(!(*again)->brand.get());
    }

    void brandsOfAnEarlierDeviceDropped()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        ReplyOverride slow;
        slow.delayMs = 300;
        slow.times = 1;
        // Only the request for device 1 is slowed, and only once. The laptop's brands, asked for
        // second, come back first, which is the order this test needs.
        slow.when = [](const HttpRequest& r) { return DemoShop::intOf(r.query, "device") == 1; };
        bo_.server().addOverride(QStringLiteral("lookup_brands"), slow);
        // Started without waiting, so its request is still under way when the next line picks the
        // laptop and runs to its end.
        detached(c->pickDevice(Json{{"d_id", 1}, {"d_name", "Phone"}}));
        runTask(c->pickDevice(Json{{"d_id", 3}, {"d_name", "Laptop"}}));
        // Lets the phone's late answer arrive before anything is checked. Without this wait the
        // test would pass even if that answer replaced the laptop's brands afterwards.
        QVERIFY(bo_.settle());
        QStringList names;
        for (const Json& b : c->brands.get())
            names << JsonRead::str(b, "b_name");
        QCOMPARE(names, QStringList({"Apple", "Lenovo", "HP", "Asus", "Dell", "Microsoft"}));
        QVERIFY(!c->brandsLoading.get());
        QCOMPARE(JsonRead::intv(*c->device.get(), "d_id"), 3);
    }

    void openFormOutlivesItsLookups()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        bo_.server().delay(QStringLiteral("lookup_brands"), 200, 1);
        bool done = false;
        // The lambda captures nothing and takes what it needs as parameters. Its closure is a
        // temporary that ends with this statement, while the parameters are kept in the
        // coroutine's frame until the pick is finished.
        [](RepairFormController* c, Json picked, bool& done) -> QCoro::Task<> {
            co_await c->pickDevice(std::move(picked));
            done = true;
        }(c, Json{{"d_id", 1}, {"d_name", "Phone"}}, done);
        // The lookups are removed only once the request has reached the back office, so the answer
        // is sure to find its RepairLookups no longer registered. The form must still get its
        // eight brands and end its loading state.
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("lookup_brands")) == 1; }, 2000));
        QVERIFY(Scoped::remove<RepairLookups>());
        QVERIFY(QTest::qWaitFor([&] { return done; }, 3000));
        QCOMPARE(c->brands.get().size(), 8);
        QVERIFY(!c->brandsLoading.get());
        // The next ask goes to a fresh instance, which asks again.
        runTask(c->pickBrand(c->brands.get().first()));
        QVERIFY(!c->models.get().isEmpty());
        QVERIFY(Scoped::find<RepairLookups>());
    }

    // Drafts --------------------------------------------------------------------------------

    void burstOfTypingWritesOnce()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        int clockReads = 0;
        // Writing a draft reads this clock for its time stamp, so the number of reads stands for
        // the number of writes. It is set after the form has opened, which keeps reads made while
        // loading out of the count.
        AppStorage::setClock([&] {
            ++clockReads;
            return QDateTime::currentMSecsSinceEpoch();
        });
        // Timers only fire late on a busy machine, so the write is never sooner than the pause.
        QElapsedTimer sinceLastKey;
        QString typed;
        for (const QChar ch : QStringLiteral("Wet")) {
            typed += ch;
            c->problem = typed;
            sinceLastKey.start();
            // The keys come at about 0, 120 and 240 ms, closer together than the pause, so each
            // one has to start the pause again. A write counted from the first key would fall too
            // soon after the last one and fail the 450 ms check below.
            QTest::qWait(120);
        }
        QVERIFY(QTest::qWaitFor([&] { return clockReads > 0; }, 2000));
        QVERIFY2(sinceLastKey.elapsed() >= 450, qPrintable(QString::number(sinceLastKey.elapsed())));
        // Some more time for a second write to show itself. The count is compared only after that,
        // and the clock is taken out before the draft is read, as reading a draft looks at the
        // time too.
        QTest::qWait(100);
        QCOMPARE(clockReads, 1);
        AppStorage::setClock({});
        QCOMPARE(storedDraft()->value("problem", std::string()), std::string("Wet"));
        // A draft holds its whole set of fields even though just the problem was typed, and it
        // keeps them in this order.
        QCOMPARE(keysOf(*storedDraft()),
                 QStringList({"step",   "client",     "new_client",   "client_name", "client_phone", "client_address",
                              "device", "brand",      "model",        "problem",     "fault_type",   "extras",
                              "pass",   "pattern",    "serial",       "plate",       "vin",          "mileage",
                              "total",  "paid",       "cost",         "due_at",      "technician",   "status",
                              "notes",  "pay_method", "warranty_days"}));
    }

    void draftSealsPasswordAndPattern()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // Both samples are distinctive enough not to turn up in the store's files by chance, which
        // would make the searches below fail for no reason.
        const QString password = QStringLiteral("kestrel-PIN-4711");
        const QString pattern = QStringLiteral("6,3,0,4,8,5");
        c->problem = QStringLiteral("Locked out");
        c->pass = password;
        c->pattern = pattern;
        c->saveDraftNow();
        const Json draft = *storedDraft();
        QVERIFY(!draft["pass"].get<std::string>().empty());
        QCOMPARE(Protector::unprotectText(QString::fromStdString(draft["pass"].get<std::string>())), password);
        for (const QString& path : {TempStore::mainFile(), TempStore::backupFile()}) {
            // The files are written some time after the draft is set. Waiting for the unsealed
            // problem text shows that this draft has arrived; otherwise the searches below would
            // pass on a file that does not contain it yet.
            QVERIFY(QTest::qWaitFor([&] { return TempStore::read(path).contains("Locked out"); }, 3000));
            const QByteArray content = TempStore::read(path);
            QVERIFY2(!content.contains(password.toUtf8()), qPrintable(path));
            QVERIFY2(!content.contains(pattern.toUtf8()), qPrintable(path));
            // A password that was merely encoded would not be found by the plain search, so its
            // Base64 form is looked for as well.
            QVERIFY2(!content.contains(password.toUtf8().toBase64()), qPrintable(path));
        }
        form.reset();
        Form again = open();
        QVERIFY(again);
        QCOMPARE((*again)->pass.get(), password);
        QCOMPARE((*again)->pattern.get(), pattern);
    }

    void leftFormComesBack()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        c->problem = QStringLiteral("No sound");
        c->serial = QStringLiteral("353982104771245");
        c->faultType = QStringLiteral("Speaker");
        c->toggleExtra(QStringLiteral("Case"));
        c->technician = 2;
        c->status = QStringLiteral("progress");
        c->warrantyDays = 45;
        c->dueAt = QDateTime(QDate(2031, 5, 2), QTime(19, 0));
        c->step = 2;
        QVERIFY(c->dirty());
        c->saveDraftNow(); // the page's leave
        form.reset();

        Form again = open();
        QVERIFY(again);
        RepairFormController* r = again->get();
        QVERIFY(r->restored.get());
        QCOMPARE(r->problem.get(), QStringLiteral("No sound"));
        QCOMPARE(r->serial.get(), QStringLiteral("353982104771245"));
        QCOMPARE(r->faultType.get(), QStringLiteral("Speaker"));
        QCOMPARE(r->extras.get(), QStringList({"Case"}));
        QCOMPARE(r->technician.get(), std::optional<int>(2));
        QCOMPARE(r->status.get(), QStringLiteral("progress"));
        QCOMPARE(r->warrantyDays.get(), 45);
        QCOMPARE(r->dueAt.get(), std::optional<QDateTime>(QDateTime(QDate(2031, 5, 2), QTime(19, 0))));
        QCOMPARE(r->step.get(), 2);

        // Start over: everything empty, the draft gone, and closing writes none.
        r->discardDraft();
        // Starting over also sets the defaults again, not just empty fields: the status returns to
        // "pending" and the warranty to 30 days, after "progress" and 45 had been restored from
        // the draft.
        QVERIFY(!r->restored.get());
        QVERIFY(!storedDraft());
        QCOMPARE(r->step.get(), 0);
        QVERIFY(!r->forward.get());
        QVERIFY(r->problem.get().isEmpty());
        QVERIFY(r->extras.get().isEmpty());
        QCOMPARE(r->status.get(), QStringLiteral("pending"));
        QCOMPARE(r->warrantyDays.get(), 30);
        QVERIFY(!r->dirty());
        // Emptying the fields changes them, as typing does, and could start the draft's timer.
        // Waiting longer than its delay shows that no draft is written for a form with nothing in
        // it.
        QTest::qWait(RepairFormController::kDraftDelayMs + 100);
        again.reset();
        QVERIFY(!storedDraft());
    }

    void restoredStep_data()
    {
        // The column holds Json rather than int so that one row can have no step at all. Restored
        // steps are kept within 0 to 3: 7 becomes 3, -1 becomes 0, and a missing one starts at 0.
        QTest::addColumn<Json>("step");
        QTest::addColumn<int>("restored");
        QTest::newRow("7") << Json(7) << 3;
        QTest::newRow("2") << Json(2) << 2;
        QTest::newRow("-1") << Json(-1) << 0;
        QTest::newRow("missing") << Json() << 0;
    }
    void restoredStep()
    {
        QFETCH(Json, step);
        QFETCH(int, restored);
        Json draft = {{"problem", "Fan noise"}};
        // A null stands for a draft without the key, so "step" is then left out instead of being
        // stored as null.
        if (!step.is_null())
            draft["step"] = step;
        AppStorage::setDraft(kDraft, draft);
        Form form = open();
        QVERIFY(form);
        QCOMPARE((*form)->step.get(), restored);
        QCOMPARE((*form)->problem.get(), QStringLiteral("Fan noise"));
        QVERIFY((*form)->restored.get());
    }

    void draftValuesOfAnotherKind()
    {
        // Each value has a kind the form does not expect. One bad field must not cost the others:
        // 2.7 gives step 2 and the number 42 the text "42", while the strings "true", "2" and "90"
        // are not turned into a flag, a technician or days.
        AppStorage::setDraft(kDraft, Json{{"step", 2.7},
                                          {"client", "Deniz"},
                                          {"new_client", "true"},
                                          {"problem", 42},
                                          {"extras", "Case"},
                                          {"pass", "not sealed"},
                                          {"technician", "2"},
                                          {"status", ""},
                                          {"warranty_days", "90"},
                                          {"due_at", "soon"},
                                          {"device", "Phone"}});
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // The draft still counts as restored. Fields that could not be read fall back to what a
        // new form has: "pending", 30 days and a due time that is set.
        QVERIFY(c->restored.get());
        QCOMPARE(c->step.get(), 2);
        QVERIFY(!c->client.get());
        QVERIFY(!c->newClient.get());
        QCOMPARE(c->problem.get(), QStringLiteral("42"));
        QVERIFY(c->extras.get().isEmpty());
        QVERIFY(c->pass.get().isEmpty()); // what cannot be opened is dropped, never shown
        QVERIFY(!c->technician.get());
        QCOMPARE(c->status.get(), QStringLiteral("pending"));
        QCOMPARE(c->warrantyDays.get(), 30);
        QVERIFY(c->dueAt.get());
        QVERIFY(!c->device.get());
    }

    void draftLifetime_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("kept");
        // The limit itself still counts as alive: a draft of exactly kDraftLifeMs is restored, and
        // one a single millisecond older is not.
        QTest::newRow("72 hours") << AppStorage::kDraftLifeMs << true;
        QTest::newRow("1 ms more") << AppStorage::kDraftLifeMs + 1 << false;
    }
    void draftLifetime()
    {
        QFETCH(qint64, age);
        QFETCH(bool, kept);
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        qint64 now = start;
        // The clock returns the variable through a reference, so changing it below moves the time
        // on without setting another clock. The draft is stamped with start and then read as if
        // the given age had passed.
        AppStorage::setClock([&] { return now; });
        AppStorage::setDraft(kDraft, Json{{"step", 1}, {"problem", "Old"}});
        now = start + age;
        Form form = open();
        QVERIFY(form);
        QCOMPARE((*form)->restored.get(), kept);
        QCOMPARE((*form)->problem.get(), kept ? QStringLiteral("Old") : QString());
        // An expired draft is not only ignored but also taken out of the container. This looks at
        // the raw key, since reading through AppStorage::draft could not tell a removed draft from
        // one it just refuses.
        QCOMPARE(AppStorage::container().contains(QStringLiteral("draft_") + kDraft), kept);
    }

    void signOutDuringFormKeepsAccount()
    {
        Form form = open();
        QVERIFY(form);
        (*form)->problem = QStringLiteral("Bent frame");
        // Another account signs in while the form is still open. Closing the form afterwards must
        // leave its text under the name of the account it was opened for, not the one signed in at
        // that time.
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        form.reset();
        QCOMPARE(storedDraft()->value("problem", std::string()), std::string("Bent frame"));
        const QString techDraft = RepairFormController::draftNameFor(f_.session()->store(), f_.session()->user());
        QVERIFY(techDraft != kDraft);
        QVERIFY(!AppStorage::draft(techDraft));
    }

    void customerFormKeepsEarlierDraft()
    {
        AppStorage::setDraft(kDraft, Json{{"step", 2}, {"problem", "Unfinished intake"}});
        const Json preset = customer(1003, "Ahmet Yılmaz", "0536 766 16 19");
        // The third argument is a preset customer. Such a form starts from that customer alone:
        // the stored draft is neither restored nor counted as its own, and the preset by itself
        // does not make the form dirty.
        Form form = open({std::nullopt, std::nullopt, preset});
        QVERIFY(form);
        RepairFormController* c = form->get();
        QVERIFY(!c->restored.get());
        QVERIFY(c->problem.get().isEmpty());
        QCOMPARE(c->client.get(), std::optional<Json>(preset));
        QVERIFY(!c->dirty());
        // The preset customer's warranty is checked as any picked one's.
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("repairs_warranty_check")) == 1; }, 2000));
        QCOMPARE(bo_.log().last(QStringLiteral("repairs_warranty_check")).query, (Json{{"client", "1003"}}));
        c->status = QStringLiteral("progress"); // no reason to keep
        // Covers both moments at which the earlier draft could be overwritten or removed: the
        // timer, which has run out after this wait, and the closing of the form on the next line.
        QTest::qWait(RepairFormController::kDraftDelayMs + 100);
        form.reset();
        QCOMPARE(storedDraft()->value("problem", std::string()), std::string("Unfinished intake"));
    }

    void emptiedFormRemovesItsDraft()
    {
        Form form = open();
        QVERIFY(form);
        (*form)->problem = QStringLiteral("Camera");
        (*form)->saveDraftNow();
        // The second half needs this state. saveDraftNow() on a form with nothing left to keep
        // removes the stored draft rather than writing an empty one, so there has to be one to
        // remove.
        QVERIFY(storedDraft());
        (*form)->problem = QString();
        (*form)->saveDraftNow();
        QVERIFY(!storedDraft());
    }

    // Client and warranty --------------------------------------------------------------------

    void newestClientSearchWins()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        bo_.server().holdForLater(QStringLiteral("customers_search"));
        c->onClientQuery(QStringLiteral("Ah"));
        // The search counts as running from the keystroke on, before its pause has passed and a
        // request has been sent.
        QVERIFY(c->searching.get());
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("customers_search")) == 1; }, 2000));
        c->onClientQuery(QStringLiteral("Ahmet "));
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("customers_search")) == 2; }, 2000));
        // The second answer alone ends the search, although the first one is still held back. Only
        // then is that older answer let through, and it must change nothing.
        QVERIFY(QTest::qWaitFor([&] { return !c->searching.get(); }, 2000));
        QVERIFY(bo_.settle()); // the held first answer arrives after the second
        // Shows that the held answer has really gone out. If it were still waiting, the checks on
        // the results would prove nothing about late answers.
        QCOMPARE(bo_.server().heldCount(), 0);
        QCOMPARE(bo_.log().last(QStringLiteral("customers_search")).query, (Json{{"q", "Ahmet"}}));
        QVERIFY(!c->clientResults.get().isEmpty());
        for (const Json& r : c->clientResults.get())
            QVERIFY(JsonRead::str(r, "c_name").contains(QStringLiteral("Ahmet")));
        // Two searches were sent, so the counter stands at 2. The blank typed after "Ahmet" is not
        // part of the query.
        QCOMPARE(c->searchSeq(), 2);

        // Typing fast sends one search per pause; emptying the box clears at once.
        c->onClientQuery(QStringLiteral("Z"));
        c->onClientQuery(QStringLiteral("Ze"));
        c->onClientQuery(QString());
        QVERIFY(c->clientResults.get().isEmpty());
        QVERIFY(!c->searching.get());
        // A pause, not a wait: the search's pause passes, and no search may come of it.
        QTest::qWait(RepairFormController::kClientSearchMs + 100);
        QCOMPARE(bo_.log().count(QStringLiteral("customers_search")), 2);
    }

    void warrantyHitsFollowThePickedClient()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        // Holds back the answer for the first client until the second has been picked and asked
        // about, so the two arrive in the wrong order.
        bo_.server().holdForLater(QStringLiteral("repairs_warranty_check"));
        c->pickClient(customer(1003, "Ahmet Yılmaz", "0536 766 16 19"));
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("repairs_warranty_check")) == 1; }, 2000));
        c->pickClient(customer(1029, "B", "0555"));
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("repairs_warranty_check")) == 2; }, 2000));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.server().heldCount(), 0);
        QVERIFY(!c->warrantyHits.get().isEmpty());
        QStringList tracks;
        for (const Json& hit : c->warrantyHits.get())
            tracks << JsonRead::str(hit, "track");
        // Goes through the shop's own repairs and makes sure that no ticket of client 1003 is
        // among the hits. The hits were found not to be empty above, so this cannot pass for lack
        // of results.
        for (const Json& t : bo_.shop().data()["repairs"]) {
            if (DemoShop::intOf(t, "c_id") == 1003)
                QVERIFY(!tracks.contains(DemoShop::textOf(t, "track")));
        }
        c->warrantyOf = JsonRead::intv(c->warrantyHits.get().first(), "id");
        QCOMPARE(c->payload()["warranty_of"], Json(*c->warrantyOf.get()));
        // The client is cleared by setting the field itself and not through a method. The hits and
        // the chosen earlier repair still go with it, so the payload cannot refer to a ticket of
        // someone no longer picked.
        c->client = std::nullopt;
        QVERIFY(c->warrantyHits.get().isEmpty());
        QVERIFY(!c->warrantyOf.get());
    }

    void newClientFromSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        // The text counts as a phone when it has enough digits and otherwise only signs used in
        // numbers: "+90 (532)" has five digits and qualifies. "1234" has four and becomes the
        // name, as does "0532 Ali" because of its letters.
        QTest::newRow("phone") << " +90 (532) "
                               << ""
                               << "+90 (532)";
        QTest::newRow("name") << "Ali"
                              << "Ali"
                              << "";
        QTest::newRow("four digits") << "1234"
                                     << "1234"
                                     << "";
        QTest::newRow("letters and digits") << "0532 Ali"
                                            << "0532 Ali"
                                            << "";
    }
    void newClientFromSearch()
    {
        QFETCH(QString, query);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        c->pickClient(customer(1003, "Ahmet Yılmaz", "0536 766 16 19"));
        c->clientName = QStringLiteral("typed before");
        c->setNewClient(true);
        c->next(); // a new customer without a phone
        QVERIFY(c->errors.get().contains(QStringLiteral("client_phone")));
        c->setNewClient(false);
        QVERIFY(c->errors.get().isEmpty());
        // Empties the name typed earlier, so that what the form shows after startNewClient() can
        // only come from the search text.
        c->clientName = QString();
        c->clientQuery = query;
        c->startNewClient();
        QVERIFY(c->newClient.get());
        // Going over to a new customer also drops the one picked at the start, so the form never
        // has both.
        QVERIFY(!c->client.get());
        QCOMPARE(c->clientName.get(), name);
        QCOMPARE(c->clientPhone.get(), phone);
    }

    // Presets -----------------------------------------------------------------------------------

    void applyPreset_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("total");
        QTest::addColumn<Json>("preset");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("newProblem");
        QTest::addColumn<QString>("newTotal");
        QTest::addColumn<bool>("asked");
        const Json screen = {{"title", "Screen replacement"}, {"cost", "150"}};
        // The preset's title is added to the problem on a line of its own. Its price of 150
        // differs from the 120 already entered, so the user is asked, and a no keeps 120 while the
        // title stays added.
        QTest::newRow("no keeps the price") << "Dropped"
                                            << "120" << screen << false << "Dropped\nScreen replacement"
                                            << "120" << true;
        QTest::newRow("yes takes it") << "Dropped "
                                      << "120" << screen << true << "Dropped\nScreen replacement"
                                      << "150" << true;
        // With no total entered there is nothing to overwrite, so the price is taken without a
        // question, and the number 99.5 is shown as "99.50".
        QTest::newRow("empty total") << ""
                                     << "" << Json{{"title", "Cleaning"}, {"cost", 99.5}} << false << "Cleaning"
                                     << "99.50" << false;
        // A title that is already the problem text is not added again. "150,0" and "150" are the
        // same amount, so no question is asked, though the total is then written in the preset's
        // form.
        QTest::newRow("same price") << "Screen replacement"
                                    << "150,0" << screen << false << "Screen replacement"
                                    << "150" << false;
        // "free" cannot be read as a price. The total of 80 stays and no question is asked, but
        // the title is still taken over.
        QTest::newRow("no price") << ""
                                  << "80" << Json{{"title", "Check"}, {"cost", "free"}} << false << "Check"
                                  << "80" << false;
    }
    void applyPreset()
    {
        QFETCH(QString, problem);
        QFETCH(QString, total);
        QFETCH(Json, preset);
        QFETCH(bool, answer);
        QFETCH(QString, newProblem);
        QFETCH(QString, newTotal);
        QFETCH(bool, asked);
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        QList<QString> questions;
        // Collects the key of each question, so the last check covers how often the user was asked
        // as well as what, and finds an unneeded question even where the answer made no
        // difference.
        c->ask.yesNo = [&](TextKey text) -> QCoro::Task<bool> {
            questions << text.key;
            co_return answer;
        };
        c->problem = problem;
        c->total = total;
        runTask(c->applyPreset(preset));
        QCOMPARE(c->problem.get(), newProblem);
        QCOMPARE(c->total.get(), newTotal);
        QCOMPARE(questions, asked ? QList<QString>{QStringLiteral("repair_form.preset_overwrite")} : QList<QString>{});
    }

    void newestPresetSearchWins()
    {
        Form form = open();
        QVERIFY(form);
        RepairFormController* c = form->get();
        bo_.server().holdForLater(QStringLiteral("lookup_fault_presets"));
        c->onPresetQuery(QStringLiteral("re"));
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("lookup_fault_presets")) == 1; }, 2000));
        QVERIFY(c->presetsBusy.get());
        // The first query has been sent and its answer is held, so this one overtakes it. The
        // results must be those of "screen", and the late answer must not leave the busy state set
        // either.
        c->onPresetQuery(QStringLiteral("screen"));
        QVERIFY(QTest::qWaitFor([&] { return bo_.log().count(QStringLiteral("lookup_fault_presets")) == 2; }, 2000));
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.server().heldCount(), 0);
        QCOMPARE(c->presetResults.get().size(), 1);
        QCOMPARE(JsonRead::str(c->presetResults.get().first(), "title"), QStringLiteral("Screen replacement"));
        QVERIFY(!c->presetsBusy.get());
        c->clearPresets();
        QVERIFY(c->presetResults.get().isEmpty());
        QVERIFY(c->presetQuery.get().isEmpty());
    }
};

// The guiless main starts a QCoreApplication, which gives the timers and HTTP requests their event
// loop without needing a display.
QTEST_GUILESS_MAIN(TstRepairFormLogic)
#include "tst_repair_form_logic.moc"
