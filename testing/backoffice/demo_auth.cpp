// Sign-in, the profile, sign-out, acting as staff, the branch group and branch switching, and the
// start-up ping.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <optional>
#include <string>

namespace {

// A store registered through auth_register, or null when `sCode` is none of them.
Json registeredStore(const Json& data, int sCode)
{
    if (!data.contains("stores") || !data["stores"].is_array())
        return nullptr;
    for (const Json& s : data["stores"]) {
        if (DemoShop::intOf(s, "s_code") == sCode)
            return s;
    }
    return nullptr;
}

// The store a user signs in to: a registered owner's own store, else the demo shop.
int homeStore(const Json& data, const Json& user)
{
    const int own = DemoShop::intOf(user, "s_code");
    if (own > 0 && !registeredStore(data, own).is_null())
        return own;
    return DemoShop::intOf(data.value("store", Json::object()), "s_code");
}

// The profile of a session in a registered store describes that store alone.
Json inOwnStore(Json answer, const Json& data, int sCode)
{
    const Json store = registeredStore(data, sCode);
    if (store.is_null())
        return answer;
    Json profileStore = Json::object();
    for (const char* key :
         {"name", "currency", "logo_url", "calling_code", "s_code", "public_page", "phone", "address"})
        profileStore[key] = store.value(key, Json());
    answer["store"] = profileStore;
    answer["branches"] =
        Json::array({{{"s_code", sCode}, {"name", store.value("name", std::string())}, {"current", true}}});
    return answer;
}

// This store's linking code; a store without one has none yet.
QString ownCode(const DemoShop& shop, int sCode)
{
    return DemoShop::textOf(DemoShop::objectOf(shop.data(), "branch_codes"), std::to_string(sCode).c_str());
}

// A code of the shape the service gives: four letters or digits, a dash, four more.
QString newCode()
{
    static const QString kChars = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code;
    for (int i = 0; i < 9; ++i)
        code += i == 4 ? QChar(u'-') : kChars[int(QRandomGenerator::global()->bounded(kChars.size()))];
    return code;
}

Json groupAnswer(const DemoShop& shop, const DemoSession& s)
{
    // A store taken out of the group sees no group.
    const Json branches = shop.branch(s.sCode).is_null() ? Json::array() : shop.authAnswer(s)["branches"];
    return {{"branches", branches}, {"code", ownCode(shop, s.sCode).toStdString()}};
}

// Links, renews or unlinks; the refusal when the service would refuse.
std::optional<HttpResponse> changeGroup(DemoShop& shop, const DemoSession& s, const QString& action, const Json& body)
{
    Json& data = shop.data();
    if (action == QLatin1String("regen")) {
        data["branch_codes"][std::to_string(s.sCode)] = newCode().toStdString();
        return std::nullopt;
    }
    if (!data.contains("branch_accounts") || !data["branch_accounts"].is_array())
        data["branch_accounts"] = Json::array();
    Json& accounts = data["branch_accounts"];
    if (action == QLatin1String("link")) {
        const QString code = DemoShop::textOf(body, "code").trimmed();
        if (code.isEmpty())
            return Envelope::fail(422, QStringLiteral("code_required"));
        for (auto it = accounts.begin(); it != accounts.end(); ++it) {
            if (DemoShop::textOf(*it, "code").compare(code, Qt::CaseInsensitive) != 0)
                continue;
            Json store = *it;
            store.erase("code");
            data["branch_codes"][std::to_string(DemoShop::intOf(store, "s_code"))] = newCode().toStdString();
            data["branches"].push_back(store);
            accounts.erase(it);
            return std::nullopt;
        }
        return Envelope::fail(404, QStringLiteral("not_found"));
    }
    const int sCode = DemoShop::intOf(body, "s_code");
    Json& branches = data["branches"];
    for (auto it = branches.begin(); it != branches.end(); ++it) {
        if (DemoShop::intOf(*it, "s_code") != sCode)
            continue;
        // The store keeps its account and data, under a new code.
        Json store = *it;
        store["code"] = newCode().toStdString();
        accounts.push_back(store);
        branches.erase(it);
        return std::nullopt;
    }
    return Envelope::fail(404, QStringLiteral("not_found"));
}

} // namespace

void installAuth(DemoShop& shop)
{
    shop.publicGet(QStringLiteral("ping"), [&shop](const HttpRequest&) {
        Json out = Json::object();
        for (const char* key : {"maintenance", "updates", "min_app_version", "store_urls", "api_version"}) {
            if (shop.data().contains(key))
                out[key] = shop.data()[key];
        }
        out["server_time"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
        return Envelope::ok(out);
    });

    shop.publicPost(QStringLiteral("auth_login"), [&shop](const HttpRequest& r) {
        const QString email = DemoShop::textOf(r.body, "email").trimmed();
        const QString password = DemoShop::textOf(r.body, "password");
        if (email.isEmpty() || password.isEmpty())
            return Envelope::fail(422, QStringLiteral("missing_credentials"));
        const Json u = shop.userByEmail(email);
        if (u.is_null() || DemoShop::textOf(u, "password") != password)
            return Envelope::fail(401, QStringLiteral("invalid_credentials"));
        if (u.value("disabled", false) == true)
            return Envelope::fail(403, QStringLiteral("account_disabled"));
        const int sCode = homeStore(shop.data(), u);
        const QString token = shop.issueToken(u.value("id", 0), sCode);
        return Envelope::ok(inOwnStore(shop.authAnswer(*shop.session(token), token), shop.data(), sCode));
    });

    shop.get(QStringLiteral("auth_me"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        return Envelope::ok(inOwnStore(shop.authAnswer(s), shop.data(), s.sCode));
    });

    shop.post(QStringLiteral("auth_logout"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        shop.revoke(s.token);
        return Envelope::ok();
    });

    // Only the owner, signed in as such, may act as one of the shop's staff accounts.
    shop.post(QStringLiteral("staff_login_as"), QStringLiteral("users"),
              [&shop](const HttpRequest& r, const DemoSession& s) {
                  if (s.actingOwnerId != 0 || shop.user(s.userId).value("role", std::string()) != "admin")
                      return Envelope::fail(403, QStringLiteral("forbidden"));
                  const int staffId = DemoShop::intOf(r.body, "user_id");
                  if (staffId <= 0)
                      return Envelope::fail(422, QStringLiteral("invalid_id"));
                  const Json staff = shop.user(staffId);
                  if (staff.is_null() || staffId == s.userId)
                      return Envelope::fail(404, QStringLiteral("not_found"));
                  if (staff.value("disabled", false) == true)
                      return Envelope::fail(403, QStringLiteral("account_disabled"));
                  const QString token = shop.issueToken(staffId, s.sCode, s.userId);
                  return Envelope::ok(shop.authAnswer(*shop.session(token), token));
              });

    // Ends the acting session; the client goes back to the owner token it parked.
    shop.post(QStringLiteral("staff_login_back"), {}, [&shop](const HttpRequest&, const DemoSession& s) {
        if (s.actingOwnerId == 0)
            return Envelope::fail(422, QStringLiteral("invalid_action"));
        shop.revoke(s.token);
        return Envelope::ok();
    });

    // The branch group with this store's own linking code.
    shop.get(QStringLiteral("branches"), {},
             [&shop](const HttpRequest&, const DemoSession& s) { return Envelope::ok(groupAnswer(shop, s)); });

    // The branch list, the switch to another branch under a new token, and the admin's changes
    // of the group: linking a store by its code, a new own code, unlinking a store.
    shop.post(QStringLiteral("branches"), {}, [&shop](const HttpRequest& r, const DemoSession& s) {
        const QString action = DemoShop::textOf(r.body, "action");
        if (action.isEmpty() || action == QLatin1String("list"))
            return Envelope::ok(groupAnswer(shop, s));
        if (action == QLatin1String("link") || action == QLatin1String("regen") || action == QLatin1String("unlink")) {
            if (shop.user(s.userId).value("role", std::string()) != "admin")
                return Envelope::fail(403, QStringLiteral("forbidden"));
            if (const std::optional<HttpResponse> refused = changeGroup(shop, s, action, r.body))
                return *refused;
            return Envelope::ok(groupAnswer(shop, s));
        }
        if (action != QLatin1String("switch"))
            return Envelope::fail(422, QStringLiteral("invalid_action"));
        const int sCode = DemoShop::intOf(r.body, "s_code");
        if (sCode <= 0)
            return Envelope::fail(422, QStringLiteral("invalid_id"));
        if (shop.branch(sCode).is_null())
            return Envelope::fail(404, QStringLiteral("not_found"));
        // A switch while acting ends acting: the new session belongs to the account itself.
        shop.revoke(s.token);
        const QString token = shop.issueToken(s.userId, sCode);
        return Envelope::ok(shop.authAnswer(*shop.session(token), token));
    });
}
