// The demo shop: a stateful, in-memory back office seeded from a JSON file, answering the endpoints the
// application walks on its main road. It refuses what the real service refuses: a missing or unknown token,
// a missing permission, maintenance, a request id reused with another body.
//
// Endpoints live in files by area (demo_auth.cpp, demo_customers.cpp, ...; the table is demo_areas.h), one
// handler each, registered through get()/post() so that the token, permission, maintenance and request-id
// rules apply to all alike.
#pragma once

#include "testing/backoffice/backoffice_server.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

struct DemoSession {
    QString token;
    int userId = 0;
    int sCode = 0;         // the branch the session works in
    int actingOwnerId = 0; // the owner's user id while the owner acts as this staff account
};

class DemoShop {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&, const DemoSession&)>;

    // Registers its endpoints on `server`; the server must outlive it.
    explicit DemoShop(BackofficeServer& server);

    // The seed compiled into the back office (demo_shop.json).
    static Json builtInSeed();
    // A seed file; none (with `error` set) when it cannot be read or is not a JSON object.
    static std::optional<Json> readSeed(const QString& path, QString* error = nullptr);

    // Replaces the whole state with `seed`: data, sessions, request ids.
    void load(const Json& seed);
    // Back to the last loaded seed.
    void reset();

    // The live data (store, branches, roles, users, customers, ...); tests may read and change it.
    Json& data() { return data_; }
    const Json& data() const { return data_; }

    // Sessions, for tests that need a signed-in account without a sign-in round trip.
    QString signIn(const QString& email); // empty when no such user
    std::optional<DemoSession> session(const QString& token) const;
    void revoke(const QString& token);
    // Ends every session of a user but `keep`.
    void revokeUser(int userId, const QString& keep = {});
    int sessionCount() const { return int(sessions_.size()); }

    void setMaintenance(bool on, const QString& message = {}, const QString& until = {});

    // Endpoint registration. An empty permission lets any signed-in account in.
    void get(const QString& endpoint, const QString& permission, Handler handler);
    void post(const QString& endpoint, const QString& permission, Handler handler);
    void publicGet(const QString& endpoint, RouteHandler handler);
    void publicPost(const QString& endpoint, RouteHandler handler);
    // A plain path of the shop's site (a picture, a page), open to anyone, as its web server serves it.
    void publicPath(const QString& path, RouteHandler handler);

    // A request value as PHP reads it: a number or a text with leading digits; `fallback` otherwise.
    static int intOf(const Json& object, const char* key, int fallback = 0);
    static QString textOf(const Json& object, const char* key);
    // The digits of a text: a phone number's, however they are grouped.
    static QString digitsOf(const QString& text);
    // A nested list or object of `data`; an empty one when it is absent or of another kind.
    static const Json& listOf(const Json& data, const char* key);
    static const Json& objectOf(const Json& data, const char* key);

    // Lookups for handlers.
    Json user(int id) const; // null when absent
    // The store a staff account belongs to: its own when it registered one, else the demo store.
    int storeOf(const Json& user) const;
    // The store a session works for: the demo store from any of its branches.
    int storeOf(const DemoSession& session) const;
    int nextUserId() const;
    Json userByEmail(const QString& email) const;
    Json branch(int sCode) const; // null when absent
    // The auth answer: profile keys for the session, with "token" first when given.
    Json authAnswer(const DemoSession& session, const QString& token = {}) const;
    QString issueToken(int userId, int sCode, int actingOwnerId = 0);

private:
    enum class Method {
        Get,
        Post
    };
    void add(const QString& endpoint, Method method, bool isPublic, const QString& permission, Handler handler);
    std::optional<HttpResponse> refuse(const HttpRequest& request, Method method, bool isPublic,
                                       const QString& permission, DemoSession& session) const;
    std::optional<HttpResponse> replayOrConflict(const HttpRequest& request, const DemoSession& session,
                                                 QString& key) const;
    Json permissionsOf(const Json& user) const;

    struct Registered {
        bool isPublic = false;
        QString permission;
        Handler handler;
    };
    struct Endpoint {
        std::optional<Registered> get;
        std::optional<Registered> post;
    };

    struct StoredWrite {
        std::string body; // the request body with sorted keys, so key order alone is no difference
        HttpResponse response;
    };

    BackofficeServer& server_;
    Json seed_ = Json::object();
    Json data_ = Json::object();
    QHash<QString, Endpoint> endpoints_;
    QHash<QString, DemoSession> sessions_;
    QHash<QString, StoredWrite> writes_; // by branch, endpoint and request id
};
