#include "tests/support/backoffice_fixture.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/api/http_transport.h"
#include "core/storage/app_storage.h"

#include <QDeadlineTimer>
#include <QTest>

BackofficeFixture::BackofficeFixture() : BackofficeFixture(DemoShop::builtInSeed()) {}

BackofficeFixture::BackofficeFixture(const Json& seed) : shop_(server_)
{
    shop_.load(seed);
    if (!server_.listen(0))
        qFatal("test back office cannot listen: %s", qPrintable(server_.errorString()));
    qputenv("TOLVAREN_API_BASE", server_.baseUrl().toString().toUtf8());
}

BackofficeFixture::~BackofficeFixture()
{
    server_.close();
}

QUrl BackofficeFixture::url(const QString& endpoint, const QUrlQuery& query) const
{
    QUrl u = baseUrl();
    u.setPath(QStringLiteral("/app/api_mobile/%1.php").arg(endpoint));
    if (!query.isEmpty())
        u.setQuery(query);
    return u;
}

Json BackofficeFixture::account(const QString& role) const
{
    const Json& data = shop_.data();
    if (data.contains("users") && data["users"].is_array()) {
        for (const Json& u : data["users"]) {
            if (DemoShop::textOf(u, "role") == role)
                return u;
        }
    }
    return Json::object();
}

QString BackofficeFixture::email(const QString& role) const
{
    return DemoShop::textOf(account(role), "email");
}

QString BackofficeFixture::password(const QString& role) const
{
    return DemoShop::textOf(account(role), "password");
}

QString BackofficeFixture::tokenFor(const QString& role)
{
    return shop_.signIn(email(role));
}

bool BackofficeFixture::waitForRequests(qsizetype count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (server_.log().size() < count) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

namespace {

// A busy machine fires the tick late, so it is waited for rather than given a fixed pause.
bool tickPassed(QDeadlineTimer deadline)
{
    while (DataSync::pending()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace

bool BackofficeFixture::settle(int timeoutMs)
{
    // The client's side counts too: a request under way may not have reached the back office yet.
    if (!QTest::qWaitFor([this] { return HttpTransport::running() == 0 && server_.unansweredCount() == 0; }, timeoutMs))
        return false;
    QTest::qWait(30);
    return true;
}

bool BackofficeFixture::settleWithTick(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    return tickPassed(deadline) && settle(int(deadline.remainingTime()));
}

void BackofficeFixture::reset()
{
    // A tick still on its way from the last test's write would reload the next test's lists
    // after this reset: let it pass first.
    tickPassed(QDeadlineTimer(DataSync::kQuietMs * 10));
    server_.reset();
    shop_.reset();
}

void BackofficeFixture::pointClient()
{
    ApiClient::I().setApiBase(baseUrl().toString());
    ApiClient::I().setTimeouts({2000, 2000, 2000, 2000});
}

void BackofficeFixture::connectClient(const QString& role)
{
    pointClient();
    AppStorage::setToken(tokenFor(role));
}
