// The own account without a window, over real HTTP against the test back office: the password
// change's checks, what it sends and what the service then does with the account's sessions;
// the deletion's scope, its checks, what it sends, how each refusal is told, and the local
// sign-out after a scheduled deletion; the referral figures and the withdrawal request; the
// branch group's link, new code and unlink.
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/format/fmt.h"
#include "core/session/session_service.h"
#include "core/state/owned_controller.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "features/settings/account/account_deletion_controller.h"
#include "features/settings/account/password_change_controller.h"
#include "features/settings/account/referral_controller.h"
#include "features/settings/branches/branches_controller.h"
#include "tests/support/recording_notices.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QDate>
#include <QtTest/QtTest>

namespace {

// Names under which the request log counts and returns these calls; kDelete also names the call
// whose answer some tests fix on the server.
const QString kChange = QStringLiteral("auth_change_password");
const QString kDelete = QStringLiteral("account_delete");

using Key = std::optional<QString>;

// Lets a table row write "" for "no error": key("") gives nullopt, key("val.required") a filled
// optional, so a row compares directly with the controller's error value. It reads the first
// character, so k must not be null.
Key key(const char* k)
{
    return *k ? Key(QString::fromLatin1(k)) : std::nullopt;
}

// At file scope because qInstallMessageHandler takes a plain function pointer, which can carry no
// state of its own. Whoever installs capture() also has to empty this list afterwards.
QStringList capturedLines;

// Takes the place of the default handler, so a line logged while it is installed is kept for
// searching and not printed.
void capture(QtMsgType, const QMessageLogContext&, const QString& line)
{
    capturedLines << line;
}

} // namespace

// Each test prepares the shop's data, signs in, drives a controller without any window, and then
// compares three things: the requests in the log, the last notice, and the state left in the
// controller, the shop or the storage. The order of the first two members matters: bo_ is a
// reference obtained from f_, so f_ has to be constructed before it.
class TstAccountLogic : public QObject {
    Q_OBJECT

    SignedInFixture f_;
    BackofficeFixture& bo_ = f_.bo();
    // Made anew for each row in init() and dropped in cleanup(), so lastNotice() never returns a
    // message from an earlier row.
    std::unique_ptr<RecordingNotices> notices_;

    // Works on the shop's own records through a reference, so the change is in force for the next
    // sign-in. Each user with the role gets the password, not just the first one found.
    void setPassword(const QString& role, const QString& password)
    {
        for (Json& u : bo_.shop().data()["users"])
            if (u.value("role", std::string()) == role.toStdString())
                u["password"] = password.toStdString();
    }

    // Gives an empty string when nothing was shown, which is why a table row writes "" to expect
    // silence.
    QString lastNotice() const { return notices_->shown.isEmpty() ? QString() : notices_->shown.last().text; }

    // Whether `email` and `password` open a session.
    bool canSignIn(const QString& email, const QString& password)
    {
        // Posts the login directly through the API client, so the answer reflects what the service
        // accepts and not what a controller believes. A task that does not finish counts as a
        // refusal, just like an error.
        auto outcome = runTask(ApiClient::I().post(
            QStringLiteral("auth_login"), Json{{"email", email.toStdString()}, {"password", password.toStdString()}}));
        return outcome.finished && !outcome.error;
    }

    QByteArray storeFiles() const
    {
        // Joins the main file and its backup, because a password or token that is gone from one
        // could still be lying in the other.
        return TempStore::read(TempStore::mainFile()) + TempStore::read(TempStore::backupFile());
    }

private Q_SLOTS:
    // The tables are loaded once for the run, while init() sets the language again before each
    // row, since the expected notices are written out in English.
    void initTestCase() { Translation::instance().setTables(TextTables::bundled()); }

    void init()
    {
        f_.setUp();
        Translation::instance().setLanguage(QStringLiteral("en"));
        notices_ = std::make_unique<RecordingNotices>();
    }

    // The order matters: running requests are allowed to end first, then the scoped data goes,
    // then the session fixture. The other way round, a late answer could arrive at state that is
    // already torn down or leak into the next row.
    void cleanup()
    {
        (void)bo_.settleWithTick(2000);
        Scoped::clear();
        f_.tearDown();
        notices_.reset();
    }

    // The password change ------------------------------------------------------------------

    void passwordChecks_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        // These three columns hold translation keys and not shown texts, so the checks are
        // compared without regard to the language.
        QTest::addColumn<Key>("currentError");
        QTest::addColumn<Key>("nextError");
        QTest::addColumn<Key>("confirmError");
        QTest::newRow("current missing") << ""
                                         << "123456"
                                         << "123456" << key("val.required") << key("") << key("");
        // The space is not trimmed away, so no field has an error, the row counts as valid and
        // exactly one request is expected.
        QTest::newRow("a blank is a current password") << " "
                                                       << "123456"
                                                       << "123456" << key("") << key("") << key("");
        // Five characters are one short of the six in "123456", which the other rows use as a
        // valid password. The repeat matches, so only the new password is marked.
        QTest::newRow("new too short") << "x"
                                       << "12345"
                                       << "12345" << key("") << key("val.password") << key("");
        // The mismatch is reported on the repeat alone; the new password has six characters and
        // stays unmarked.
        QTest::newRow("repeat differs") << "x"
                                        << "123456"
                                        << "123457" << key("") << key("") << key("prof.mismatch");
        // The checks do not stop at the first failure: one call of change() has to mark all three
        // fields.
        QTest::newRow("all three") << ""
                                   << "1"
                                   << "2" << key("val.required") << key("val.password") << key("prof.mismatch");
    }
    void passwordChecks()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(Key, currentError);
        QFETCH(Key, nextError);
        QFETCH(Key, confirmError);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        OwnedController<PasswordChangeController> c;
        c->current.set(current);
        c->next.set(next);
        c->confirm.set(confirm);
        bo_.log().clear();
        QVERIFY(runTask(c->change()).finished);
        // Lets a request that was wrongly started reach the log before the count is compared with
        // 0.
        QVERIFY(bo_.settle());
        QCOMPARE(c->currentError.get(), currentError);
        QCOMPARE(c->nextError.get(), nextError);
        QCOMPARE(c->confirmError.get(), confirmError);
        // The row has no column for "is sent": a request is expected exactly when none of the
        // three errors is.
        const bool valid = !currentError && !nextError && !confirmError;
        QCOMPARE(bo_.log().count(kChange), valid ? 1 : 0);
        if (valid) {
            // The blank is sent as typed; the service refuses it as the wrong password.
            QCOMPARE(DemoShop::textOf(bo_.log().last(kChange).body, "current_password"), current);
            QCOMPARE(lastNotice(), QStringLiteral("Wrong password"));
            // A refused change leaves the typed passwords in place for another try; only a
            // successful one empties them, as the next test shows.
            QCOMPARE(c->current.get(), current);
            QCOMPARE(c->next.get(), next);
        }
    }

    void passwordChangeSendsAsTypedAndKeepsThisSession_data()
    {
        QTest::addColumn<bool>("logoutOthers");
        QTest::addColumn<QString>("next");
        QTest::newRow("others signed out") << true << QStringLiteral("new-pass 7");
        // Six Arabic-Indic digits satisfy the length rule and must reach the service unchanged.
        // The payout text in withdrawalRequest is treated differently: there such digits become
        // plain ones.
        QTest::newRow("others kept, Arabic-Indic digits") << false << QStringLiteral("١٢٣٤٥٦");
    }
    void passwordChangeSendsAsTypedAndKeepsThisSession()
    {
        QFETCH(bool, logoutOthers);
        QFETCH(QString, next);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        const QString email = bo_.email(QStringLiteral("admin"));
        const QString old = bo_.password(QStringLiteral("admin"));
        // A second session of the same account, opened in the shop directly, plays the other
        // device. Whether it survives shows what logout_others did.
        const QString other = bo_.shop().signIn(email);
        // Kept so that the test can show later that the change neither replaced this session's
        // token nor ended the session. The dereference relies on the sign-in above having stored
        // one.
        const QString token = *AppStorage::token();
        OwnedController<PasswordChangeController> c;
        c->current.set(old);
        c->next.set(next);
        c->confirm.set(next);
        c->logoutOthers.set(logoutOthers);
        bo_.log().clear();
        // Installed around the change alone, so the lines searched below are those logged while
        // both passwords were in use.
        qInstallMessageHandler(capture);
        QVERIFY(runTask(c->change()).finished);
        // A null pointer brings back Qt's default handler.
        qInstallMessageHandler(nullptr);
        // The body is compared byte for byte, so the order of the fields counts too, and
        // logout_others has to travel as 1 or 0, not as true or false.
        const QByteArray expected = "{\"current_password\":\"" + old.toUtf8() + "\",\"new_password\":\"" + next.toUtf8()
                                    + "\",\"new_password_confirm\":\"" + next.toUtf8()
                                    + "\",\"logout_others\":" + (logoutOthers ? "1" : "0") + "}";
        QCOMPARE(bo_.log().last(kChange).rawBody, expected);
        QCOMPARE(lastNotice(), QStringLiteral("Password changed successfully"));
        QCOMPARE(notices_->shown.last().kind, Notices::Kind::Success);
        QVERIFY(c->current.get().isEmpty() && c->next.get().isEmpty() && c->confirm.get().isEmpty());
        QCOMPARE(c->logoutOthers.get(), logoutOthers);
        QCOMPARE(AppStorage::token(), std::optional<QString>(token));
        QVERIFY(bo_.shop().session(token).has_value());
        // With logoutOthers true the other session must be gone, with false it must still exist;
        // hence the negation.
        QCOMPARE(bo_.shop().session(other).has_value(), !logoutOthers);
        // Neither password may leave a trace, be it in a log line or in the two storage files.
        for (const QString& password : {old, next}) {
            QVERIFY2(!capturedLines.join(u'\n').contains(password), qPrintable(password));
            QVERIFY(!storeFiles().contains(password.toUtf8()));
        }
        // The list outlives the test function, so without this the next row would search this
        // row's lines as well.
        capturedLines.clear();
        // Signing in anew shows that the shop really swapped the passwords and did not merely
        // answer with success.
        QVERIFY(canSignIn(email, next));
        QVERIFY(!canSignIn(email, old));
    }

    // The deletion -------------------------------------------------------------------------

    void deletionScopeFollowsTheRole_data()
    {
        QTest::addColumn<QString>("role");
        // The scope before anything is chosen. The third column is the scope once the single
        // account has been picked.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("afterChoosingTheAccount");
        // Only the admin's row has two different values: the scope starts at the store and can be
        // narrowed to the admin's own account.
        QTest::newRow("admin") << "admin"
                               << "store"
                               << "user";
        QTest::newRow("cashier") << "cashier"
                                 << "user"
                                 << "user";
        QTest::newRow("technician") << "technician"
                                    << "user"
                                    << "user";
    }
    void deletionScopeFollowsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, first);
        QFETCH(QString, afterChoosingTheAccount);
        QVERIFY(f_.signIn(role));
        OwnedController<AccountDeletionController> c;
        QCOMPARE(c->scope(), first);
        c->setScope(AccountDeletionController::kUser);
        QCOMPARE(c->scope(), afterChoosingTheAccount);
        // For the admin this goes back to "store". For staff the store is no choice, so the call
        // must change nothing and the scope stays "user"; in both cases that equals the first
        // value.
        c->setScope(AccountDeletionController::kStore);
        QCOMPARE(c->scope(), first);
    }

    void deletionWaitsForTheBoxAndThePassword()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        OwnedController<AccountDeletionController> c;
        // Without the tick ready() is false and leaves no error on the password, so an untouched
        // form is not marked as wrong.
        QVERIFY(!c->ready());
        QCOMPARE(c->passwordError.get(), Key());
        c->understood.set(true);
        QVERIFY(!c->ready());
        // Once the box is ticked, the same call reports the empty password. The order of the steps
        // is the point here: the tick decides whether the password is looked at.
        QCOMPARE(c->passwordError.get(), key("val.required"));
        // A single space counts as a password, as it does in the password change, and the next
        // ready() clears the error.
        c->password.set(QStringLiteral(" "));
        QVERIFY(c->ready());
        QCOMPARE(c->passwordError.get(), Key());
    }

    void deletionRefusals_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("scope");
        // The refusal code the server is told to give; an empty one leaves the answer to the
        // shop's own rules.
        QTest::addColumn<QString>("canned");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("toast");
        // Each row expects either a toast or an error under the password, never both. Only the
        // wrong password belongs to the field, as that is where it can be corrected.
        QTest::addColumn<Key>("line");
        QTest::newRow("wrong password") << "cashier"
                                        << "user"
                                        << "" << false << "" << key("del.err_wrong_password");
        QTest::newRow("last admin") << "admin"
                                    << "user"
                                    << "" << true
                                    << "You are the only admin: add another admin first, or delete the whole store."
                                    << key("");
        QTest::newRow("already pending") << "cashier"
                                         << "user"
                                         << "" << true << "A deletion is already scheduled for this account."
                                         << key("");
        // The answer has to be fixed here, because the shop itself accepts a store deletion by
        // this admin, as deletionSchedulesAndSignsOutHere shows.
        QTest::newRow("not admin") << "admin"
                                   << "store"
                                   << "not_admin" << true << "Only the store owner can delete the whole store."
                                   << key("");
        QTest::newRow("not found") << "cashier"
                                   << "user"
                                   << "not_found" << true << "Account not found." << key("");
        // A code without a text of its own falls back to the general server error and is not shown
        // raw.
        QTest::newRow("any other code") << "cashier"
                                        << "user"
                                        << "server_error" << true << "Server error, please try later" << key("");
    }
    void deletionRefusals()
    {
        QFETCH(QString, role);
        QFETCH(QString, scope);
        QFETCH(QString, canned);
        QFETCH(bool, rightPassword);
        QFETCH(QString, toast);
        QFETCH(Key, line);
        QVERIFY(f_.signIn(role));
        // The setup hangs on the row's name, so renaming the row means changing this comparison as
        // well.
        if (QTest::currentDataTag() == QLatin1String("already pending")) {
            for (Json& u : bo_.shop().data()["users"])
                if (u.value("role", std::string()) == "cashier")
                    u["deletion_pending"] = "2030-01-01";
        }
        // The code travels in "message" with status 422, and the controller has to turn it into
        // the sentence expected by the row.
        if (!canned.isEmpty())
            bo_.server().answerJson(kDelete, 422, Json{{"success", false}, {"message", canned.toStdString()}});
        OwnedController<AccountDeletionController> c;
        c->setScope(scope);
        c->understood.set(true);
        // With the right password sent, the refusal in the row can only come from the rule being
        // tested.
        c->password.set(rightPassword ? bo_.password(role) : QStringLiteral("not it"));
        QVERIFY(c->ready());
        QVERIFY(runTask(c->submit()).finished);
        QCOMPARE(bo_.log().count(kDelete), 1);
        QCOMPARE(c->passwordError.get(), line);
        QCOMPARE(lastNotice(), toast);
        // A refusal must cost the user nothing: no sign-out, the token still stored, the
        // controller no longer busy and the box still ticked, so that submit() can be tried again.
        QCOMPARE(f_.signOuts(), 0);
        QVERIFY(AppStorage::token().has_value());
        QVERIFY(!c->busy.get());
        QVERIFY(c->understood.get());
    }

    void deletionSchedulesAndSignsOutHere_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("scope");
        QTest::newRow("the store, by its admin") << "admin"
                                                 << "store";
        QTest::newRow("a cashier's own account") << "cashier"
                                                 << "user";
    }
    void deletionSchedulesAndSignsOutHere()
    {
        QFETCH(QString, role);
        QFETCH(QString, scope);
        // The password gets a space on both sides to show that it is sent as typed, while the
        // reason below, " moving ", has to arrive as "moving". The shop must know the new password
        // before the sign-in.
        setPassword(role, QStringLiteral(" pw "));
        QVERIFY(f_.signIn(role));
        const QString token = *AppStorage::token();
        OwnedController<AccountDeletionController> c;
        // setScope() is not called in this test: each row's scope is the one the role starts with.
        QCOMPARE(c->scope(), scope);
        c->password.set(QStringLiteral(" pw "));
        c->reason.set(QStringLiteral(" moving "));
        c->understood.set(true);
        bo_.log().clear();
        QVERIFY(c->ready());
        QVERIFY(runTask(c->submit()).finished);
        QCOMPARE(bo_.log().last(kDelete).rawBody,
                 "{\"password\":\" pw \",\"scope\":\"" + scope.toUtf8() + "\",\"reason\":\"moving\"}");
        // The shop schedules the erasing 30 days after today, so the expected text is computed at
        // run time and then formatted by the same function that shows dates elsewhere.
        const QString purge = QDate::currentDate().addDays(30).toString(Qt::ISODate);
        QCOMPARE(lastNotice(),
                 QStringLiteral("Deletion scheduled. Your data will be erased on %1.").arg(Fmt::date(purge)));
        QCOMPARE(f_.signOuts(), 1);
        // The sign-out after a deletion is local: the fixture counts one, yet no logout request
        // goes out.
        QCOMPARE(bo_.log().count(QStringLiteral("auth_logout")), 0);
        QVERIFY(!AppStorage::token().has_value());
        QVERIFY(!AppStorage::profile().has_value());
        // Looks at the raw bytes too, since an empty answer from AppStorage alone would not show
        // that the token has left the files.
        QVERIFY(!storeFiles().contains(token.toUtf8()));
        // The account is closed at once and not on the erasing date: the right password is refused
        // although 30 days remain.
        QVERIFY(!canSignIn(bo_.email(role), QStringLiteral(" pw ")));
        // The whole store takes every account of it along.
        QCOMPARE(canSignIn(bo_.email(QStringLiteral("technician")), bo_.password(QStringLiteral("technician"))),
                 scope == QLatin1String("user"));
    }

    void deletionDateAsTheServiceGivesIt_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a date") << Json{{"success", true}, {"purge_at", "2027-01-26"}}
                                << "Deletion scheduled. Your data will be erased on Jan 26, 2027.";
        // With no purge_at in the answer the sentence shows a dash in place of the date, and the
        // local sign-out still has to follow.
        QTest::newRow("none") << Json{{"success", true}} << "Deletion scheduled. Your data will be erased on —.";
    }
    void deletionDateAsTheServiceGivesIt()
    {
        QFETCH(Json, answer);
        QFETCH(QString, toast);
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        bo_.server().answerJson(kDelete, 200, answer);
        OwnedController<AccountDeletionController> c;
        // Any text will do as the password, because the answer is fixed and does not depend on it.
        c->password.set(QStringLiteral("x"));
        c->understood.set(true);
        QVERIFY(runTask(c->submit()).finished);
        QCOMPARE(lastNotice(), toast);
        QCOMPARE(f_.signOuts(), 1);
    }
    // The referral page ------------------------------------------------------------------------

    void withdrawalNeedsABalanceThatReachesTheMinimum_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<bool>("allowed");
        // Reaching the minimum is enough: 50.00 against 50.00 is allowed, while 49.99 in the next
        // row is not.
        QTest::newRow("at the minimum") << 50.0 << 50.0 << true;
        QTest::newRow("a cent below") << 49.99 << 50.0 << false;
        QTest::newRow("no minimum") << 10.0 << 0.0 << true;
        // 0 does reach a minimum of 0, so comparing the two numbers is not sufficient: the balance
        // also has to be above zero.
        QTest::newRow("nothing") << 0.0 << 0.0 << false;
    }
    void withdrawalNeedsABalanceThatReachesTheMinimum()
    {
        QFETCH(double, available);
        QFETCH(double, minimum);
        QFETCH(bool, allowed);
        QCOMPARE(ReferralData::canWithdraw(available, minimum), allowed);
    }

    void referralReadsTheAnswer()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        Json& seed = bo_.shop().data()["referral"];
        // This entry gives its amount as text and leaves out status and currency. It has to be
        // read as 12.5, "pending" and no currency. It is added before the controller exists,
        // because the controller loads the figures by itself once it is made.
        seed["withdrawals"].push_back({{"amount", "12.5"}, {"requested_at", "2026-12-01 10:00:00"}});
        OwnedController<ReferralController> c;
        QVERIFY(bo_.settle());
        // Guards the dereference on the next line: without a loaded answer there is nothing to
        // read.
        QVERIFY(c->data.get());
        const ReferralData& d = *c->data.get();
        QCOMPARE(d.code, QStringLiteral("KESTREL-7Q4M"));
        QCOMPARE(d.link, QStringLiteral("https://tolvaren.demo.tolvaren.test/r/KESTREL-7Q4M"));
        QCOMPARE(d.available, 120.0);
        QCOMPARE(d.minimum, 50.0);
        QCOMPARE(d.currency, std::optional<QString>(QStringLiteral("USD")));
        QCOMPARE(d.referred.size(), 2);
        QVERIFY(d.referred[0].confirmed);
        QVERIFY(!d.referred[1].confirmed);
        // A commission given as text is still an amount.
        QCOMPARE(d.referred[1].commission, 60.0);
        QCOMPARE(d.withdrawals.size(), 2);
        QCOMPARE(d.withdrawals[1].status, QStringLiteral("pending"));
        QCOMPARE(d.withdrawals[1].amount, 12.5);
        QCOMPARE(d.withdrawals[1].currency, std::nullopt);
        QCOMPARE(c->shareText(), QStringLiteral("Try Tolvaren to easily manage your repair shop:\n") + d.link);
    }

    void withdrawalRequest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("available");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("reloads");
        // Two spaces are no payout details: nothing is sent, nothing is shown and nothing is
        // reloaded.
        QTest::newRow("blank") << "  " << 120.0 << QByteArray() << "" << false;
        // Three things happen to the text: the outer spaces go, the Arabic-Indic digits become 33,
        // and the space inside stays. So " TR٣٣ 01 " is sent as "TR33 01".
        QTest::newRow("digits made plain")
            << " TR٣٣ 01 " << 120.0 << QByteArray("{\"payout_info\":\"TR33 01\"}") << "Request sent" << true;
        // The balance of 10 is below the seeded minimum of 50, yet withdraw() still sends the
        // request. The refusal comes from the service, and the figures are not loaded again.
        QTest::newRow("refused") << "TR33 01" << 10.0 << QByteArray("{\"payout_info\":\"TR33 01\"}")
                                 << "Your balance is below the minimum withdrawal" << false;
    }
    void withdrawalRequest()
    {
        QFETCH(QString, typed);
        QFETCH(double, available);
        QFETCH(QByteArray, sent);
        QFETCH(QString, toast);
        QFETCH(bool, reloads);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Has to be set before the controller is made, since its first load takes the balance from
        // here.
        bo_.shop().data()["referral"]["available"] = available;
        OwnedController<ReferralController> c;
        QVERIFY(bo_.settle());
        QVERIFY(c->data.get());
        bo_.log().clear();
        QVERIFY(runTask(c->withdraw(typed)).finished);
        QVERIFY(bo_.settle());
        // Holds each call to "referral" whatever its method, so the loop picks out the POST
        // requests, and what remains are the reloads.
        const QList<HttpRequest> posts = bo_.log().of(QStringLiteral("referral"));
        qsizetype postCount = 0;
        for (const HttpRequest& r : posts)
            if (r.method == "POST") {
                ++postCount;
                QCOMPARE(r.rawBody, sent);
            }
        QCOMPARE(postCount, sent.isEmpty() ? 0 : 1);
        QCOMPARE(lastNotice(), toast);
        // After an accepted request one call besides the POST is expected, the reload; otherwise
        // the POST is the only call, or there is none at all.
        QCOMPARE(posts.size() - postCount, reloads ? 1 : 0);
        // The controller's balance drops from 120 to 0, which shows that the figures were really
        // taken from the reload.
        if (reloads)
            QCOMPARE(c->data.get()->available, 0.0);
    }
    // The branch group ---------------------------------------------------------------------------

    void branchLink_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<int>("branchesAfter");
        // The spaces are removed before sending, but the letters stay small. It is the service
        // that matches "ab12-cd34" with AB12-CD34, and the group grows from 2 to 3.
        QTest::newRow("trimmed, any case")
            << "  ab12-cd34 " << QByteArray("{\"action\":\"link\",\"code\":\"ab12-cd34\"}") << "Branch linked"
            << "" << 3;
        // A refused code stays in the field for correction, and the group keeps its 2 branches.
        QTest::newRow("unknown code") << "ZZZZ-0000" << QByteArray("{\"action\":\"link\",\"code\":\"ZZZZ-0000\"}")
                                      << "Not found"
                                      << "ZZZZ-0000" << 2;
        // Nothing is sent or said, and even the spaces stay as typed: the field is emptied only
        // after a successful link.
        QTest::newRow("blank") << "   " << QByteArray() << ""
                               << "   " << 2;
    }
    void branchLink()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        QFETCH(QString, toast);
        QFETCH(QString, fieldAfter);
        QFETCH(int, branchesAfter);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        // Gives an account outside the group a known code. It is a different one from the group's
        // own KDKY-4821, which is compared below.
        bo_.shop().data()["branch_accounts"][0]["code"] = "AB12-CD34";
        OwnedController<BranchesController> c;
        QVERIFY(bo_.settle());
        QVERIFY(c->group.get());
        QCOMPARE(c->group.get()->code, QStringLiteral("KDKY-4821"));
        c->linkCode.set(typed);
        bo_.log().clear();
        QVERIFY(runTask(c->link()).finished);
        QVERIFY(bo_.settle());
        const QList<HttpRequest> posts = bo_.log().of(QStringLiteral("branches"));
        QCOMPARE(posts.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(posts.first().rawBody, sent);
        QCOMPARE(lastNotice(), toast);
        QCOMPARE(c->linkCode.get(), fieldAfter);
        QCOMPARE(c->group.get()->branches.size(), branchesAfter);
        // The session's own branch list follows a change.
        QCOMPARE(bo_.log().count(QStringLiteral("auth_me")), toast == QLatin1String("Branch linked") ? 1 : 0);
        // The list kept by the session must have grown as well, not just the controller's group.
        if (branchesAfter == 3)
            QCOMPARE(f_.session()->branches().size(), 3);
    }

    void branchChangesOneAtATime()
    {
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        OwnedController<BranchesController> c;
        QVERIFY(bo_.settle());
        const QString before = c->group.get()->code;
        // Set only after the first load has settled; otherwise that load would be held and there
        // would be no group to read. From here on a call to "branches" waits at the server until
        // releaseHeld().
        bo_.server().holdForLater(QStringLiteral("branches"));
        bo_.log().clear();
        // Started without waiting, because regen() cannot finish while its request is held;
        // runTask would sit here until it gave up.
        detached(c->regen());
        QTRY_COMPARE(bo_.server().heldCount(), 1);
        QVERIFY(c->busy.get());
        c->linkCode.set(QStringLiteral("ATSH-5512"));
        // While the controller is busy, both calls have to end at once without sending anything:
        // one request stays held here, and the log shows just one at the end.
        QVERIFY(runTask(c->link()).finished);
        QVERIFY(runTask(c->unlink(1002)).finished);
        QTRY_COMPARE(bo_.server().heldCount(), 1);
        bo_.server().releaseHeld();
        QTRY_VERIFY(!c->busy.get());
        QVERIFY(bo_.settle());
        QCOMPARE(bo_.log().count(QStringLiteral("branches")), 1);
        // The held answer is still applied after its release: a new code of nine characters, the
        // length of KDKY-4821.
        QVERIFY(c->group.get()->code != before);
        QCOMPARE(c->group.get()->code.size(), 9);
        // The ignored link() must not empty the field, or the user would lose a code that was
        // never sent.
        QCOMPARE(c->linkCode.get(), QStringLiteral("ATSH-5512"));
    }

    void branchUnlink_data()
    {
        QTest::addColumn<int>("sCode");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("left");
        // Two branches are in the group at first. Unlinking the other one leaves this store alone
        // in it, hence 1.
        QTest::newRow("another store") << 1002 << "branches.sure_unlink" << 1;
        // Unlinking the store one is signed in to means leaving, so the question differs and the
        // list ends up empty.
        QTest::newRow("this store") << 1001 << "branches.sure_leave" << 0;
    }
    void branchUnlink()
    {
        QFETCH(int, sCode);
        QFETCH(QString, question);
        QFETCH(int, left);
        QVERIFY(f_.signIn(QStringLiteral("admin")));
        OwnedController<BranchesController> c;
        QVERIFY(bo_.settle());
        const QList<Branch> branches = c->group.get()->branches;
        const auto branch =
            std::find_if(branches.begin(), branches.end(), [&](const Branch& b) { return b.code == sCode; });
        QVERIFY(branch != branches.end());
        QCOMPARE(BranchesController::unlinkQuestion(*branch), question);
        bo_.log().clear();
        QVERIFY(runTask(c->unlink(sCode)).finished);
        // The store code goes out as a bare number, without quotes.
        QCOMPARE(bo_.log().last(QStringLiteral("branches")).rawBody,
                 "{\"action\":\"unlink\",\"s_code\":" + QByteArray::number(sCode) + "}");
        QCOMPARE(lastNotice(), QStringLiteral("Unlinked"));
        QCOMPARE(c->group.get()->branches.size(), left);
    }

    void branchChangesAreTheAdminsAlone_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("link") << "link";
        QTest::newRow("regen") << "regen";
        QTest::newRow("unlink") << "unlink";
    }
    void branchChangesAreTheAdminsAlone()
    {
        QFETCH(QString, action);
        QVERIFY(f_.signIn(QStringLiteral("cashier")));
        OwnedController<BranchesController> c;
        QVERIFY(bo_.settle());
        // A copy of the whole group, so that the comparison below does not read the same object
        // twice.
        const BranchGroup before = *c->group.get();
        c->linkCode.set(QStringLiteral("ATSH-5512"));
        if (action == QLatin1String("link"))
            QVERIFY(runTask(c->link()).finished);
        else if (action == QLatin1String("regen"))
            QVERIFY(runTask(c->regen()).finished);
        else
            QVERIFY(runTask(c->unlink(1002)).finished);
        // A cashier may load the group but change nothing in it. The test looks at the outcome
        // alone: the notice, the same code and number of branches, and a controller that is no
        // longer busy.
        QCOMPARE(lastNotice(), QStringLiteral("You do not have permission for this"));
        QCOMPARE(c->group.get()->code, before.code);
        QCOMPARE(c->group.get()->branches.size(), before.branches.size());
        QVERIFY(!c->busy.get());
    }
};

// Creates an application object without a GUI, so no widget can be made in this program. The
// include that follows is needed because a class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TstAccountLogic)
#include "tst_account_logic.moc"
