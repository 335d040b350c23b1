// The team's controllers without a window, over real HTTP against the test back office's demo
// shop: the staff list and its actions (block and activate, open an account, a photo), the account
// form's checks and bodies, and the permission matrix's reading and saving.
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/session/session_service.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_read.h"
#include "features/team/form/user_form_controller.h"
#include "features/team/list/employees_controller.h"
#include "features/team/model/team_roles.h"
#include "features/team/permissions/permissions_controller.h"
#include "tests/support/recording_notices.h"
#include "tests/support/scripted_picker.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// Drives the team's controllers directly and compares their observables, the notices they raise
// and the requests the test back office logged. openList() and openMatrix() make a controller and
// wait for its first answer; a test then runs one action to its end with runTask(). Many tests
// clear the log between the two, so that their counts cover the action alone. Each test gets a
// fresh shop from init() and signs in itself, since the role differs and some tests must change
// the stored data first. The plugin registry with its scripted file picker lasts for the whole
// class.
const QString kList = QStringLiteral("users_list");
const QString kStatus = QStringLiteral("users_status");
const QString kSave = QStringLiteral("users_save");
const QString kPermissions = QStringLiteral("settings_permissions");
const QString kMe = QStringLiteral("auth_me");

} // namespace

class TstTeamLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    // Refers into f_ and so has to be declared after it.
    BackofficeFixture& bo_ = f_.bo();
    PluginRegistry registry_;
    // The registry is given this picker's address, so the picker must live as long as files may be
    // asked for.
    ScriptedPicker picker_;
    // Holds the picture the photo test writes and is removed with the test object.
    QTemporaryDir files_;

    // A list controller after its first answer, its questions answered with `yes`.
    std::unique_ptr<OwnedController<EmployeesController>>
    openList(bool yes = true, QList<EmployeesController::Question>* asked = nullptr)
    {
        auto c = std::make_unique<OwnedController<EmployeesController>>();
        (*c)->setAsk([yes, asked](EmployeesController::Question q) -> QCoro::Task<bool> {
            // Writes each question into the caller's list, when one is given. The pointer is kept
            // in the callback, so that list has to outlive the controller; callers declare it
            // first.
            if (asked)
                asked->append(q);
            // Answers at once, so an action never waits here for a person.
            co_return yes;
        });
        // Making the controller is enough to start the first load. If no list has come after five
        // seconds the result is null.
        if (!QTest::qWaitFor([&] { return (*c)->accounts.get().has_value(); }, 5000))
            return nullptr;
        return c;
    }

    // Returns a copy, which stays as it was when a later reload replaces the list. Callers
    // dereference the result directly, so the name has to be one the demo shop has.
    static std::optional<StaffAccount> accountNamed(const EmployeesController& c, const QString& name)
    {
        for (const StaffAccount& a : c.accounts.get().value_or(QList<StaffAccount>{})) {
            if (a.name == name)
                return a;
        }
        return std::nullopt;
    }

    std::unique_ptr<OwnedController<PermissionsController>> openMatrix()
    {
        auto c = std::make_unique<OwnedController<PermissionsController>>();
        // Waits for either outcome, so a failed load also gives a controller. The caller checks
        // `loaded` or `error` to know which it was.
        if (!QTest::qWaitFor([&] { return (*c)->loaded.get() || (*c)->error.get(); }, 5000))
            return nullptr;
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The bundled texts have to be in place before tx() is used to work out an expected
        // message.
        Translation::instance().setTables(TextTables::bundled());
        registry_.add<FileSelectorPlugin>(&picker_);
        PluginRegistry::setInstance(&registry_);
    }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        // The picker is shared by the class, so a path set by an earlier test is cleared here.
        picker_.answer.reset();
    }

    void cleanup()
    {
        // Lets the requests under way end before the shop they talk to is torn down.
        QVERIFY(bo_.settleWithTick());
        f_.tearDown();
    }

    void rolesAndRows()
    {
        QCOMPARE(TeamRoles::all(), (QStringList{"admin", "cashier", "technician"}));
        // A role outside the list still gets a label key built from its own name, but no
        // description, and it borrows the technician's look.
        QCOMPARE(TeamRoles::labelKey(QStringLiteral("manager")), QStringLiteral("role.manager"));
        QCOMPARE(TeamRoles::descriptionKey(QStringLiteral("manager")), QString());
        QCOMPARE(TeamRoles::look(QStringLiteral("manager")), QStringLiteral("technician"));

        // An account as a loosely typed service may send it: the id and `is_me` as texts,
        // `can_enter` as a number.
        const StaffAccount loose = StaffAccount::from(
            Json::parse(R"({"u_id":"12","u_name":"Ayla","u_status":"pending","is_me":"1","can_enter":0})"));
        // The id is kept in the form it came in, here a text, so it can be sent back unchanged;
        // number() gives 12 for comparisons.
        QCOMPARE(loose.id, Json("12"));
        QCOMPARE(loose.number(), 12);
        QVERIFY(loose.isMe);
        QVERIFY(!loose.canEnter);
        // A pending account is not active. Of the states tried here, just "active" is.
        QVERIFY(!loose.isActive());
        QVERIFY(StaffAccount::from(Json::parse(R"({"u_status":"active"})")).isActive());
    }

    // The owner's list as the service sends it, and a failed reload that keeps it.
    void listLoadsAndKeepsItsRows()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        RecordingNotices notices;
        auto c = openList();
        QVERIFY(c);
        // A copy taken before the failing reload, to compare with afterwards.
        const QList<StaffAccount> rows = *(*c)->accounts.get();
        QStringList names;
        for (const StaffAccount& a : rows)
            names << a.name;
        QCOMPARE(names.first(), QStringLiteral("Deniz Aksoy"));
        QCOMPARE(names.size(), 7);
        const StaffAccount me = rows.first();
        QVERIFY(me.isMe);
        // The signed-in owner's own row comes first and cannot be entered.
        QVERIFY(!me.canEnter);
        QVERIFY(accountNamed(*c->get(), QStringLiteral("Emre Tekin"))->canEnter);
        QVERIFY(!accountNamed(*c->get(), QStringLiteral("Leyla Arslan"))->isActive());
        // An account without a phone number reads as an empty text.
        QCOMPARE(accountNamed(*c->get(), QStringLiteral("Zeynep Polat"))->phone, QString());

        // Fails the next list request and no more, so the load after it succeeds again.
        bo_.server().answerJson(kList, 500, {{"success", false}, {"message", "server_error"}}, 1);
        runTask((*c)->load());
        QVERIFY((*c)->error.get());
        QCOMPARE(*(*c)->accounts.get(), rows);
        // A failed reload is told through `error` alone; no notice is raised and the old rows
        // stay.
        QVERIFY(notices.shown.isEmpty());
        // The next load clears the held failure.
        runTask((*c)->load());
        QVERIFY(!(*c)->error.get());
    }

    void toggle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status"); // posted; empty: nothing sent
        // An active account is asked about blocking; a pending or a blocked one is asked about
        // activating, and both end as active.
        QTest::newRow("block") << "Emre Tekin" << true << "team.block_q"
                               << "blocked";
        QTest::newRow("activate pending") << "Mert Kaya" << true << "team.unblock_q"
                                          << "active";
        QTest::newRow("activate blocked") << "Leyla Arslan" << true << "team.unblock_q"
                                          << "active";
        // The question is the same as for blocking, but the answer is no.
        QTest::newRow("cancelled") << "Emre Tekin" << false << "team.block_q"
                                   << "";
    }
    void toggle()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(QString, title);
        QFETCH(QString, status);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Declared before the controller, whose callback writes into it, so it is destroyed after
        // it.
        QList<EmployeesController::Question> asked;
        auto c = openList(yes, &asked);
        QVERIFY(c);
        const StaffAccount account = *accountNamed(*c->get(), name);
        // Forgets the first load, so the one list request counted below is the reload after the
        // change.
        bo_.log().clear();
        RecordingNotices notices;
        QVERIFY(runTask((*c)->toggle(account)).finished);

        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title.text(), tx(title));
        QCOMPARE(asked.first().text, name);
        // Blocking is marked as dangerous, activating is not.
        QCOMPARE(asked.first().danger, title == QLatin1String("team.block_q"));
        // An empty status stands for the cancelled row: nothing is posted and nothing is
        // announced.
        if (status.isEmpty()) {
            QCOMPARE(bo_.log().count(kStatus), 0);
            QVERIFY(notices.shown.isEmpty());
            return;
        }
        // Compares the whole body, so an extra or missing key would fail as well. The id goes out
        // as the list gave it.
        QCOMPARE(bo_.log().last(kStatus).body, (Json{{"id", account.id}, {"status", status.toStdString()}}));
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("common.saved")));
        QCOMPARE(bo_.log().count(kList), 1);
        // Looks the account up again, since the copy taken earlier still has the old status.
        QCOMPARE(accountNamed(*c->get(), name)->isActive(), status == QLatin1String("active"));
    }

    void enterOpensTheAccount()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        QList<EmployeesController::Question> asked;
        auto c = openList(true, &asked);
        QVERIFY(c);
        const StaffAccount emre = *accountNamed(*c->get(), QStringLiteral("Emre Tekin"));
        RecordingNotices notices;
        QVERIFY(runTask((*c)->enter(emre)).finished);

        QCOMPARE(asked.size(), 1);
        // The question has to name the account that is about to be opened.
        QVERIFY(asked.first().text.contains(QStringLiteral("Emre Tekin")));
        QCOMPARE(bo_.log().last(QStringLiteral("staff_login_as")).body, (Json{{"user_id", 2}}));
        // Entering an account restarts the app's state once, and by then the session holds the
        // other user.
        QCOMPARE(f_.restarts(), 1);
        QCOMPARE(JsonRead::intv(f_.session()->user(), "id"), 2);
        QVERIFY(f_.session()->isActing());
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().text, QStringLiteral("You are now in Emre Tekin's account"));

        // While acting the account cannot be opened again: nothing is asked or sent.
        QVERIFY(!(*c)->canEnter(emre));
        // Empties what the first call recorded, so that anything found below comes from the
        // second.
        asked.clear();
        bo_.log().clear();
        QVERIFY(runTask((*c)->enter(emre)).finished);
        QVERIFY(asked.isEmpty());
        QCOMPARE(bo_.log().count(QStringLiteral("staff_login_as")), 0);
    }

    void enterRefused()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openList();
        QVERIFY(c);
        // Refuses the request once, after the question has been answered with yes.
        bo_.server().answerJson(QStringLiteral("staff_login_as"), 403, {{"success", false}, {"message", "forbidden"}},
                                1);
        RecordingNotices notices;
        QVERIFY(runTask((*c)->enter(*accountNamed(*c->get(), QStringLiteral("Emre Tekin")))).finished);
        // Neither the restart nor the switch of user may happen before the server has agreed.
        QCOMPARE(f_.restarts(), 0);
        QVERIFY(!f_.session()->isActing());
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        // The message is made from the server's code, so it is the same text that code gives
        // elsewhere.
        QCOMPARE(notices.shown.first().text, ApiException::errorText(QStringLiteral("forbidden")));
    }

    void photo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refreshes");
        // A new photo of one's own also reads the profile again, because the session shows the
        // same picture.
        QTest::newRow("own") << "Deniz Aksoy" << true;
        QTest::newRow("another") << "Sara Yalçın" << false;
    }
    void photo()
    {
        QFETCH(QString, name);
        QFETCH(bool, refreshes);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Writes a real PNG of 40 by 40 pixels, so the upload has a readable image behind it.
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        const QString path = files_.filePath(QStringLiteral("face.png"));
        QVERIFY(image.save(path, "PNG"));
        // The picker will give this path when the controller asks for a file.
        picker_.answer = path;
        auto c = openList();
        QVERIFY(c);
        const StaffAccount account = *accountNamed(*c->get(), name);
        bo_.log().clear();
        RecordingNotices notices;
        QVERIFY(runTask((*c)->photo(account)).finished);
        // Waits for requests that may still be open when the task has ended, before they are
        // counted.
        QVERIFY(bo_.settle());

        const HttpRequest upload = bo_.log().last(QStringLiteral("users_photo"));
        QCOMPARE(upload.files.size(), 1);
        QCOMPARE(upload.files.first().field, QStringLiteral("photo"));
        QCOMPARE(DemoShop::intOf(upload.body, "user_id"), account.number());
        // One profile request for one's own photo, none for another account; the list is reloaded
        // once in both cases.
        QCOMPARE(bo_.log().count(kMe), refreshes ? 1 : 0);
        QCOMPARE(bo_.log().count(kList), 1);
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("staff_photo.saved")));
        // The reloaded row must carry the new picture, which the test back office gives as a data
        // URL.
        QVERIFY(accountNamed(*c->get(), name)->photoUrl.startsWith(QStringLiteral("data:image/")));
    }

    void emailPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "a@b.co" << true;
        QTest::newRow("dotted local") << "a.b@x.org" << true;
        // A space is accepted inside quotes, while the same text without them fails further down.
        QTest::newRow("quoted local") << "\"a b\"@x.org" << true;
        QTest::newRow("bracketed address") << "a@[1.2.3.4]" << true;
        // Spaces around the address are ignored and capitals are accepted.
        QTest::newRow("spaces around") << "  Ana@Shop.Example.COM " << true;
        // The last part needs at least two letters: "b.co" passes and "b.c" does not.
        QTest::newRow("one-letter end") << "a@b.c" << false;
        QTest::newRow("no dot") << "a@localhost" << false;
        QTest::newRow("two at") << "a@@b.co" << false;
        QTest::newRow("two dots") << "a..b@x.org" << false;
        // The last part is long enough here, but a digit is not accepted in it.
        QTest::newRow("digit end") << "a@b.c0" << false;
        QTest::newRow("space inside") << "a b@x.org" << false;
        QTest::newRow("empty") << "" << false;
    }
    void emailPattern()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QCOMPARE(UserFormController::isEmail(text), ok);
    }

    void formChecksAndBody_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("passError");
        QTest::addColumn<QString>("passKey"); // the body's password key, empty for none
        QTest::newRow("new, empty") << false << ""
                                    << "val.password"
                                    << "";
        // Five characters are too few for a new account; six are enough, as the next row shows.
        QTest::newRow("new, short") << false << "abc12"
                                    << "val.password"
                                    << "";
        // The length is counted without trimming, so six spaces pass as a password.
        QTest::newRow("new, six spaces") << false << "      "
                                         << ""
                                         << "password";
        // When editing, an empty password means leave it as it is, so there is no error and no key
        // in the body.
        QTest::newRow("edit, empty") << true << ""
                                     << ""
                                     << "";
        QTest::newRow("edit, short") << true << "12345"
                                     << "val.password"
                                     << "";
        // A typed password is sent under another key than for a new account, with its spaces kept.
        QTest::newRow("edit, typed") << true << " secret "
                                     << ""
                                     << "new_password";
    }
    void formChecksAndBody()
    {
        QFETCH(bool, editing);
        QFETCH(QString, password);
        QFETCH(QString, passError);
        QFETCH(QString, passKey);
        // Without a row the form makes a new account; with one it edits that account.
        std::optional<StaffAccount> row;
        if (editing)
            row = StaffAccount::from(
                Json::parse(R"({"u_id":"9","u_name":"Ali","u_email":"ali@x.org","u_role":"cashier"})"));
        OwnedController<UserFormController> c(row);
        // A new account starts as a technician, an edited one with its own role.
        QCOMPARE(c->role.get(), editing ? QStringLiteral("cashier") : QStringLiteral("technician"));
        c->name = QStringLiteral("  Ali Veli ");
        c->email = QStringLiteral(" ali@x.org ");
        c->phone = QStringLiteral(" 0555 ");
        c->password = password;
        // value() gives an empty text for a field without an error, so one comparison serves both
        // the good and the bad rows.
        QCOMPARE(c->check().value(QStringLiteral("pass")), passError);
        if (!passError.isEmpty())
            return;
        const Json body = c->body();
        // Collects the keys in the order the body holds them. The comparison below is about order
        // too: id when editing, then name, email, phone, role and last the password's key.
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        QStringList expected{"name", "email", "phone", "role"};
        if (editing)
            expected.prepend(QStringLiteral("id"));
        if (!passKey.isEmpty())
            expected << passKey;
        QCOMPARE(keys, expected);
        // The id was a text in the row and has to stay one, not become the number 9.
        if (editing)
            QCOMPARE(body["id"], Json("9"));
        // Name, email and phone lose the spaces around them, unlike the password below.
        QCOMPARE(body["name"], Json("Ali Veli"));
        QCOMPARE(body["email"], Json("ali@x.org"));
        QCOMPARE(body["phone"], Json("0555"));
        if (!passKey.isEmpty())
            QCOMPARE(body[passKey.toStdString()], Json(password.toStdString()));
    }

    void formNameAndEmailChecks()
    {
        OwnedController<UserFormController> c;
        // Spaces alone count as no name, since the text is trimmed before it is checked.
        c->name = QStringLiteral("   ");
        c->email = QStringLiteral("a@b.c");
        c->password = QStringLiteral("secret");
        const QMap<QString, QString> errors = c->check();
        QCOMPARE(errors.value(QStringLiteral("name")), QStringLiteral("val.required"));
        QCOMPARE(errors.value(QStringLiteral("email")), QStringLiteral("val.email"));
        // Six characters are enough, so the two errors above are reported without a third.
        QVERIFY(!errors.contains(QStringLiteral("pass")));
        bo_.log().clear();
        // save() runs the same checks first and gives false without sending anything, so this test
        // needs no one signed in.
        QCOMPARE(runTask(c->save()).value, std::optional<bool>(false));
        // The errors are also published for the form to show, and they equal what check()
        // returned.
        QCOMPARE(c->errors.get(), errors);
        QCOMPARE(bo_.log().count(kSave), 0);
    }

    // Saving an existing account sends its role as it stands, whatever it is.
    void editKeepsTheRole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offersRoles");
        QTest::addColumn<QString>("role");
        // On one's own account the role cannot be chosen, yet it is still sent.
        QTest::newRow("own") << "Deniz Aksoy" << false << "admin";
        // "manager" is not among the offered roles. It must go back as it is, and not turn into
        // the technician whose look it borrows.
        QTest::newRow("unknown role") << "Zeynep Polat" << true << "manager";
    }
    void editKeepsTheRole()
    {
        QFETCH(QString, name);
        QFETCH(bool, offersRoles);
        QFETCH(QString, role);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto list = openList();
        QVERIFY(list);
        const StaffAccount account = *accountNamed(*list->get(), name);
        OwnedController<UserFormController> c(account);
        QCOMPARE(c->offersRoles(), offersRoles);
        bo_.log().clear();
        RecordingNotices notices;
        // The form is saved untouched, so the body shows what the account itself supplies.
        QCOMPARE(runTask(c->save()).value, std::optional<bool>(true));
        const Json body = bo_.log().last(kSave).body;
        QCOMPARE(body["id"], account.id);
        QCOMPARE(body["role"], Json(role.toStdString()));
        // An empty password on an edited account must not be sent under either key, or the save
        // would change it.
        QVERIFY(!body.contains("password") && !body.contains("new_password"));
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("common.saved")));
    }

    void newAccountSignsIn()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        OwnedController<UserFormController> c;
        c->name = QStringLiteral("Aylin Er");
        c->email = QStringLiteral("aylin@demo.tolvaren.test");
        c->role = QStringLiteral("cashier");
        c->password = QStringLiteral("aylin-2024");
        QCOMPARE(runTask(c->save()).value, std::optional<bool>(true));
        // Signs in with the new e-mail and password directly, which shows that the account was
        // stored with the password that was typed.
        auto login = runTask(ApiClient::I().post(
            QStringLiteral("auth_login"), Json{{"email", "aylin@demo.tolvaren.test"}, {"password", "aylin-2024"}}));
        QVERIFY(login.value);
        // The chosen role was kept, rather than the technician a new form starts with.
        QCOMPARE(JsonRead::str(JsonRead::mapv(*login.value, "user"), "role"), QStringLiteral("cashier"));
    }

    void refusedSave_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("code");
        // An admin may save accounts, so this refusal comes from the address alone, which another
        // account already has.
        QTest::newRow("e-mail in use") << "admin"
                                       << "tech@demo.tolvaren.test"
                                       << "validation_failed";
        // The address is new here; it is the signed-in role that is refused.
        QTest::newRow("cashier") << "cashier"
                                 << "new@demo.tolvaren.test"
                                 << "forbidden";
    }
    void refusedSave()
    {
        QFETCH(QString, role);
        QFETCH(QString, email);
        QFETCH(QString, code);
        QVERIFY(f_.signIn(role));
        OwnedController<UserFormController> c;
        // These values pass the form's own checks, so a false result has to come from the server.
        c->name = QStringLiteral("Aylin Er");
        c->email = email;
        c->password = QStringLiteral("aylin-2024");
        RecordingNotices notices;
        QCOMPARE(runTask(c->save()).value, std::optional<bool>(false));
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        QCOMPARE(notices.shown.first().text, ApiException::errorText(code));
        // What was typed stays in the form for another try, and `saving` is lowered again so the
        // form is not left waiting.
        QCOMPARE(c->email.get(), email);
        QCOMPARE(c->password.get(), QStringLiteral("aylin-2024"));
        QVERIFY(!c->saving.get());
    }

    void cashierIsRefusedTheLists()
    {
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        // Asks the service directly, to show that it refuses the role by itself and not because
        // the app hides the page.
        auto list = runTask(ApiClient::I().get(kList));
        QCOMPARE(list.errorAs<ApiException>()->code(), QStringLiteral("forbidden"));
        // openMatrix() also returns after a failure, so it is the two flags below that tell the
        // refusal.
        auto matrix = openMatrix();
        QVERIFY(matrix);
        QVERIFY(!(*matrix)->loaded.get());
        QVERIFY((*matrix)->error.get());
    }

    // What a stored matrix value shows as, and what a save without touching it sends.
    void matrixReadsOnlyTrue_data()
    {
        QTest::addColumn<QString>("stored"); // JSON; "absent" leaves the key out
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("posted"); // JSON; "absent" for none
        QTest::newRow("true") << "true" << false << "true";
        QTest::newRow("false") << "false" << false << "false";
        // A number 1 reads as off, and saving without touching it stores a plain false.
        QTest::newRow("one") << "1" << false << "false";
        QTest::newRow("text one") << "\"1\"" << false << "false";
        // The text "true" reads as off too, until the switch is turned on and it becomes a real
        // true.
        QTest::newRow("text true, switched on") << "\"true\"" << true << "true";
        // A missing right stays missing: an untouched save does not add it as false.
        QTest::newRow("absent") << "absent" << false << "absent";
        QTest::newRow("absent, switched on") << "absent" << true << "true";
    }
    void matrixReadsOnlyTrue()
    {
        QFETCH(QString, stored);
        QFETCH(bool, switchOn);
        QFETCH(QString, posted);
        // A reference into the shop's own data, changed before the controller is made and reads
        // it.
        Json& cashier = bo_.shop().data()["roles"]["cashier"];
        if (stored == QLatin1String("absent"))
            cashier.erase("sales");
        else
            cashier["sales"] = Json::parse(stored.toStdString());
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openMatrix();
        QVERIFY(c && (*c)->loaded.get());
        QVERIFY(!(*c)->dirty.get());
        // The right is still listed when no role value is stored for it, so its switch can be
        // shown and turned on.
        QVERIFY((*c)->keys.get().contains(QStringLiteral("sales")));
        // Of the stored values in the table, just the JSON true reads as on.
        QCOMPARE((*c)->value(QStringLiteral("cashier"), QStringLiteral("sales")), stored == QLatin1String("true"));
        if (switchOn)
            (*c)->setValue(QStringLiteral("cashier"), QStringLiteral("sales"), true);
        QCOMPARE((*c)->dirty.get(), switchOn);
        bo_.log().clear();
        RecordingNotices notices;
        // The save is sent even when nothing was changed, which is how the untouched rows get a
        // body to look at.
        QVERIFY(runTask((*c)->save()).finished);

        const HttpRequest post = bo_.log().last(kPermissions);
        const Json sent = post.body["matrix"]["cashier"];
        if (posted == QLatin1String("absent"))
            QVERIFY(!sent.contains("sales"));
        else
            QCOMPARE(sent["sales"], Json::parse(posted.toStdString()));
        // Every value goes as a JSON truth value, never as a number.
        for (const auto& role : post.body["matrix"].items()) {
            for (const auto& value : role.value().items())
                QVERIFY2(value.value().is_boolean(), post.rawBody.constData());
        }
        // A save also reads the signed-in user's profile once, as their own rights may have
        // changed.
        QCOMPARE(bo_.log().count(kMe), 1);
        QVERIFY(!(*c)->dirty.get());
        QCOMPARE(notices.shown.first().text, tx(QStringLiteral("common.saved")));
    }

    void matrixSendsEveryRoleBack()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openMatrix();
        QVERIFY(c && (*c)->loaded.get());
        // Kept from before the edits, to show that a role nobody touched is sent back exactly as
        // it came.
        const Json before = (*c)->matrix.get();
        QVERIFY(before.contains("admin"));
        QCOMPARE((*c)->scope.get(), std::optional<QString>(QStringLiteral("own")));
        (*c)->setValue(QStringLiteral("technician"), QStringLiteral("reports"), true);
        (*c)->setScope(QStringLiteral("view"));
        bo_.log().clear();
        QVERIFY(runTask((*c)->save()).finished);
        const Json sent = bo_.log().last(kPermissions).body;
        // The page has no column for admin, but its rights are part of the matrix and must not be
        // lost when saving.
        QCOMPARE(sent["matrix"]["admin"], before["admin"]);
        QCOMPARE(sent["matrix"]["technician"]["reports"], Json(true));
        // The scope travels in the same body, next to the matrix and not inside it.
        QCOMPARE(sent["repairs_scope"], Json("view"));

        // A technician signed in now holds the saved right.
        QVERIFY(f_.signIn(QStringLiteral("technician")));
        // The session gets its rights when it signs in, so this reads what the service stored and
        // not what the controller held.
        QVERIFY(f_.session()->can(QStringLiteral("reports")));
    }

    void scope_data()
    {
        QTest::addColumn<QString>("stored"); // JSON; "absent" for none
        QTest::addColumn<QString>("held");   // "none" for none
        QTest::newRow("absent") << "absent"
                                << "none";
        // A value that is not a text is treated like a missing one.
        QTest::newRow("not a text") << "3"
                                    << "none";
        // An unknown text is held as it is.
        QTest::newRow("unknown text") << "\"team\""
                                      << "team";
    }
    void scope()
    {
        QFETCH(QString, stored);
        QFETCH(QString, held);
        if (stored == QLatin1String("absent"))
            bo_.shop().data().erase("repairs_scope");
        else
            bo_.shop().data()["repairs_scope"] = Json::parse(stored.toStdString());
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openMatrix();
        QVERIFY(c && (*c)->loaded.get());
        // "none" stands for an empty scope in the table; it is not a scope itself.
        QCOMPARE((*c)->scope.get().value_or(QStringLiteral("none")), held);
        (*c)->setValue(QStringLiteral("cashier"), QStringLiteral("reports"), true);
        bo_.log().clear();
        RecordingNotices notices;
        QVERIFY(runTask((*c)->save()).finished);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Success);
        const Json sent = bo_.log().last(kPermissions).body;
        // An empty scope is left out of the body, so saving another change does not invent one.
        // "team" goes back unchanged, although it is not a known scope.
        if (held == QLatin1String("none"))
            QVERIFY(!sent.contains("repairs_scope"));
        else
            QCOMPARE(sent["repairs_scope"], Json(held.toStdString()));
    }

    void refusedSaveKeepsTheEdits_data()
    {
        QTest::addColumn<QString>("endpoint");
        // Here the POST itself is refused.
        QTest::newRow("save refused") << kPermissions;
        // Here the POST goes through and the profile request after it fails, which the controller
        // must still treat as a failed save.
        QTest::newRow("profile refresh failed") << kMe;
    }
    void refusedSaveKeepsTheEdits()
    {
        QFETCH(QString, endpoint);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        auto c = openMatrix();
        QVERIFY(c && (*c)->loaded.get());
        (*c)->setValue(QStringLiteral("cashier"), QStringLiteral("expenses"), true);
        ReplyOverride o;
        o.response = HttpResponse::json(500, {{"success", false}, {"message", "server_error"}});
        o.times = 1;
        // The matrix endpoint is read and written under one name, so the method picks out the
        // save; the profile request matches by its name. Each row overrides one of the two.
        o.when = [](const HttpRequest& r) { return r.method == "POST" || r.endpoint == QLatin1String("auth_me"); };
        // Added after signing in and loading, so the single failure is not used up by them.
        bo_.server().addOverride(endpoint, o);
        RecordingNotices notices;
        QVERIFY(runTask((*c)->save()).finished);
        // One message for the whole save, whichever of its two requests failed.
        QCOMPARE(notices.shown.size(), 1);
        QCOMPARE(notices.shown.first().kind, Notices::Kind::Error);
        // The edit still counts as unsaved and the controller is no longer busy, so save() can be
        // called again.
        QVERIFY((*c)->dirty.get());
        QVERIFY(!(*c)->busy.get());
        QVERIFY((*c)->value(QStringLiteral("cashier"), QStringLiteral("expenses")));
    }

    void malformedMatrix_data()
    {
        QTest::addColumn<QString>("answer");
        // The matrix is fine here, but the list of rights is a plain text.
        QTest::newRow("keys not a list") << R"({"keys":"sales","matrix":{}})";
        // The list is fine here, but a role holds a single true instead of its rights by name.
        QTest::newRow("role not a map") << R"({"keys":["sales"],"matrix":{"cashier":true}})";
    }
    void malformedMatrix()
    {
        QFETCH(QString, answer);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        Json body = Json::parse(answer.toStdString());
        // Marks the answer as successful, so it is refused for its shape and not for its status.
        body["success"] = true;
        bo_.server().answerJson(kPermissions, 200, body, 1);
        auto c = openMatrix();
        QVERIFY(c);
        QVERIFY(!(*c)->loaded.get());
        QVERIFY((*c)->error.get());
        // A malformed answer is not asked for again by itself; the controller stays with the
        // error.
        QCOMPARE(bo_.log().count(kPermissions), 1);
    }
};

QTEST_MAIN(TstTeamLogic)
#include "tst_team_logic.moc"
