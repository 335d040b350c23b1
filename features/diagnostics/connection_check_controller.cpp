/*
 * Runs six connection checks one after another and turns each into an outcome of state, detail and
 * optional hint. run() fills `checks` with fresh rows, then for each index marks the row as
 * running, awaits probe_() and stores the result, so listeners see the progress row by row. The
 * two lookups judge their result themselves, while the four service calls mostly pass theirs to
 * judge(), which holds the shared rules. report() writes the rows as plain text.
 */
#include "features/diagnostics/connection_check_controller.h"

#include "core/api/api_client.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "core/version.h"
#include "features/diagnostics/host_lookup.h"

#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

namespace {

// The position is the step number: run() passes it to probe_(), so a new title needs its case
// there at the same place.
const char* const kTitles[] = {"diag.internet", "diag.dns", "diag.ping", "diag.signup", "diag.login", "diag.health"};

bool isTrue(const Json& map, const char* key)
{
    // Strict on purpose of the type: only the JSON boolean true counts, while 1 or "true" do not.
    const auto it = map.find(key);
    return it != map.end() && it->is_boolean() && it->get<bool>();
}

bool present(const Json& map, const char* key)
{
    // A key holding null is treated like a missing one.
    const auto it = map.find(key);
    return it != map.end() && !it->is_null();
}

QString lookupError(const std::optional<QHostInfo>& info)
{
    // No value means the time ran out. An answer without an error can still hold no address, which
    // is the last case below.
    if (!info)
        return QStringLiteral("Host lookup timed out after %1 s")
            .arg(ConnectionCheckController::kLookupTimeoutMs / 1000);
    if (info->error() != QHostInfo::NoError)
        return info->errorString();
    return QStringLiteral("No address found");
}

bool resolved(const std::optional<QHostInfo>& info)
{
    // When this is true, `info` has a value and at least one address, so callers may use both
    // without a further test.
    return info && info->error() == QHostInfo::NoError && !info->addresses().isEmpty();
}

} // namespace

ConnectionCheckController::ConnectionCheckController(QObject* parent) : Controller(parent) {}

ConnectionCheckController::~ConnectionCheckController() = default;

QString ConnectionCheckController::apiRoot()
{
    return ApiClient::I().apiBase() + QStringLiteral("/app/api_mobile");
}

// These names are not translated, so a report shows the same states in every language.
QString ConnectionCheckController::stateName(CheckState state)
{
    switch (state) {
    case CheckState::Wait:
        return QStringLiteral("WAIT");
    case CheckState::Run:
        return QStringLiteral("RUN");
    case CheckState::Ok:
        return QStringLiteral("OK");
    case CheckState::Warn:
        return QStringLiteral("WARN");
    case CheckState::Fail:
        return QStringLiteral("FAIL");
    }
    return {};
}

QString ConnectionCheckController::head(const RawResult& r)
{
    // The URL stands on its own line, followed by a line such as "HTTP 200 · application/json · 84
    // ms"; a missing status or type shows as "-".
    QString text = r.url + QStringLiteral("\nHTTP ") + (r.status ? QString::number(*r.status) : QStringLiteral("-"))
                   + QStringLiteral(" · ") + r.contentType.value_or(QStringLiteral("-")) + QStringLiteral(" · ")
                   + QString::number(r.ms) + QStringLiteral(" ms");
    if (r.redirected)
        text += QStringLiteral(" · redirected");
    return text;
}

// The order matters: the first test makes sure of a status, the 404 test comes before the body is
// looked at, and the JSON test makes sure of `r.json` before `success` is read from it. `extra` is
// shown only when the outcome is Ok.
CheckOutcome ConnectionCheckController::judge(const RawResult& r, bool needSuccess, const std::optional<QString>& extra)
{
    if (r.error || !r.status) {
        const QString error = r.error.value_or(QString());
        // The kind of failure is known only from the error's text, and the comparison is
        // case-sensitive, hence both spellings.
        const bool ssl = error.contains(QLatin1String("Handshake")) || error.contains(QLatin1String("CERTIFICATE"))
                         || error.contains(QLatin1String("certificate"));
        return {CheckState::Fail, r.url + QLatin1Char('\n') + error,
                ssl ? QStringLiteral("diag.hint_ssl") : QStringLiteral("diag.hint_unreachable")};
    }
    const int status = *r.status;
    const QString withSnippet = head(r) + QLatin1Char('\n') + r.snippet();
    // Tested ahead of the JSON, so a 404 fails even when its body is valid JSON.
    if (status == 404)
        return {CheckState::Fail, withSnippet, QStringLiteral("diag.hint_404")};
    if (!r.json) {
        QString hint;
        // The first match wins: a 503 page that mentions captcha counts as blocked, a plain 502
        // page gets the 500 hint and an HTML page with 200 the html hint.
        if (status == 403 || r.body.contains(QLatin1String("cloudflare")) || r.body.contains(QLatin1String("captcha")))
            hint = QStringLiteral("diag.hint_blocked");
        else if (status < 500)
            hint = QStringLiteral("diag.hint_html");
        else
            hint = QStringLiteral("diag.hint_500");
        return {CheckState::Fail, withSnippet, hint};
    }
    // The service did answer in JSON, so this is a warning and not a failure. A 200 without
    // `success` gets no hint, a 500 does.
    if (needSuccess && !isTrue(*r.json, "success")) {
        std::optional<QString> hint;
        if (status >= 500)
            hint = QStringLiteral("diag.hint_500");
        return {CheckState::Warn, withSnippet, hint};
    }
    QString detail = head(r);
    if (extra)
        detail += QLatin1Char('\n') + *extra;
    return {CheckState::Ok, detail, std::nullopt};
}

QCoro::Task<> ConnectionCheckController::run()
{
    // A second start during a run leaves the rows of the first alone.
    if (running.get())
        co_return;
    QList<ConnectionCheckRow> rows;
    for (const char* title : kTitles)
        rows.append({QString::fromLatin1(title), {}});
    running.set(true);
    checks.assign(rows);

    // The controller can be destroyed during any of the waits below, and `checks` with it.
    QPointer<ConnectionCheckController> self(this);
    // A failed step does not end the run; the later ones are still probed.
    for (int i = 0; i < int(std::size(kTitles)); ++i) {
        checks.update([i](QList<ConnectionCheckRow>& list) { list[i].outcome.state = CheckState::Run; });
        const CheckOutcome outcome = co_await probe_(i);
        // A closed page stores nothing more.
        if (!self)
            co_return;
        // Replaces the whole outcome, and with it the Run state set before the probe.
        checks.update([i, &outcome](QList<ConnectionCheckRow>& list) { list[i].outcome = outcome; });
    }
    running.set(false);
}

bool ConnectionCheckController::allOk() const
{
    // Before the first run there are no rows, and the loop alone would call that a success.
    if (checks.isEmpty())
        return false;
    for (const ConnectionCheckRow& row : checks) {
        // A warning is enough to make the answer false.
        if (row.outcome.state != CheckState::Ok)
            return false;
    }
    return true;
}

QCoro::Task<CheckOutcome> ConnectionCheckController::probe_(int step)
{
    switch (step) {
    case 0:
        co_return co_await internet_();
    case 1:
        co_return co_await dns_();
    case 2:
        co_return co_await ping_();
    case 3:
        co_return co_await signup_();
    case 4:
        co_return co_await login_();
    // Step 5, the last index of the titles, arrives here.
    default:
        co_return co_await health_();
    }
}

QCoro::Task<CheckOutcome> ConnectionCheckController::internet_()
{
    // A local copy, because the controller may be gone when the lookup ends; the lines after the
    // wait use only locals.
    const QString host = publicHost_;
    const std::optional<QHostInfo> info = co_await lookupHost(host, std::chrono::milliseconds(kLookupTimeoutMs));
    if (!resolved(info))
        co_return CheckOutcome{CheckState::Fail, lookupError(info), QStringLiteral("diag.hint_internet")};
    co_return CheckOutcome{CheckState::Ok, host + QStringLiteral(" → ") + info->addresses().first().toString(),
                           std::nullopt};
}

QCoro::Task<CheckOutcome> ConnectionCheckController::dns_()
{
    // Only the host of the API base is looked up, without scheme, port or path.
    const QString host = QUrl(ApiClient::I().apiBase()).host();
    const std::optional<QHostInfo> info = co_await lookupHost(host, std::chrono::milliseconds(kLookupTimeoutMs));
    if (!resolved(info))
        co_return CheckOutcome{CheckState::Fail, host + QLatin1Char('\n') + lookupError(info),
                               QStringLiteral("diag.hint_dns")};
    QStringList addresses;
    // At most three addresses are listed; with fewer, mid() returns those there are.
    for (const QHostAddress& a : info->addresses().mid(0, 3))
        addresses << a.toString();
    co_return CheckOutcome{CheckState::Ok, host + QStringLiteral(" → ") + addresses.join(QStringLiteral(", ")),
                           std::nullopt};
}

QCoro::Task<CheckOutcome> ConnectionCheckController::ping_()
{
    const RawResult r = co_await ApiClient::I().probe(QStringLiteral("ping"));
    std::optional<QString> extra;
    if (r.json && present(*r.json, "api_version"))
        extra = QStringLiteral("api_version ") + JsonRead::str(*r.json, "api_version");
    co_return judge(r, true, extra);
}

QCoro::Task<CheckOutcome> ConnectionCheckController::signup_()
{
    const RawResult r = co_await ApiClient::I().probe(QStringLiteral("lookup_signup"));
    std::optional<QString> extra;
    // The key is tested before it is read, since `[]` on a constant JSON object requires that it
    // exists.
    if (r.json && r.json->contains("store_types") && (*r.json)["store_types"].is_array()) {
        // A missing `countries` becomes a null value, so the line can read "store_types 12 ·
        // countries null".
        const Json& countries = r.json->contains("countries") ? (*r.json)["countries"] : Json();
        extra = QStringLiteral("store_types ") + QString::number((*r.json)["store_types"].size())
                + QStringLiteral(" · countries ")
                + (countries.is_array() ? QString::number(countries.size()) : QStringLiteral("null"));
    }
    co_return judge(r, true, extra);
}

QCoro::Task<CheckOutcome> ConnectionCheckController::login_()
{
    const RawResult r =
        co_await ApiClient::I().probe(QStringLiteral("auth_login"), QStringLiteral("POST"), Json::object());
    // Refusing an empty sign-in is the answer of a service that works.
    if (r.json && JsonRead::str(*r.json, "message") == QLatin1String("missing_credentials"))
        co_return CheckOutcome{CheckState::Ok, head(r) + QStringLiteral("\nmissing_credentials ✓"), std::nullopt};
    // Here a JSON answer other than a 404 is enough, whatever its `success` says.
    co_return judge(r, false);
}

QCoro::Task<CheckOutcome> ConnectionCheckController::health_()
{
    const RawResult r = co_await ApiClient::I().probe(QStringLiteral("health"));
    // Without a list of steps the answer is judged like the other calls; with one, the steps alone
    // decide.
    if (!r.json || !r.json->contains("steps") || !(*r.json)["steps"].is_array())
        co_return judge(r, true);
    QStringList lines;
    bool failed = false;
    for (const Json& step : (*r.json)["steps"]) {
        // An entry that is not an object is passed over and does not count as failed.
        if (!step.is_object())
            continue;
        const bool ok = isTrue(step, "ok");
        // One failed step is remembered to the end, and a step without `ok` set to true is a
        // failed one.
        failed = failed || !ok;
        QString line =
            (ok ? QStringLiteral("✓") : QStringLiteral("✗")) + QLatin1Char(' ') + JsonRead::str(step, "step");
        if (present(step, "info"))
            line += QStringLiteral(" · ") + JsonRead::str(step, "info");
        // The error goes on an indented line of its own under the step.
        if (present(step, "error"))
            line += QStringLiteral("\n   ") + JsonRead::str(step, "error");
        lines << line;
    }
    const QString detail = head(r) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    if (failed)
        co_return CheckOutcome{CheckState::Fail, detail, QStringLiteral("diag.hint_health")};
    co_return CheckOutcome{CheckState::Ok, detail, std::nullopt};
}

QString ConnectionCheckController::report() const
{
    QStringList lines;
    lines << QStringLiteral("Tolvaren connection check");
    lines << QStringLiteral("app ") + QStringLiteral(TOLVAREN_VERSION_TEXT) + QStringLiteral(" · windows ")
                 + QSysInfo::prettyProductName();
    lines << QStringLiteral("API: ") + apiRoot();
    lines << QString();
    for (const ConnectionCheckRow& row : checks) {
        lines << QLatin1Char('[') + stateName(row.outcome.state) + QStringLiteral("] ") + tx(row.title);
        // Added even when empty, so each row takes at least a title, a detail and a blank line.
        lines << row.outcome.detail;
        lines << QString();
    }
    // This error comes from the API client and not from the rows, so it is added even when each
    // check passed.
    if (const std::optional<ApiException>& last = ApiClient::I().lastError()) {
        lines << QStringLiteral("last error: ") + last->code();
        lines << last->detail().value_or(QString());
    }
    return lines.join(QLatin1Char('\n'));
}
