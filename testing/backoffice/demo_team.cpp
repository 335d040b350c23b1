// The staff accounts of a store and the permission matrix of its roles. Listing and changing accounts
// takes the "users" right, the matrix the "settings" right. A blocked account cannot sign in; only the
// owner, signed in as such, may open the other active accounts of the store.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QRegularExpression>

namespace {

// The permissions the matrix edits; the others stay with the role as seeded.
const QStringList& editableKeys()
{
    // Built once and shared by the matrix that is sent, the matrix that is saved and the "keys"
    // list of the answer, so a key added here becomes visible and editable together.
    static const QStringList keys{"repairs_add", "repairs_edit",  "customers", "trading",
                                  "inventory",   "sales",         "debts",     "purchases",
                                  "categories",  "fault_presets", "reports",   "expenses"};
    return keys;
}

// The roles whose permissions the matrix sets; the owner's role always holds every right.
bool editableRole(const std::string& role)
{
    return role == "cashier" || role == "technician";
}

// Wider than editableRole: an account may be given the owner's role, though that role's
// permissions cannot be edited.
bool knownRole(const QString& role)
{
    return role == QLatin1String("admin") || role == QLatin1String("cashier") || role == QLatin1String("technician");
}

// A non-empty "status" wins; the "disabled" flag decides only for accounts without one.
// {"disabled": true} alone reads as blocked, {"status": "active", "disabled": true} as active.
QString statusOf(const Json& user)
{
    const QString status = DemoShop::textOf(user, "status");
    if (!status.isEmpty())
        return status;
    return user.value("disabled", false) == true ? QStringLiteral("blocked") : QStringLiteral("active");
}

bool looksLikeEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[A-Za-z]{2,}$"));
    return pattern.match(email).hasMatch();
}

// Both tests are needed: the role alone would not tell an owner's own sign-in from a session with
// an acting owner behind it.
bool isOwnerSession(const DemoShop& shop, const DemoSession& s)
{
    return s.actingOwnerId == 0 && shop.user(s.userId).value("role", std::string()) == "admin";
}

// A staff account of the session's store by the request's id; null when there is none.
Json* accountOf(DemoShop& shop, const DemoSession& s, int id)
{
    // On a missing "users" key, operator[] yields null, which the array test turns away before the
    // loop.
    if (id <= 0 || !shop.data()["users"].is_array())
        return nullptr;
    for (Json& u : shop.data()["users"]) {
        // The first account with the id settles it: one of another store gives null, so callers
        // answer 404 just as for an unknown id. The pointer leads into the "users" array and holds
        // only until that array grows or shrinks.
        if (DemoShop::intOf(u, "id") == id)
            return shop.storeOf(u) == shop.storeOf(s) ? &u : nullptr;
    }
    return nullptr;
}

// Builds the row field by field instead of copying the account, which keeps the stored password
// out of the answer.
Json rowOf(const DemoShop& shop, const DemoSession& s, const Json& u)
{
    const int id = DemoShop::intOf(u, "id");
    const QString status = statusOf(u);
    const bool me = id == s.userId;
    return {{"u_id", id},
            {"u_name", u.value("name", std::string())},
            {"u_email", u.value("email", std::string())},
            {"u_phone", u.value("phone", std::string())},
            {"u_role", u.value("role", std::string())},
            {"u_status", status.toStdString()},
            {"photo_url", u.value("photo_url", std::string())},
            {"is_me", me},
            {"can_enter", !me && status == QLatin1String("active") && isOwnerSession(shop, s)}};
}

// Gathers one code per failing field instead of stopping at the first; an empty object means the
// form may be saved. A null existing stands for a new account.
Json fieldErrors(DemoShop& shop, const HttpRequest& r, const Json* existing)
{
    Json errors = Json::object();
    if (DemoShop::textOf(r.body, "name").trimmed().isEmpty())
        errors["name"] = "required";
    const QString email = DemoShop::textOf(r.body, "email").trimmed();
    // The match is compared by id, so an account may keep its own address: account 5 sending its
    // own passes, account 6 sending the same one gets "email_exists".
    const Json other = shop.userByEmail(email);
    if (!looksLikeEmail(email))
        errors["email"] = "invalid";
    else if (!other.is_null() && (!existing || DemoShop::intOf(other, "id") != DemoShop::intOf(*existing, "id")))
        errors["email"] = "email_exists";
    const QString role = DemoShop::textOf(r.body, "role");
    // An unchanged role is accepted even if knownRole does not list it, so such an account can
    // still have its other fields edited.
    const bool keepsRole = existing && role == DemoShop::textOf(*existing, "role");
    if (!keepsRole && !knownRole(role))
        errors["role"] = "invalid";
    // A new account must bring a password. An edit may leave "new_password" out to keep the old
    // one, but once sent it must have six characters, so an empty text is refused too.
    if (!existing) {
        if (DemoShop::textOf(r.body, "password").size() < 6)
            errors["password"] = "too_short";
    } else if (r.body.contains("new_password") && DemoShop::textOf(r.body, "new_password").size() < 6) {
        errors["new_password"] = "too_short";
    }
    return errors;
}

// The presence of "id" chooses between edit and add. Every check comes before the first write, so
// a refused request leaves the accounts as they were.
HttpResponse saveAccount(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    Json* existing = nullptr;
    if (r.body.contains("id")) {
        existing = accountOf(shop, s, DemoShop::intOf(r.body, "id"));
        if (!existing)
            return Envelope::fail(404, QStringLiteral("not_found"));
    }
    const Json errors = fieldErrors(shop, r, existing);
    if (!errors.empty())
        return Envelope::fail(422, QStringLiteral("validation_failed"), {{"errors", errors}});
    // Nobody changes the role of the account they are signed in with, not even an owner; their
    // other fields stay editable.
    const bool me = existing && DemoShop::intOf(*existing, "id") == s.userId;
    if (me && DemoShop::textOf(r.body, "role") != DemoShop::textOf(*existing, "role"))
        return Envelope::fail(403, QStringLiteral("forbidden"));

    // Trimmed the same way as in fieldErrors, so what is stored is what was checked.
    Json fields = {{"name", DemoShop::textOf(r.body, "name").trimmed().toStdString()},
                   {"email", DemoShop::textOf(r.body, "email").trimmed().toStdString()},
                   {"phone", DemoShop::textOf(r.body, "phone").trimmed().toStdString()},
                   {"role", DemoShop::textOf(r.body, "role").toStdString()}};
    if (existing) {
        // Merged key by key, because replacing the object would lose the status, the photo, the
        // password and the store code.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            (*existing)[it.key()] = it.value();
        if (r.body.contains("new_password"))
            (*existing)["password"] = DemoShop::textOf(r.body, "new_password").toStdString();
        return Envelope::ok({{"id", DemoShop::intOf(*existing, "id")}});
    }
    Json account = {{"id", shop.nextUserId()}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        account[it.key()] = it.value();
    account["password"] = DemoShop::textOf(r.body, "password").toStdString();
    account["photo_url"] = "";
    account["status"] = "active";
    // An account added in a registered store belongs to it; the demo store's own carry no code.
    const int store = shop.storeOf(s);
    // An empty object stands for an account without "s_code", so this compares the session's store
    // with the one such accounts count towards.
    if (store != shop.storeOf(Json::object()))
        account["s_code"] = store;
    shop.data()["users"].push_back(account);
    return Envelope::ok({{"id", account["id"]}});
}

// Writes both "status" and "disabled" so that the two agree, whichever of them is read. The status
// is checked before the account is looked up: a bad one answers 422 even for an unknown id.
HttpResponse setStatus(DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const QString status = DemoShop::textOf(r.body, "status");
    if (status != QLatin1String("active") && status != QLatin1String("blocked"))
        return Envelope::fail(422, QStringLiteral("invalid_input"));
    Json* account = accountOf(shop, s, DemoShop::intOf(r.body, "id"));
    if (!account)
        return Envelope::fail(404, QStringLiteral("not_found"));
    // Keeps people from blocking themselves.
    if (DemoShop::intOf(*account, "id") == s.userId)
        return Envelope::fail(403, QStringLiteral("forbidden"));
    (*account)["status"] = status.toStdString();
    (*account)["disabled"] = status == QLatin1String("blocked");
    return Envelope::ok();
}

// Every stored role gets an entry, the owner's included, but only with the editable keys. A key
// the role lacks is left out, not sent as false, and a role that is no object gives an empty
// entry.
Json matrixOf(const Json& roles)
{
    Json matrix = Json::object();
    for (auto role = roles.begin(); role != roles.end(); ++role) {
        Json values = Json::object();
        for (const QString& key : editableKeys()) {
            const std::string k = key.toStdString();
            if (role.value().is_object() && role.value().contains(k))
                values[k] = role.value()[k];
        }
        matrix[role.key()] = values;
    }
    return matrix;
}

HttpResponse savePermissions(DemoShop& shop, const HttpRequest& r)
{
    // The matrix is required even when only "repairs_scope" is meant to change.
    const Json& matrix = r.body.is_object() ? r.body.value("matrix", Json()) : Json();
    if (!matrix.is_object())
        return Envelope::fail(422, QStringLiteral("invalid_input"));
    Json& data = shop.data();
    if (r.body.contains("repairs_scope")) {
        const Json& scope = r.body["repairs_scope"];
        // Besides the three known scopes, the value already stored is accepted, so a form can send
        // it back unchanged: with "team" stored, "team" passes and "crew" answers 422.
        const bool known = scope == "own" || scope == "view" || scope == "all";
        if (!scope.is_string() || (!known && data.value("repairs_scope", Json()) != scope))
            return Envelope::fail(422, QStringLiteral("invalid_input"));
    }
    // Checked whole before anything is stored: the matrix is saved all or nothing.
    for (auto role = matrix.begin(); role != matrix.end(); ++role) {
        if (!role.value().is_object())
            return Envelope::fail(422, QStringLiteral("invalid_input"));
        for (auto value = role.value().begin(); value != role.value().end(); ++value) {
            if (!value.value().is_boolean())
                return Envelope::fail(422, QStringLiteral("invalid_input"));
        }
    }
    // Other roles and unlisted keys are skipped without an error, though their values had to be
    // booleans to get this far. Editable keys that were not sent keep their stored value.
    for (auto role = matrix.begin(); role != matrix.end(); ++role) {
        if (!editableRole(role.key()))
            continue;
        for (const QString& key : editableKeys()) {
            const std::string k = key.toStdString();
            if (role.value().contains(k))
                data["roles"][role.key()][k] = role.value()[k];
        }
    }
    if (r.body.contains("repairs_scope"))
        data["repairs_scope"] = r.body["repairs_scope"];
    return Envelope::ok();
}

} // namespace

// The handlers hold the shop by reference, so it must outlive them. The second argument names the
// right each endpoint requires.
void installTeam(DemoShop& shop)
{
    shop.get(QStringLiteral("users_list"), QStringLiteral("users"), [&shop](const HttpRequest&, const DemoSession& s) {
        Json rows = Json::array();
        for (const Json& u : DemoShop::listOf(shop.data(), "users")) {
            if (shop.storeOf(u) == shop.storeOf(s))
                rows.push_back(rowOf(shop, s, u));
        }
        return Envelope::ok({{"data", rows}});
    });

    shop.post(QStringLiteral("users_save"), QStringLiteral("users"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return saveAccount(shop, r, s); });

    shop.post(QStringLiteral("users_status"), QStringLiteral("users"),
              [&shop](const HttpRequest& r, const DemoSession& s) { return setStatus(shop, r, s); });

    shop.get(QStringLiteral("settings_permissions"), QStringLiteral("settings"),
             [&shop](const HttpRequest&, const DemoSession&) {
                 Json keys = Json::array();
                 for (const QString& key : editableKeys())
                     keys.push_back(key.toStdString());
                 Json out = {{"keys", keys}, {"matrix", matrixOf(DemoShop::objectOf(shop.data(), "roles"))}};
                 // Left out of the answer while the shop data holds no scope.
                 if (shop.data().contains("repairs_scope"))
                     out["repairs_scope"] = shop.data()["repairs_scope"];
                 return Envelope::ok(out);
             });

    shop.post(QStringLiteral("settings_permissions"), QStringLiteral("settings"),
              [&shop](const HttpRequest& r, const DemoSession&) { return savePermissions(shop, r); });
}
