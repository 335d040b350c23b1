// The session against the demo shop: saving auth answers, the profile's tests, and the account
// switches with their restart and the delayed clearing of account-scoped controllers.
#include "core/api/api_cache.h"
#include "core/api/api_client.h"
#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/storage/kv_container.h"
#include "core/utils/json_read.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/task_runner.h"
#include "tests/support/temp_store.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

namespace {

// Stands for any account-scoped controller.
class ScopedProbe : public Controller {
public:
    bool closed = false;

protected:
    void onClose() override { closed = true; }
};

} // namespace

// Every test talks to the demo shop in bo_ through the real ApiClient, then compares the places a
// session leaves its mark: the tokens and profile in AppStorage, the live profile in session_, and
// the hook counters. The shop's request log shows which token and body a call carried. init()
// rebuilds all of this before each test and before each data row, so no test may rely on what
// another one left behind.
class TstSessionService : public QObject {
    Q_OBJECT

private:
    BackofficeFixture bo_;
    std::unique_ptr<TempStore> store_;
    // Not owned here: the locator holds the service, so this pointer is stale after
    // Locator::reset() until a new one is put.
    SessionService* session_ = nullptr;
    // Counts calls of the restart hook; signOuts_ does the same for the signed-out hook. A switch
    // of account must raise the first, a sign-out only the second.
    int restarts_ = 0;
    int signOuts_ = 0;

    // Takes the first user in the shop's data with this role. No match gives 0, and so does a user
    // without an id.
    int userId(const QString& role)
    {
        for (const Json& u : bo_.shop().data()["users"])
            if (DemoShop::textOf(u, "role") == role)
                return u.value("id", 0);
        return 0;
    }

    // Does what a login screen would do: posts auth_login by hand and passes the answer to save().
    // A failed QVERIFY returns from this helper only, so the calling test still runs on.
    void signIn(const QString& role = QStringLiteral("admin"))
    {
        const auto out = runTask(
            ApiClient::I().post(QStringLiteral("auth_login"), Json{{"email", bo_.email(role).toStdString()},
                                                                   {"password", bo_.password(role).toStdString()}}));
        QVERIFY(out.value);
        session_->save(*out.value);
    }

    // Leaves the session acting for a staff member, with the admin's token parked as the owner
    // token. Entering staff already fires the restart hook once, so the counter goes back to 0 and
    // the test counts only its own switches.
    void actAs(const QString& role)
    {
        signIn();
        QVERIFY(runTask(session_->enterStaff(userId(role))).value);
        QVERIFY(session_->isActing());
        restarts_ = 0;
    }

    // A scoped controller made now must be deleted 600 ms after the switch, not before.
    void expectScopedClearedLater(const QPointer<ScopedProbe>& probe, const QElapsedTimer& since)
    {
        // Waits until 400 ms after the start, not for 400 ms more: if the test has already used
        // 150 ms, this waits 250. The max keeps the wait from going negative when more than 400 ms
        // are gone.
        QTest::qWait(std::max<qint64>(0, 400 - since.elapsed()));
        // QPointer turns null when its object is deleted, so the pointer itself tells whether the
        // controller is still alive.
        QVERIFY2(probe, "deleted before 600 ms");
        QTRY_VERIFY_WITH_TIMEOUT(!probe, 1500);
        // The clock was started before the switch, so it can only read more than the delay the
        // service waited. The 20 ms are slack: with a delay of 600, a reading of 580 still passes.
        QVERIFY(since.elapsed() >= SessionService::kScopedClearDelayMs - 20);
    }

    // An absent token and an empty one look the same through this helper. Tests that must prove a
    // token is gone compare the AppStorage value with std::nullopt instead.
    QString token() const { return AppStorage::token().value_or(QString()); }
    QString ownerToken() const { return AppStorage::ownerToken().value_or(QString()); }

private Q_SLOTS:
    void init()
    {
        // The store must stand before the session is put, because the service loads its stored
        // profile at that point.
        store_ = std::make_unique<TempStore>();
        bo_.reset();
        ApiClient::I().setApiBase(bo_.baseUrl().toString());
        ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
        // The last argument makes the entry permanent: bulk removal and a plain remove leave it
        // alone, while Locator::reset() in cleanup() still takes it.
        session_ = Locator::put(std::make_unique<SessionService>(), {}, true);
        restarts_ = signOuts_ = 0;
        // The hooks belong to this one service object, so they are set again for every new
        // session.
        session_->setRestartHook([this] { ++restarts_; });
        session_->setSignedOutHook([this] { ++signOuts_; });
    }

    void cleanup()
    {
        // Scoped controllers are cleared first and the store goes last, so storage still exists
        // while the controllers and the session are being closed.
        Scoped::clear();
        Locator::reset();
        store_.reset();
    }

    void initLoadsTheStoredProfileAndHooksTheClient()
    {
        signIn();
        const Json stored = session_->profile.get();
        // Drops the service but not the storage, so the profile compared below can only have come
        // from disk. The new service has no restart or signed-out hook, which this test doesn't
        // need.
        Locator::reset();
        session_ = Locator::put(std::make_unique<SessionService>(), {}, true);
        QVERIFY(session_->profile.get() == stored);
        // Putting the service must also install the client's 401 handler; without it a revoked
        // token would never end the session.
        QVERIFY(ApiClient::I().onUnauthorized);
    }

    void saveKeepsTheTokenWhenNoneComes()
    {
        signIn();
        const QString t = token();
        QVERIFY(!t.isEmpty());
        // The token is kept in AppStorage, apart from the profile, and the success flag belongs to
        // the answer only. save() has to strip both.
        QVERIFY(!session_->profile.get().contains("token"));
        QVERIFY(!session_->profile.get().contains("success"));

        // refreshMe() replaces the profile with a new answer. The token from the login must
        // outlive that, otherwise each refresh would sign the user out.
        QVERIFY(runTask(session_->refreshMe()).value);
        QCOMPARE(token(), t);
        QCOMPARE(session_->role(), QStringLiteral("admin"));
        QVERIFY(AppStorage::profile()->contains("user"));
        QVERIFY(!AppStorage::profile()->contains("token"));
    }

    void refreshFailureReachesTheCaller()
    {
        signIn();
        // The message of the failed answer comes back as the exception's code, and the profile in
        // memory stays as it was, so the role is still readable.
        bo_.server().answerJson(QStringLiteral("auth_me"), 500, Json{{"message", "boom"}});
        QCOMPARE(runTask(session_->refreshMe()).errorAs<ApiException>()->code(), QStringLiteral("boom"));
        QCOMPARE(session_->role(), QStringLiteral("admin"));
    }

    void profileTests_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        // Shared by the can and canOr rows. Only a JSON true grants a right: the number 1 and the
        // text "true" are both refused.
        const QString perms = R"({"permissions":{"sales":true,"debts":1,"users":"true","repairs_edit":false}})";
        QTest::newRow("can: true") << perms << "can:sales"
                                   << "true";
        QTest::newRow("can: 1") << perms << "can:debts"
                                << "false";
        QTest::newRow("can: \"true\"") << perms << "can:users"
                                       << "false";
        QTest::newRow("can: absent") << perms << "can:trading"
                                     << "false";
        // The test passes true as the fallback. A missing key gives that fallback, while a stored
        // false overrides it in the next row.
        QTest::newRow("canOr: absent") << perms << "canOr:repairs_add"
                                       << "true";
        QTest::newRow("canOr: false") << perms << "canOr:repairs_edit"
                                      << "false";
        QTest::newRow("canOr: no permissions") << "{}"
                                               << "canOr:repairs_edit"
                                               << "true";
        QTest::newRow("showField: no map") << "{}"
                                           << "showField:photo"
                                           << "true";
        QTest::newRow("showField: other key") << R"({"field_show":{"imei":false}})"
                                              << "showField:photo"
                                              << "true";
        // The rule is the reverse of can: a field is shown unless its entry is exactly false. The
        // number 0 is no boolean, so the photo stays visible.
        QTest::newRow("showField: 0") << R"({"field_show":{"photo":0}})"
                                      << "showField:photo"
                                      << "true";
        QTest::newRow("showField: false") << R"({"field_show":{"photo":false}})"
                                          << "showField:photo"
                                          << "false";
        QTest::newRow("warrantyDays 30") << R"({"warranty":{"days":30}})"
                                         << "warrantyDays"
                                         << "30";
        // Whole numbers count as numbers or as digits in text. 30.5 is not rounded to 30 but gives
        // 0, like text that is no number.
        QTest::newRow("warrantyDays \"30\"") << R"({"warranty":{"days":"30"}})"
                                             << "warrantyDays"
                                             << "30";
        QTest::newRow("warrantyDays 30.5") << R"({"warranty":{"days":30.5}})"
                                           << "warrantyDays"
                                           << "0";
        QTest::newRow("warrantyDays text") << R"({"warranty":{"days":"a month"}})"
                                           << "warrantyDays"
                                           << "0";
        QTest::newRow("warrantyDays absent") << "{}"
                                             << "warrantyDays"
                                             << "0";
        // As with permissions, the flag has to be a real true; 1 leaves the warranty off.
        QTest::newRow("warrantyOn 1") << R"({"warranty":{"on":1}})"
                                      << "warrantyOn"
                                      << "false";
        QTest::newRow("warrantyOn true") << R"({"warranty":{"on":true,"approval":true}})"
                                         << "warrantyOn"
                                         << "true";
        QTest::newRow("WhatsApp: empty support") << R"({"support":{}})"
                                                 << "whatsapp"
                                                 << "BUILTIN_WA";
        // An empty support object falls back to the built-in number, but one that gives only an
        // email yields no WhatsApp at all. The email has no such rule: the row with only a
        // WhatsApp number still gets the built-in address.
        QTest::newRow("WhatsApp: email only") << R"({"support":{"email":"a@b.c"}})"
                                              << "whatsapp"
                                              << "";
        QTest::newRow("WhatsApp: given") << R"({"support":{"whatsapp":905551112233}})"
                                         << "whatsapp"
                                         << "905551112233";
        QTest::newRow("support email absent") << R"({"support":{"whatsapp":"1"}})"
                                              << "email"
                                              << "BUILTIN_EMAIL";
        QTest::newRow("role") << R"({"user":{"role":"technician"}})"
                              << "role"
                              << "technician";
        // A user of the wrong JSON type gives an empty role, not an exception.
        QTest::newRow("role of a list user") << R"({"user":["admin"]})"
                                             << "role"
                                             << "";
        QTest::newRow("currency") << R"({"store":{"currency":"TRY","logo_url":null}})"
                                  << "currency"
                                  << "TRY";
        QTest::newRow("logo absent") << R"({"store":{"logo_url":null}})"
                                     << "logo"
                                     << "<none>";
        // The 2 in the middle is no object and is dropped, so three items give two branches.
        QTest::newRow("branches skip non-objects") << R"({"branches":[{"s_code":1},2,{"s_code":3}]})"
                                                   << "branches"
                                                   << "2";
        QTest::newRow("branches not a list") << R"({"branches":{"s_code":1}})"
                                             << "branches"
                                             << "0";
        QTest::newRow("page from the links") << R"({"app_mode":{"links":{"terms":"https://x.test/t"}}})"
                                             << "page:terms"
                                             << "https://x.test/t";
        // Without a link in the profile the address is built from the API base, the page's path
        // and the current language, which the test sets to de.
        QTest::newRow("deletion page") << "{}"
                                       << "page:deletion"
                                       << "SITE/delete-account?setlang=de";
        // A link that is not text counts as missing, so 5 leads to the built address.
        QTest::newRow("link that is not text") << R"({"app_mode":{"links":{"about":5}}})"
                                               << "page:about"
                                               << "SITE/about?setlang=de";
    }

    void profileTests()
    {
        QFETCH(QString, profile);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        // No sign-in comes first: save() takes any profile, and these rows need no token.
        session_->save(Json::parse(profile.toStdString()));
        Translation::instance().setLanguage(QStringLiteral("de"));
        // "can:sales" splits into the name can and the argument sales. "warrantyDays" has no
        // colon, so its argument is empty.
        const QString arg = question.section(QLatin1Char(':'), 1);
        const QString q = question.section(QLatin1Char(':'), 0, 0);
        const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
        QString got;
        // A new kind of question needs its own branch here, otherwise got stays empty.
        if (q == QLatin1String("can"))
            got = b(session_->can(arg));
        else if (q == QLatin1String("canOr"))
            got = b(session_->canOr(arg, true));
        else if (q == QLatin1String("showField"))
            got = b(session_->showField(arg));
        else if (q == QLatin1String("warrantyDays"))
            got = QString::number(session_->warrantyDays());
        else if (q == QLatin1String("warrantyOn"))
            got = b(session_->warrantyOn());
        else if (q == QLatin1String("whatsapp"))
            got = session_->supportWhatsApp();
        else if (q == QLatin1String("email"))
            got = session_->supportEmail();
        else if (q == QLatin1String("role"))
            got = session_->role();
        else if (q == QLatin1String("currency"))
            got = session_->currency();
        else if (q == QLatin1String("logo"))
            got = session_->logoUrl().value_or(QStringLiteral("<none>"));
        else if (q == QLatin1String("branches"))
            got = QString::number(session_->branches().size());
        else if (q == QLatin1String("page"))
            got = session_->pageUrl(arg);
        // The language is shared by the whole process. It is put back before the compare, because
        // a failing QCOMPARE returns at once and would leave de set for the tests that follow.
        Translation::instance().setLanguage(QStringLiteral("en"));
        answer.replace(QStringLiteral("SITE"), bo_.baseUrl().toString())
            .replace(QStringLiteral("BUILTIN_WA"), SessionService::builtInSupportWhatsApp())
            .replace(QStringLiteral("BUILTIN_EMAIL"), SessionService::builtInSupportEmail());
        QCOMPARE(got, answer);
    }

    void enterStaffParksTheOwnerToken()
    {
        signIn();
        const QString owner = token();
        AppStorage::setToken(owner);
        // Written under the owner, so its absence after the switch shows that cached answers don't
        // pass from one account to the next.
        ApiCache::write(QStringLiteral("owner-entry"), Json{{"x", 1}});
        // Made before the switch, so it belongs to the account being left and has to go with it.
        QPointer<ScopedProbe> probe = Scoped::put<ScopedProbe>([] { return std::make_unique<ScopedProbe>(); });

        QElapsedTimer since;
        since.start();
        QVERIFY(runTask(session_->enterStaff(userId(QStringLiteral("technician")))).value);
        QCOMPARE(ownerToken(), owner);
        QVERIFY(!token().isEmpty() && token() != owner);
        QVERIFY(session_->isActing());
        QCOMPARE(session_->role(), QStringLiteral("technician"));
        QVERIFY(!session_->canEditParts());
        QCOMPARE(restarts_, 1);
        QVERIFY(!ApiCache::read(QStringLiteral("owner-entry")));
        // The request must go out with the owner's token, which means the tokens are swapped only
        // after the answer is in.
        QCOMPARE(bo_.log().last(QStringLiteral("staff_login_as")).token(), owner);
        QCOMPARE(JsonRead::str(bo_.log().last(QStringLiteral("staff_login_as")).body, "user_id"),
                 QString::number(userId(QStringLiteral("technician"))));
        expectScopedClearedLater(probe, since);
    }

    void enterStaffWithoutANewTokenKeepsTheOwner()
    {
        signIn();
        const QString owner = token();
        // The answer reports success and names a user and an owner, but brings no token. Had any
        // of it been saved, role() would no longer be admin.
        bo_.server().answerJson(QStringLiteral("staff_login_as"), 200,
                                Json{{"success", true}, {"user", {{"id", 2}}}, {"acting_owner", {{"id", 1}}}});
        const auto out = runTask(session_->enterStaff(userId(QStringLiteral("technician"))));
        QCOMPARE(out.errorAs<ApiException>()->code(), QStringLiteral("invalid_response"));
        QCOMPARE(token(), owner);
        // The owner's token must not stay parked after a failed switch; it is still the active
        // one.
        QVERIFY(AppStorage::ownerToken() == std::nullopt);
        QVERIFY(!session_->isActing());
        QCOMPARE(session_->role(), QStringLiteral("admin"));
        QVERIFY(session_->canEditParts());
        QCOMPARE(restarts_, 0);
    }

    void enterStaffRefusedChangesNothing()
    {
        signIn(QStringLiteral("cashier")); // not the owner: the shop refuses
        const QString mine = token();
        // The refusal reaches the caller as an ApiException, and neither token nor restart counter
        // moves.
        const auto out = runTask(session_->enterStaff(userId(QStringLiteral("technician"))));
        QVERIFY(out.errorAs<ApiException>());
        QCOMPARE(token(), mine);
        QVERIFY(AppStorage::ownerToken() == std::nullopt);
        QCOMPARE(restarts_, 0);
    }

    void enterStaffWhileActingDoesNothing()
    {
        actAs(QStringLiteral("technician"));
        // actAs() has already sent one staff_login_as, so the count is compared with this value
        // and not with 0. The second call succeeds without sending anything, and the parked owner
        // token can't be overwritten by a staff token.
        const qsizetype before = bo_.log().count(QStringLiteral("staff_login_as"));
        QVERIFY(runTask(session_->enterStaff(userId(QStringLiteral("cashier")))).value);
        QCOMPARE(bo_.log().count(QStringLiteral("staff_login_as")), before);
        QCOMPARE(restarts_, 0);
    }

    void backToOwnerRestoresTheOwner()
    {
        actAs(QStringLiteral("technician"));
        const QString owner = ownerToken();
        const QString staff = token();
        QVERIFY(runTask(session_->backToOwner()).value);
        // The way back is requested with the staff token; the parked owner token becomes active
        // afterwards.
        QCOMPARE(bo_.log().last(QStringLiteral("staff_login_back")).token(), staff);
        QCOMPARE(token(), owner);
        QVERIFY(AppStorage::ownerToken() == std::nullopt);
        // The acting mark has to leave the profile too, not just the parked token.
        QVERIFY(!session_->profile.get().contains("acting_owner"));
        QVERIFY(!session_->isActing());
        QCOMPARE(restarts_, 1);
        QCOMPARE(signOuts_, 0);
    }

    void unauthorizedWhileActingReturnsToTheOwner()
    {
        actAs(QStringLiteral("technician"));
        const QString owner = ownerToken();
        bo_.shop().revoke(token()); // the staff session ends on the service: every call gives 401
        QPointer<ScopedProbe> probe = Scoped::put<ScopedProbe>([] { return std::make_unique<ScopedProbe>(); });

        QElapsedTimer since;
        since.start();
        // The caller gets its 401 while the return to the owner may still be running, which is why
        // the token below is polled and not compared at once.
        const auto out = runTask(ApiClient::I().get(QStringLiteral("customers_list")));
        QCOMPARE(out.errorAs<ApiException>()->status(), std::optional<int>(401));
        // staff_login_back also answers 401; that must not sign the owner out.
        QTRY_COMPARE_WITH_TIMEOUT(token(), owner, 2000);
        // Exactly one call: the 401 that staff_login_back itself gets must not start a second
        // return.
        QCOMPARE(bo_.log().count(QStringLiteral("staff_login_back")), 1);
        QVERIFY(AppStorage::ownerToken() == std::nullopt);
        QCOMPARE(restarts_, 1);
        QCOMPARE(signOuts_, 0);
        expectScopedClearedLater(probe, since);
        QVERIFY(runTask(ApiClient::I().get(QStringLiteral("customers_list"))).value); // the owner works on
    }

    void unauthorizedSignsOut()
    {
        signIn();
        bo_.shop().revoke(token());
        ApiCache::write(QStringLiteral("entry"), Json{{"x", 1}});
        QPointer<ScopedProbe> probe = Scoped::put<ScopedProbe>([] { return std::make_unique<ScopedProbe>(); });
        QElapsedTimer since;
        since.start();
        runTask(ApiClient::I().get(QStringLiteral("customers_list")));
        // Checked without waiting: when no owner is parked, the sign-out is complete by the time
        // the failed request returns.
        QVERIFY(AppStorage::token() == std::nullopt);
        QVERIFY(AppStorage::profile() == std::nullopt);
        QVERIFY(session_->profile.get().empty());
        QVERIFY(!ApiCache::read(QStringLiteral("entry")));
        QCOMPARE(signOuts_, 1);
        // Signing out goes through its own hook and must not also restart the app.
        QCOMPARE(restarts_, 0);
        expectScopedClearedLater(probe, since);
    }

    void unauthorizedWhenSignedOutDoesNothing()
    {
        // With nobody signed in there is no session to end, so the hook must stay silent however
        // often such calls fail.
        runTask(ApiClient::I().get(QStringLiteral("customers_list")));
        QCOMPARE(signOuts_, 0);
    }

    void switchBranchEndsActing()
    {
        actAs(QStringLiteral("technician"));
        const QString staff = token();
        QPointer<ScopedProbe> probe = Scoped::put<ScopedProbe>([] { return std::make_unique<ScopedProbe>(); });
        QElapsedTimer since;
        since.start();
        QVERIFY(runTask(session_->switchBranch(1002)).value);
        // The branch answer brings a token of its own. The parked owner token is dropped rather
        // than restored, so there is no way back to an earlier account.
        QVERIFY(AppStorage::ownerToken() == std::nullopt);
        QVERIFY(!session_->isActing());
        QVERIFY(!token().isEmpty() && token() != staff);
        const Json sent = bo_.log().last(QStringLiteral("branches")).body;
        QCOMPARE(JsonRead::str(sent, "action"), QStringLiteral("switch"));
        // The branch goes in as the number 1002 and is read back from the body as text.
        QCOMPARE(JsonRead::str(sent, "s_code"), QStringLiteral("1002"));
        QCOMPARE(restarts_, 1);
        expectScopedClearedLater(probe, since);
    }

    void switchBranchRefusedChangesNothing()
    {
        actAs(QStringLiteral("technician"));
        const QString owner = ownerToken();
        // A refused switch must leave the parked token in place, otherwise the acting user could
        // no longer return to the owner.
        QVERIFY(runTask(session_->switchBranch(999)).errorAs<ApiException>());
        QCOMPARE(ownerToken(), owner);
        QVERIFY(session_->isActing());
        QCOMPARE(restarts_, 0);
    }

    void logoutWhileActingOnlyReturnsToTheOwner()
    {
        actAs(QStringLiteral("technician"));
        const QString owner = ownerToken();
        // While acting, logout() ends just the staff session: the owner's token comes back,
        // auth_logout is not sent, and the app restarts instead of signing out.
        QVERIFY(runTask(session_->logout()).value);
        QCOMPARE(token(), owner);
        QCOMPARE(bo_.log().count(QStringLiteral("auth_logout")), 0);
        QCOMPARE(signOuts_, 0);
        QCOMPARE(restarts_, 1);
    }

    void logoutSignsOutWhateverTheServiceSays_data()
    {
        QTest::addColumn<bool>("serviceFails");
        QTest::newRow("service answers") << false;
        QTest::newRow("service fails") << true;
    }

    void logoutSignsOutWhateverTheServiceSays()
    {
        QFETCH(bool, serviceFails);
        signIn();
        // Put straight into the container so that the test can find the same value in the logout
        // request.
        AppStorage::container().set(QStringLiteral("installation_id"), "inst-0123456789abcdef");
        if (serviceFails)
            bo_.server().answerJson(QStringLiteral("auth_logout"), 500, Json{{"message", "x"}});
        QPointer<ScopedProbe> probe = Scoped::put<ScopedProbe>([] { return std::make_unique<ScopedProbe>(); });
        QElapsedTimer since;
        since.start();
        // The task succeeds in both rows: a 500 from auth_logout is swallowed, because the user
        // must get out even when the service fails.
        QVERIFY(runTask(session_->logout()).value);
        // The id has to be in the request whether or not the service accepts it.
        QCOMPARE(JsonRead::str(bo_.log().last(QStringLiteral("auth_logout")).body, "installation_id"),
                 QStringLiteral("inst-0123456789abcdef"));
        QVERIFY(AppStorage::token() == std::nullopt);
        QVERIFY(session_->profile.get().empty());
        QCOMPARE(signOuts_, 1);
        expectScopedClearedLater(probe, since);
    }

    void logoutWithoutCallingTheService()
    {
        signIn();
        // The argument false skips the request, yet the local sign-out is the same.
        QVERIFY(runTask(session_->logout(false)).value);
        QCOMPARE(bo_.log().count(QStringLiteral("auth_logout")), 0);
        QVERIFY(AppStorage::token() == std::nullopt);
        QCOMPARE(signOuts_, 1);
    }

    void backToOwnerWithoutAParkedTokenSignsOut()
    {
        actAs(QStringLiteral("technician"));
        // Builds a broken state: the profile still says acting, but there is no owner token to
        // return to. Keeping the staff session would trap the user in it, so backToOwner() signs
        // out and doesn't restart.
        AppStorage::setOwnerToken(std::nullopt);
        QVERIFY(runTask(session_->backToOwner()).value);
        QVERIFY(AppStorage::token() == std::nullopt);
        QVERIFY(session_->profile.get().empty());
        QCOMPARE(signOuts_, 1);
        QCOMPARE(restarts_, 0);
    }
};

// Supplies main() with a Qt application, whose event loop the timers and requests here depend on.
// The moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstSessionService)
#include "tst_session_service.moc"
