// The test back office in the test's own event loop: a server on a free 127.0.0.1 port with the demo shop,
// its request log and the hooks that shape answers. Keep one per test class and call reset() in init().
#pragma once

#include "testing/backoffice/backoffice_server.h"
#include "testing/backoffice/demo_shop.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

class BackofficeFixture {
public:
    // Listens at once and seeds the demo shop with the built-in seed (or `seed`); it also points
    // TOLVAREN_API_BASE at itself, so an application client made afterwards talks to it.
    BackofficeFixture();
    explicit BackofficeFixture(const Json& seed);
    ~BackofficeFixture();
    BackofficeFixture(const BackofficeFixture&) = delete;
    BackofficeFixture& operator=(const BackofficeFixture&) = delete;

    QUrl baseUrl() const { return server_.baseUrl(); }
    // <base>/app/api_mobile/<endpoint>.php, with a query when one is given.
    QUrl url(const QString& endpoint, const QUrlQuery& query = {}) const;

    BackofficeServer& server() { return server_; }
    DemoShop& shop() { return shop_; }
    RequestLog& log() { return server_.log(); }

    // Seed accounts by role ("admin", "technician", "cashier"): e-mail and password as the seed has them.
    QString email(const QString& role = QStringLiteral("admin")) const;
    QString password(const QString& role = QStringLiteral("admin")) const;
    // A token of a fresh session for the account of that role, without a sign-in request.
    QString tokenFor(const QString& role = QStringLiteral("admin"));

    // Points the application's client here, with 2 s time-outs.
    void pointClient();
    // The same, signed in as the account of `role`.
    void connectClient(const QString& role = QStringLiteral("admin"));

    // Waits in the event loop until the log holds at least `count` requests; false on time-out.
    bool waitForRequests(qsizetype count, int timeoutMs = 5000);
    // Waits until no request of the client is under way and every request that reached the back
    // office has its answer (or its close), and a moment more; false on time-out.
    bool settle(int timeoutMs = 5000);
    // The same after the change tick of a write made before has come (it reloads what is open):
    // for a test's end, so that nothing it started reaches the next test.
    bool settleWithTick(int timeoutMs = 5000);

    // Between tests: no overrides, nothing held or hanging, empty log, connections closed,
    // the demo shop back at its seed. Routes added by a test stay.
    void reset();

private:
    Json account(const QString& role) const;

    BackofficeServer server_;
    DemoShop shop_;
};
