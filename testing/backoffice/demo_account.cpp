// The signed-in user's own account: the password change, the deletion of the account or of the
// whole store, and the referral figures with the withdrawal request.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QDate>
#include <QDateTime>

namespace {

// Serves the signed-in user's account from the shop's JSON data: each handler finds the record it
// needs, checks the request and then changes the data in place. The password change and the
// deletion work on the record userRecord() points to, which is looked up by the session's user id.
// Checks come before the changes, so a refused password change or deletion leaves the users as
// they were. Deletion does not erase records here: close() marks them and ends their sessions. The
// referral handlers share the one "referral" object, which the withdrawal empties.
constexpr int kMinPassword = 6;
constexpr int kPurgeDays = 30;

// The seed's record of a user, to change in place; null when absent.
Json* userRecord(DemoShop& shop, int id)
{
    if (!shop.data().contains("users") || !shop.data()["users"].is_array())
        return nullptr;
    // The loop variable is a reference, so the pointer returned leads into the stored array and
    // writes through it last. Adding or removing users could leave it dangling.
    for (Json& u : shop.data()["users"]) {
        if (DemoShop::intOf(u, "id") == id)
            return &u;
    }
    return nullptr;
}

bool isActiveAdmin(const Json& u)
{
    // An account waiting for deletion does not count, so two admins cannot each leave by relying
    // on the other.
    return u.value("role", std::string()) == "admin" && u.value("disabled", false) != true
           && !u.contains("deletion_pending");
}

// Closes an account: it can no longer sign in, and every session it had ends.
void close(DemoShop& shop, Json& user, const QString& purgeAt)
{
    user["disabled"] = true;
    // The presence of this key, not its date, is what isActiveAdmin() and the repeat check in
    // account_delete test.
    user["deletion_pending"] = purgeAt.toStdString();
    shop.revokeUser(DemoShop::intOf(user, "id"));
}

} // namespace

void installAccount(DemoShop& shop)
{
    shop.post(QStringLiteral("auth_change_password"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        Json* user = userRecord(shop, s.userId);
        if (!user)
            return Envelope::fail(404, QStringLiteral("not_found"));
        const QString current = DemoShop::textOf(r.body, "current_password");
        const QString next = DemoShop::textOf(r.body, "new_password");
        if (current != DemoShop::textOf(*user, "password"))
            return Envelope::fail(422, QStringLiteral("wrong_password"));
        // The length is counted in QString's UTF-16 units: five are refused, six pass.
        if (next.size() < kMinPassword)
            return Envelope::fail(422, QStringLiteral("weak_password"));
        if (next != DemoShop::textOf(r.body, "new_password_confirm"))
            return Envelope::fail(422, QStringLiteral("password_mismatch"));
        (*user)["password"] = next.toStdString();
        // The current token goes along here, whereas close() gives the user id alone.
        if (DemoShop::intOf(r.body, "logout_others") == 1)
            shop.revokeUser(s.userId, s.token);
        return Envelope::ok();
    });

    shop.post(QStringLiteral("account_delete"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        Json* user = userRecord(shop, s.userId);
        if (!user)
            return Envelope::fail(404, QStringLiteral("not_found"));
        if (DemoShop::textOf(r.body, "password") != DemoShop::textOf(*user, "password"))
            return Envelope::fail(422, QStringLiteral("wrong_password"));
        const QString scope = DemoShop::textOf(r.body, "scope");
        if (scope != QLatin1String("store") && scope != QLatin1String("user"))
            return Envelope::fail(422, QStringLiteral("invalid_scope"));
        // A repeat answers 409 and keeps the purge date set first.
        if (user->contains("deletion_pending"))
            return Envelope::fail(409, QStringLiteral("already_pending"));
        const bool admin = user->value("role", std::string()) == "admin";
        const int store = shop.storeOf(*user);
        if (scope == QLatin1String("store") && !admin)
            return Envelope::fail(403, QStringLiteral("not_admin"));
        if (scope == QLatin1String("user") && admin) {
            bool another = false;
            // Looks for another admin of the same store who is still active. With admins 1 and 2,
            // user 1 may leave; user 2 then finds 1 disabled and pending, and gets last_admin.
            for (const Json& u : DemoShop::listOf(shop.data(), "users"))
                another =
                    another || (DemoShop::intOf(u, "id") != s.userId && shop.storeOf(u) == store && isActiveAdmin(u));
            if (!another)
                return Envelope::fail(422, QStringLiteral("last_admin"));
        }
        // Thirty days from today as an ISO date: a request on 1 March gives 31 March.
        const QString purgeAt = QDate::currentDate().addDays(kPurgeDays).toString(Qt::ISODate);
        if (scope == QLatin1String("store")) {
            // Covers the requester and the staff alike. A user of the store who was already
            // pending gets the new date.
            for (Json& u : shop.data()["users"]) {
                if (shop.storeOf(u) == store)
                    close(shop, u, purgeAt);
            }
        } else {
            close(shop, *user, purgeAt);
        }
        return Envelope::ok({{"purge_at", purgeAt.toStdString()}});
    });

    shop.get(QStringLiteral("referral"), QStringLiteral("referral"), [&shop](const HttpRequest&, const DemoSession&) {
        return Envelope::ok(DemoShop::objectOf(shop.data(), "referral"));
    });

    // A request takes the whole available balance, which must reach the minimum.
    shop.post(
        QStringLiteral("referral"), QStringLiteral("referral"), [&shop](const HttpRequest& r, const DemoSession&) {
            const QString payout = DemoShop::textOf(r.body, "payout_info").trimmed();
            if (payout.isEmpty())
                return Envelope::fail(422, QStringLiteral("validation_failed"));
            Json& referral = shop.data()["referral"];
            // Copied out as a number, so the withdrawal below still has the amount after the
            // balance is set to zero.
            const double available = referral.value("available", 0.0);
            const Json minimum = DemoShop::objectOf(referral, "minimum");
            // With a minimum of 50, a balance of 50 passes and 49.99 does not. The first test
            // still refuses a zero balance when no minimum is set.
            if (available <= 0 || available < minimum.value("amount", 0.0))
                return Envelope::fail(422, QStringLiteral("below_minimum"));
            referral["available"] = 0;
            // Inserting at the front keeps the newest request first. insert() needs an array, so
            // the data must hold "withdrawals" as one, even when it is empty.
            referral["withdrawals"].insert(
                referral["withdrawals"].begin(),
                Json{{"amount", available},
                     {"currency", minimum.value("currency", std::string())},
                     {"status", "pending"},
                     {"requested_at",
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()}});
            return Envelope::ok();
        });
}
