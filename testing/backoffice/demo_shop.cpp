/*
 * Answers back office requests from one JSON document held in memory. The constructor runs the
 * area installers, which register handlers through add(). For each request the lambda made there
 * calls refuse(), then replayOrConflict() for a POST, and runs the handler only if neither has
 * answered. Handlers work on data_, while sessions_ maps tokens to accounts and writes_ keeps the
 * answers of earlier POSTs. Construction leaves data_ an empty object, so load() must come before
 * sign-ins and lookups; reset() restores the data from seed_ and clears the other two.
 */
#include "testing/backoffice/demo_shop.h"
#include "testing/backoffice/demo_areas.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace {

// contains() must come first: reading an absent key of a const Json is undefined. It is also false
// for a value that is no object, so `v` may be null.
bool isObject(const Json& v, const char* key)
{
    return v.contains(key) && v[key].is_object();
}

// The areas' installers, in the order of their table.
constexpr void (*kAreas[])(DemoShop&) = {
#define TV_DEMO_AREA_INSTALLER(area) &install##area,
    TV_DEMO_AREAS(TV_DEMO_AREA_INSTALLER)
#undef TV_DEMO_AREA_INSTALLER
};

} // namespace

// The installers run before load(), so handlers must read the data when a request comes, not while
// registering. The routes hold `this`: the shop must stay at its address while the server uses
// them.
DemoShop::DemoShop(BackofficeServer& server) : server_(server)
{
    for (const auto install : kAreas)
        install(*this);
}

Json DemoShop::builtInSeed()
{
    QFile file(QStringLiteral(":/backoffice/demo_shop.json"));
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    const QByteArray text = file.readAll();
    // With exceptions off, a parse failure gives a discarded value, which is no object and so ends
    // as the empty seed.
    Json seed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    return seed.is_object() ? seed : Json::object();
}

std::optional<Json> DemoShop::readSeed(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    Json seed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (!seed.is_object()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return seed;
}

void DemoShop::load(const Json& seed)
{
    seed_ = seed;
    reset();
}

// Tokens and remembered writes belong to the old data and go with it; the endpoints stay
// registered.
void DemoShop::reset()
{
    data_ = seed_;
    sessions_.clear();
    writes_.clear();
}

// Asks for no password and does not look at "disabled": refuse() turns a disabled account away
// when the token is used.
QString DemoShop::signIn(const QString& email)
{
    const Json u = userByEmail(email);
    if (u.is_null())
        return {};
    return issueToken(u.value("id", 0), data_["store"].value("s_code", 0));
}

std::optional<DemoSession> DemoShop::session(const QString& token) const
{
    const auto it = sessions_.constFind(token);
    if (token.isEmpty() || it == sessions_.constEnd())
        return std::nullopt;
    return *it;
}

void DemoShop::revoke(const QString& token)
{
    sessions_.remove(token);
}

void DemoShop::revokeUser(int userId, const QString& keep)
{
    sessions_.removeIf([&](const auto& it) { return it.value().userId == userId && it.key() != keep; });
}

void DemoShop::setMaintenance(bool on, const QString& message, const QString& until)
{
    data_["maintenance"] = {{"on", on}, {"message", message.toStdString()}, {"until", until.toStdString()}};
}

void DemoShop::get(const QString& endpoint, const QString& permission, Handler handler)
{
    add(endpoint, Method::Get, false, permission, std::move(handler));
}

void DemoShop::post(const QString& endpoint, const QString& permission, Handler handler)
{
    add(endpoint, Method::Post, false, permission, std::move(handler));
}

// The handler gets no session; the one add() passes to the wrapper is the default, with userId and
// sCode 0.
void DemoShop::publicGet(const QString& endpoint, RouteHandler handler)
{
    add(endpoint, Method::Get, true, {},
        [handler = std::move(handler)](const HttpRequest& r, const DemoSession&) { return handler(r); });
}

void DemoShop::publicPost(const QString& endpoint, RouteHandler handler)
{
    add(endpoint, Method::Post, true, {},
        [handler = std::move(handler)](const HttpRequest& r, const DemoSession&) { return handler(r); });
}

// Goes straight to the server, past add(), so none of the checks in refuse() run for it,
// maintenance included.
void DemoShop::publicPath(const QString& path, RouteHandler handler)
{
    server_.servePath(path, std::move(handler));
}

void DemoShop::add(const QString& endpoint, Method method, bool isPublic, const QString& permission, Handler handler)
{
    // One route per endpoint; its GET and POST handlers (an endpoint may have both) stand side by side.
    Endpoint& entry = endpoints_[endpoint];
    (method == Method::Get ? entry.get : entry.post) = Registered{isPublic, permission, std::move(handler)};
    // An endpoint with both methods is routed twice. Each lambda looks the entry up at request
    // time, so either one serves both handlers.
    server_.route(endpoint, [this, endpoint](const HttpRequest& request) {
        const Endpoint& found = endpoints_[endpoint];
        const bool isGet = request.method == "GET";
        const std::optional<Registered>& registered = isGet ? found.get : found.post;
        if (!registered)
            return Envelope::fail(405, QStringLiteral("method_not_allowed"));
        const Method method = isGet ? Method::Get : Method::Post;
        DemoSession session;
        // Runs first because it fills `session`, which the replay key and the handler need. A
        // public endpoint leaves it at its default.
        if (auto refusal = refuse(request, method, registered->isPublic, registered->permission, session))
            return *refusal;
        QString writeKey;
        if (method == Method::Post) {
            if (auto earlier = replayOrConflict(request, session, writeKey))
                return *earlier;
        }
        HttpResponse response = registered->handler(request, session);
        // Only a write that went through is remembered: a refused attempt may be corrected and sent again.
        if (!writeKey.isEmpty() && response.status < 400) {
            // replayOrConflict() must build its text the same way, or an identical repeat would be
            // taken for a conflict.
            const nlohmann::json sorted = request.body;
            writes_.insert(writeKey, {sorted.dump(), response});
        }
        return response;
    });
}

// The order decides which error a caller sees: in maintenance a bad token gets 503, not 401, and a
// malformed body is refused on public endpoints too. `session` is filled only when a non-public
// request passes every check.
std::optional<HttpResponse> DemoShop::refuse(const HttpRequest& request, Method method, bool isPublic,
                                             const QString& permission, DemoSession& session) const
{
    if ((method == Method::Get) != (request.method == "GET"))
        return Envelope::fail(405, QStringLiteral("method_not_allowed"));
    if (data_.contains("maintenance") && data_["maintenance"].is_object()
        && data_["maintenance"].value("on", Json()) == true && request.endpoint != QLatin1String("ping"))
        return Envelope::fail(503, QStringLiteral("maintenance"), {{"maintenance", data_["maintenance"]}});
    if (request.bodyMalformed)
        return Envelope::fail(400, QStringLiteral("invalid_input"));
    if (isPublic)
        return std::nullopt;

    const auto found = this->session(request.token());
    if (!found)
        return Envelope::fail(401, QStringLiteral("unauthorized"));
    // Read anew for each request, so disabling or removing an account shuts out its tokens at
    // once, though they are still in sessions_.
    const Json u = user(found->userId);
    if (u.is_null() || u.value("disabled", false) == true)
        return Envelope::fail(401, QStringLiteral("unauthorized"));
    if (!permission.isEmpty() && permissionsOf(u).value(permission.toStdString(), Json()) != true)
        return Envelope::fail(403, QStringLiteral("forbidden"));
    session = *found;
    return std::nullopt;
}

// There are three ways out. No usable id gives nothing and leaves `key` empty; a new id gives
// nothing but sets `key`, under which add() stores the answer; a known id gives a response, either
// the stored one or a 409.
std::optional<HttpResponse> DemoShop::replayOrConflict(const HttpRequest& request, const DemoSession& session,
                                                       QString& key) const
{
    if (!request.body.is_object() || !request.body.contains("request_id"))
        return std::nullopt;
    const Json& id = request.body["request_id"];
    const QString text = QString::fromStdString(id.is_string() ? id.get<std::string>() : id.dump());
    if (text.isEmpty())
        return std::nullopt;
    // Id "a1" sent to settings_update in branch 2 has the key "2/settings_update/a1". Another
    // branch or endpoint may use the same id, but the accounts of one branch share it.
    key = QStringLiteral("%1/%2/%3").arg(session.sCode).arg(request.endpoint, text);
    const auto it = writes_.constFind(key);
    if (it == writes_.constEnd())
        return std::nullopt;
    const nlohmann::json sorted = request.body;
    if (sorted.dump() == it->body)
        return it->response; // the same write again: the first answer, nothing done twice
    key.clear();
    return Envelope::fail(409, QStringLiteral("duplicate_request"));
}

// "12 pcs" gives 12, "-5" gives -5, 3.9 gives 3 and true gives 1. "abc", a lone "-", null and a
// text number too large for int give `fallback`.
int DemoShop::intOf(const Json& object, const char* key, int fallback)
{
    if (!object.is_object() || !object.contains(key))
        return fallback;
    const Json& v = object[key];
    if (v.is_number_integer())
        return v.get<int>();
    if (v.is_number())
        return int(v.get<double>());
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        const QString text = QString::fromStdString(v.get<std::string>()).trimmed();
        qsizetype n = 0;
        while (n < text.size() && (text[n].isDigit() || (n == 0 && text[n] == u'-')))
            ++n;
        bool ok = false;
        const int value = text.left(n).toInt(&ok);
        return ok ? value : fallback;
    }
    return fallback;
}

// The reference points into `data` or to a shared empty list: use it before the data changes, and
// do not pass a temporary.
const Json& DemoShop::listOf(const Json& data, const char* key)
{
    static const Json empty = Json::array();
    return data.is_object() && data.contains(key) && data[key].is_array() ? data[key] : empty;
}

const Json& DemoShop::objectOf(const Json& data, const char* key)
{
    static const Json empty = Json::object();
    return data.is_object() && data.contains(key) && data[key].is_object() ? data[key] : empty;
}

// A number or boolean becomes its JSON text, so an id stored as 5 compares equal to "5".
QString DemoShop::textOf(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || object[key].is_null())
        return {};
    const Json& v = object[key];
    return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
}

// "+49 (0)30-12" gives "4903012"; the plus sign is dropped as well.
QString DemoShop::digitsOf(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            out += c;
    }
    return out;
}

Json DemoShop::user(int id) const
{
    if (data_.contains("users") && data_["users"].is_array()) {
        for (const Json& u : data_["users"]) {
            if (u.value("id", 0) == id)
                return u;
        }
    }
    return nullptr;
}

int DemoShop::storeOf(const Json& user) const
{
    if (user.is_object() && user.contains("s_code"))
        return intOf(user, "s_code");
    return intOf(objectOf(data_, "store"), "s_code");
}

// With store 1 and branches 1 and 2, a session in 2 works for store 1. A registered store 3 is no
// branch, so its own code comes back.
int DemoShop::storeOf(const DemoSession& session) const
{
    return branch(session.sCode).is_null() ? session.sCode : intOf(objectOf(data_, "store"), "s_code");
}

// Ids 1, 2 and 7 give 8, and no users give 1. The result is at least 1, as 0 means "no owner" in
// actingOwnerId.
int DemoShop::nextUserId() const
{
    int top = 0;
    for (const Json& u : listOf(data_, "users"))
        top = std::max(top, intOf(u, "id"));
    return top + 1;
}

Json DemoShop::userByEmail(const QString& email) const
{
    const QString wanted = email.trimmed().toLower();
    if (data_.contains("users") && data_["users"].is_array()) {
        for (const Json& u : data_["users"]) {
            if (QString::fromStdString(u.value("email", std::string())).toLower() == wanted)
                return u;
        }
    }
    return nullptr;
}

Json DemoShop::branch(int sCode) const
{
    if (data_.contains("branches") && data_["branches"].is_array()) {
        for (const Json& b : data_["branches"]) {
            if (b.value("s_code", 0) == sCode)
                return b;
        }
    }
    return nullptr;
}

// `u` must be an object, as value() throws on null; refuse() and authAnswer() see to that. An
// unknown role gets an empty object, which fails each permission check.
Json DemoShop::permissionsOf(const Json& u) const
{
    const std::string role = u.value("role", std::string());
    if (isObject(data_, "roles") && isObject(data_["roles"], role.c_str()))
        return data_["roles"][role];
    return Json::object();
}

Json DemoShop::authAnswer(const DemoSession& session, const QString& token) const
{
    // An account that is gone gives id 0 and empty texts instead of an exception.
    Json u = user(session.userId);
    if (!u.is_object())
        u = Json::object();
    Json out = Json::object();
    if (!token.isEmpty())
        out["token"] = token.toStdString();
    out["user"] = {{"id", u.value("id", 0)},
                   {"name", u.value("name", std::string())},
                   {"email", u.value("email", std::string())},
                   {"role", u.value("role", std::string())},
                   {"photo_url", u.value("photo_url", std::string())}};

    Json store = isObject(data_, "store") ? data_["store"] : Json::object();
    const Json current = branch(session.sCode);
    // Branch values win key by key: a store with name "A" and currency "EUR" under a branch with
    // name "B" shows name "B" and currency "EUR".
    if (current.is_object()) {
        for (auto it = current.begin(); it != current.end(); ++it)
            store[it.key()] = it.value();
    }
    out["store"] = store;
    out["permissions"] = permissionsOf(u);

    Json branches = Json::array();
    if (data_.contains("branches") && data_["branches"].is_array()) {
        for (const Json& b : data_["branches"])
            branches.push_back({{"s_code", b.value("s_code", 0)},
                                {"name", b.value("name", std::string())},
                                {"current", b.value("s_code", 0) == session.sCode}});
    }
    out["branches"] = branches;
    for (const char* key : {"warranty", "field_show", "support", "app_mode"})
        out[key] = isObject(data_, key) ? data_[key] : Json::object();
    // "user" above stays the staff account; the owner is added beside it only while acting.
    if (session.actingOwnerId != 0) {
        Json owner = user(session.actingOwnerId);
        if (!owner.is_object())
            owner = Json::object();
        out["acting_owner"] = {{"id", owner.value("id", 0)}, {"name", owner.value("name", std::string())}};
    }
    return out;
}

QString DemoShop::issueToken(int userId, int sCode, int actingOwnerId)
{
    // Eight 32-bit words make 32 random bytes, so a token has 64 hex characters. The user's
    // earlier sessions stay open.
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words.data()), int(words.size() * sizeof(quint32))).toHex());
    sessions_.insert(token, {token, userId, sCode, actingOwnerId});
    return token;
}
