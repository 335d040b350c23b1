/*
 * Sends the application's requests to the back office and turns each outcome into a JSON object,
 * file bytes, a probe report or an ApiException. get(), post() and upload() clean the values,
 * build a request and hand it to send_(), which runs the transport, classifies the answer, records
 * the last error and calls the sign-out and maintenance hooks. get() also stores cacheable answers
 * and falls back on them when the network fails; post() and upload() tell DataSync after success.
 * download() and probe() run the transport themselves and bypass the hooks.
 */
#include "core/api/api_client.h"

#include "core/api/api_cache.h"
#include "core/api/data_sync.h"
#include "core/net/net_status.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "core/utils/json_limits.h"
#include "core/utils/json_read.h"
#include "core/utils/latin_digits.h"
#include "core/version.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QtDebug>

#include <string_view>
#include <utility>

namespace {

// Starts with a slash, which is why apiBase_ is kept without one at its end.
const QString kApiPath = QStringLiteral("/app/api_mobile/");

// Logged without query, body or headers, so no token or password can reach a log line.
void logLine(const QByteArray& method, const QString& endpoint, const QString& outcome, qint64 ms)
{
    // The three texts are filled in a single pass, so a percent sign inside one of them is not
    // taken for a marker; the number then fills %4.
    qDebug().noquote()
        << QStringLiteral("[API] %1 %2 → %3 · %4 ms").arg(QString::fromLatin1(method), endpoint, outcome).arg(ms);
}

QByteArray dumpUtf8(const Json& v)
{
    return QByteArray::fromStdString(v.dump());
}

} // namespace

// The first call creates the client and with it nam_, which Qt ties to the calling thread, so the
// first call and the requests belong on the same thread.
ApiClient& ApiClient::I()
{
    // Never destroyed: requests may still be winding down while the process exits.
    static ApiClient* instance = new ApiClient;
    return *instance;
}

ApiClient::ApiClient() : apiBase_(defaultApiBase()) {}

// An environment variable that is set but empty counts as unset. All trailing slashes go, so
// "host//" becomes "host".
QString ApiClient::defaultApiBase()
{
    const QByteArray env = qgetenv("TOLVAREN_API_BASE");
    QString base = env.isEmpty() ? QStringLiteral(TOLVAREN_DEFAULT_API_BASE) : QString::fromUtf8(env);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// Trims as defaultApiBase() does, so apiBase_ never ends in a slash whichever of the two set it.
// The address is not checked here; baseProblem() is a separate call.
void ApiClient::setApiBase(const QString& base)
{
    apiBase_ = base;
    while (apiBase_.endsWith(QLatin1Char('/')))
        apiBase_.chop(1);
}

// The endpoint is a bare name: "ping" becomes the base followed by "/app/api_mobile/ping.php".
QUrl ApiClient::endpointUrl(const QString& endpoint) const
{
    return QUrl(apiBase_ + kApiPath + endpoint + QStringLiteral(".php"));
}

std::optional<QString> ApiClient::baseProblem(const QString& base)
{
    const QUrl url(base, QUrl::StrictMode);
    const QString host = url.host();
    const QString setting = QStringLiteral("The back office address (TOLVAREN_API_BASE) ") + base;
    if (!url.isValid() || host.isEmpty())
        return setting + QStringLiteral(" is not an address.");
    if (url.scheme() == QLatin1String("https"))
        return std::nullopt;
    if (url.scheme() == QLatin1String("http")) {
        // QHostAddress reads only literal IP addresses. A host name gives a null address, which is
        // not loopback, so "localhost" needs its own test.
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return std::nullopt;
        return setting + QStringLiteral(" uses plain http to a host that is not this computer; it must be https.");
    }
    return setting + QStringLiteral(" must be an https address.");
}

bool ApiClient::isPublicEndpoint(const QString& endpoint)
{
    // send_() asks this list before it signs out: a 401 from auth_login means the login was
    // refused, not that a session has ended.
    static const QStringList kPublic = {
        QStringLiteral("auth_login"),    QStringLiteral("auth_register"),    QStringLiteral("auth_forgot_password"),
        QStringLiteral("lookup_signup"), QStringLiteral("lookup_countries"), QStringLiteral("ping"),
    };
    return kPublic.contains(endpoint);
}

// Null stays null, which the callers read as "no values"; any other value that is not an object
// becomes an empty object.
Json ApiClient::clean_(const Json& values)
{
    if (values.is_null())
        return nullptr;
    Json out = Json::object();
    if (!values.is_object())
        return out;
    for (const auto& [key, value] : values.items()) {
        // A null entry is left out altogether, so the service sees no such parameter rather than
        // an empty one.
        if (value.is_null())
            continue;
        if (value.is_boolean()) {
            out[key] = value.get<bool>() ? 1 : 0;
        } else if (value.is_string()) {
            // A field whose name contains "pass" in any letter case, such as "newPassword", goes
            // out exactly as typed; converting its digits would change the password. Other strings
            // get Latin digits.
            const QString k = QString::fromStdString(key).toLower();
            if (k.contains(QLatin1String("pass")))
                out[key] = value;
            else
                out[key] = toLatinDigits(QString::fromStdString(value.get<std::string>())).toStdString();
        } else {
            // Numbers, arrays and nested objects pass as they are; strings inside them are not
            // converted.
            out[key] = value;
        }
    }
    return out;
}

// Encodes each name and value on its own before joining, so '&' and '=' inside a value cannot
// split the query: q with the value "a+b&c" becomes "q=a%2Bb%26c".
QUrl ApiClient::queryUrl_(const QString& endpoint, const Json& query) const
{
    QUrl url = endpointUrl(endpoint);
    if (!query.is_object() || query.empty())
        return url;
    // Built by hand: QUrlQuery leaves "+" as it is, which the service would read as a blank.
    QByteArray text;
    for (const auto& [key, value] : query.items()) {
        if (!text.isEmpty())
            text += '&';
        text +=
            QUrl::toPercentEncoding(QString::fromStdString(key)) + '=' + QUrl::toPercentEncoding(JsonRead::text(value));
    }
    // The text is pure ASCII after encoding, so Latin-1 loses nothing, and strict mode takes the
    // percent sequences as already encoded.
    url.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
    return url;
}

// With the default settings an ordinary request gets 20000 + 0 + 30000 = 50000 ms in total, and an
// upload 20000 + 60000 + 30000 = 110000 ms.
TransportTimeouts ApiClient::timeoutsFor_(int sendMs, int receiveMs) const
{
    // The whole exchange gets no more than its phases together could take.
    return {timeouts_.connectMs, sendMs, receiveMs, timeouts_.connectMs + sendMs + receiveMs};
}

TransportTimeouts ApiClient::defaultTimeouts_() const
{
    return timeoutsFor_(0, timeouts_.receiveMs);
}

// Reads token and language anew for each request, so a change of either shows from the next
// request on. The body limit is the one for JSON answers; download() raises it afterwards.
TransportRequest ApiClient::request_(QByteArray method, QUrl url, TransportTimeouts timeouts) const
{
    TransportRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.timeouts = timeouts;
    r.maxBodyBytes = kMaxAnswerBytes;
    r.headers.emplaceBack("Accept", "application/json");
    const std::optional<QString> token = AppStorage::token();
    // An empty token is treated as none and adds no header. send_() later finds the sent token
    // through X-Auth-Token, so that name must stay the same in both places.
    if (token && !token->isEmpty()) {
        r.headers.emplaceBack("Authorization", "Bearer " + token->toUtf8());
        r.headers.emplaceBack("X-Auth-Token", token->toUtf8());
    }
    QString lang = Translation::instance().language();
    if (lang.isEmpty())
        lang = AppStorage::locale();
    r.headers.emplaceBack("X-Lang", lang.toUtf8());
    r.headers.emplaceBack("X-Platform", "windows");
    r.headers.emplaceBack("X-App-Version", TOLVAREN_VERSION_TEXT);
    return r;
}

QString ApiClient::snippet_(const QString& body)
{
    return squeezedText(body, 300);
}

// Builds the exception without status or body, which keeps send_() from running its hooks for a
// request that got no answer.
ApiException ApiClient::failureException(const QUrl& address, const QByteArray& method, const TransportFailure& f)
{
    using K = TransportFailure::Kind;
    using C = TransportFailure::Cause;
    QString code;
    // The order decides the code. A timeout wins over any cause, and a connection error caused by
    // TLS becomes kSslError rather than kNoConnection. get() serves its offline copy for all three
    // of these codes, but not for kGeneric.
    if (f.isTimeout())
        code = ApiException::kTimeout;
    else if (f.kind == K::BadCertificate)
        code = ApiException::kSslError;
    else if (f.kind == K::ConnectionError)
        code = f.cause == C::TlsHandshake || f.cause == C::Tls ? ApiException::kSslError : ApiException::kNoConnection;
    else if (f.cause == C::TlsHandshake || f.cause == C::Tls)
        code = ApiException::kSslError;
    else if (f.cause == C::Socket)
        code = ApiException::kNoConnection;
    else
        code = ApiException::kGeneric;
    const QString detail =
        QString::fromLatin1(method) + QLatin1Char(' ') + address.toString() + QLatin1Char('\n') + f.describe();
    return ApiException(code, std::nullopt, std::nullopt, detail);
}

Json ApiClient::classify(const QByteArray& method, const TransportAnswer& a)
{
    return classify_(method, a, nullptr);
}

// Accepts an answer only when it holds a JSON object, its status is below 400 and "success" is not
// false; everything else is thrown. `text` is written on acceptance alone, and only if the body
// parsed as it stands.
Json ApiClient::classify_(const QByteArray& method, const TransportAnswer& a, std::string* text)
{
    // Comes before any parsing because the body of an oversized answer is not complete.
    if (a.tooLarge) {
        const QString detail = QString::fromLatin1(method) + QLatin1Char(' ') + a.url.toString()
                               + QStringLiteral(" → HTTP ") + QString::number(a.status)
                               + QStringLiteral(" · answer larger than %1 bytes").arg(kMaxAnswerBytes);
        throw ApiException(ApiException::kInvalidResponse, a.status, std::nullopt, detail);
    }
    std::string_view plain;
    std::optional<Json> json = decodeBytes_(a.body, &plain);
    // The empty iterator is only a placeholder when there is no JSON; each later comparison tests
    // `json` first and never touches it. Only a boolean false refuses, so an object without
    // "success" passes.
    const auto success = json ? std::as_const(*json).find("success") : Json::const_iterator{};
    const bool refused = json && success != json->cend() && success->is_boolean() && !success->get<bool>();
    if (json && a.status < 400 && !refused) {
        // `plain` points into the bytes of a.body, so the text is copied here while the answer is
        // still alive.
        if (text)
            *text = std::string(plain);
        return std::move(*json);
    }

    const auto message = json ? std::as_const(*json).find("message") : Json::const_iterator{};
    // The service's own message becomes the error code, and this is the one throw that carries the
    // body. send_() relies on that to tell the service's verdicts from those of a proxy or web
    // server.
    if (json && message != json->cend() && !message->is_null()) {
        const QString code = JsonRead::str(*json, "message");
        QString detail = QString::fromLatin1(method) + QLatin1Char(' ') + a.url.toString() + QStringLiteral(" → ")
                         + QString::number(a.status) + QStringLiteral(" · ") + code;
        const auto error = std::as_const(*json).find("error");
        if (error != json->cend() && !error->is_null())
            detail += QLatin1Char('\n') + JsonRead::str(*json, "error");
        throw ApiException(code, a.status, *json, detail);
    }

    // Without a message the status chooses the code. A 200 carrying an HTML page, or "success"
    // false without a message, falls below 500 and becomes kInvalidResponse; a 502 becomes
    // kServerError.
    QString code;
    if (a.status == 404)
        code = ApiException::kEndpointMissing;
    else if (a.status == 403)
        code = ApiException::kServerBlocked;
    else if (a.status < 500)
        code = ApiException::kInvalidResponse;
    else
        code = ApiException::kServerError;
    const QString detail = QString::fromLatin1(method) + QLatin1Char(' ') + a.url.toString()
                           + QStringLiteral(" → HTTP ") + QString::number(a.status) + QStringLiteral(" · ")
                           + a.contentType.value_or(QStringLiteral("-")) + QLatin1Char('\n')
                           + snippet_(QString::fromUtf8(a.body));
    throw ApiException(code, a.status, std::nullopt, detail);
}

// `text` is written after the suspension, so what it points to must live until this task ends;
// get() keeps it in its own coroutine frame.
QCoro::Task<Json> ApiClient::send_(QString endpoint, TransportRequest req, std::string* text)
{
    // Method and token are copied out first, because the request is moved into the transport
    // below.
    const QByteArray method = req.method;
    QByteArray sentToken;
    for (const auto& [name, value] : std::as_const(req.headers)) {
        if (name == "X-Auth-Token")
            sentToken = value;
    }
    QElapsedTimer clock;
    clock.start();
    const TransportOutcome out = co_await HttpTransport::run(&nam_, std::move(req));

    if (out.failure) {
        ApiException e = failureException(endpointUrl(endpoint), method, *out.failure);
        logLine(method, endpoint, e.code(), clock.elapsed());
        // Recorded before the throw, so lastError_ is set even when get() then answers from the
        // offline copy.
        lastError_ = e;
        throw e;
    }

    const TransportAnswer& a = *out.answer;
    try {
        Json answer = classify_(method, a, text);
        logLine(method, endpoint, QString::number(a.status), clock.elapsed());
        co_return answer;
    } catch (const ApiException& e) {
        logLine(method, endpoint, QString::number(a.status) + QLatin1Char(' ') + e.code(), clock.elapsed());
        // Only the service's own answers (they come with their body) sign out or open maintenance.
        if (const std::optional<Json>& body = e.body()) {
            // A 401 to a request that went without the token (another origin's) is that request's
            // error, never a verdict on the session; nor is one to a token the session has replaced
            // while the request was under way (back from a staff account, another branch).
            const bool sameToken = sentToken == AppStorage::token().value_or(QString()).toUtf8();
            // All conditions must hold to sign out. If the user has signed in again while the
            // request was under way, sentToken differs from the stored token and the new session
            // stays.
            if (a.status == 401 && !isPublicEndpoint(endpoint) && !a.credentialsDropped && sameToken && onUnauthorized)
                onUnauthorized();
            // The hook receives the "maintenance" object when the body has one, and none
            // otherwise. It runs before the rethrow, so the application has reacted by the time
            // the caller sees the exception.
            if (e.isMaintenance() && onMaintenance) {
                const auto m = body->find("maintenance");
                onMaintenance(m != body->end() && m->is_object() ? std::optional<Json>(*m) : std::nullopt);
            }
        }
        lastError_ = e;
        throw;
    }
}

void ApiClient::net_(bool reached)
{
    // There may be no NetStatus instance; the report is then dropped.
    NetStatus* status = NetStatus::I();
    if (!status)
        return;
    if (reached)
        status->apiReached();
    else
        status->apiUnreachable();
}

// Tries the network first; the stored copy serves only when the request fails with a network code.
QCoro::Task<Json> ApiClient::get(QString endpoint, Json query)
{
    const Json q = clean_(query);
    const bool cacheable = ApiCache::cacheable(endpoint, q);
    // Built before the request is awaited, so an answer that arrives after a change of account is
    // still filed under the account that asked for it.
    const QString key = cacheable ? ApiCache::key(endpoint, q) : QString();
    try {
        // The answer's text as it came, kept for the offline copy when it parsed as it stands.
        std::string text;
        Json answer = co_await send_(endpoint, request_("GET", queryUrl_(endpoint, q), defaultTimeouts_()),
                                     cacheable ? &text : nullptr);
        net_(true);
        // Text that parsed as it stood is stored without serialising it again. It is empty when
        // the JSON had to be cut out of stray text, and then the parsed answer is stored instead.
        if (cacheable && !text.empty())
            ApiCache::writeText(key, std::move(text));
        else if (cacheable)
            ApiCache::write(key, answer);
        co_return answer;
    } catch (const ApiException& e) {
        // Any other error is an answer from the other side, and an old copy must not hide it.
        if (!e.isNetwork())
            throw;
        net_(false);
        if (cacheable) {
            // The added "_offline" field lets the caller tell a stored copy from a fresh answer;
            // the stored text itself does not contain it.
            if (std::optional<Json> copy = ApiCache::read(key)) {
                (*copy)["_offline"] = true;
                co_return *copy;
            }
        }
        throw;
    }
}

QCoro::Task<Json> ApiClient::post(QString endpoint, Json data)
{
    const Json cleaned = clean_(data);
    TransportRequest r = request_("POST", endpointUrl(endpoint), defaultTimeouts_());
    r.headers.emplaceBack("Content-Type", "application/json");
    // The body is always a JSON object: no data is sent as {}.
    r.body = dumpUtf8(cleaned.is_null() ? Json::object() : cleaned);
    Json answer = co_await send_(endpoint, std::move(r));
    // Reached only on success, since send_() throws otherwise.
    DataSync::changed(endpoint);
    co_return answer;
}

// Sends the fields first and the file last, as one multipart form. A file that cannot be opened
// throws before anything is sent, and only its name, not its path, goes into the detail.
QCoro::Task<Json> ApiClient::upload(QString endpoint, QString filePath, QString fileField, Json fields)
{
    const Json cleaned = clean_(fields);
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly))
        throw ApiException(ApiException::kGeneric, std::nullopt, std::nullopt,
                           QStringLiteral("cannot read ") + QFileInfo(filePath).fileName());

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // A quote would end the quoted name early, so it is written as %22.
    const auto disposition = [](const QString& name) {
        return QStringLiteral("form-data; name=\"%1\"")
            .arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("%22")));
    };
    if (cleaned.is_object()) {
        for (const auto& [key, value] : cleaned.items()) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition(QString::fromStdString(key)));
            part.setBody(JsonRead::text(value).toUtf8());
            form->append(part);
        }
    }
    // The name is the path's last segment; paths may come with either separator.
    QString fileName = filePath.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    QHttpPart filePart;
    filePart.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        disposition(fileField)
            + QStringLiteral("; filename=\"%1\"").arg(fileName.replace(QLatin1Char('"'), QStringLiteral("%22"))));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QMimeDatabase().mimeTypeForFile(filePath).name());
    // Qt does not take ownership of a body device, yet reads from it while sending. Making the
    // file a child of the form keeps it open as long as the form exists.
    filePart.setBodyDevice(file.get());
    // The parent is set before release(), so the file has an owner at every moment.
    file->setParent(form);
    file.release();
    form->append(filePart);

    TransportRequest r =
        request_("POST", endpointUrl(endpoint), timeoutsFor_(timeouts_.uploadSendMs, timeouts_.receiveMs));
    r.multipart = form;
    Json answer = co_await send_(endpoint, std::move(r));
    DataSync::changed(endpoint);
    co_return answer;
}

// Returns the file's bytes untouched. Since it does not pass through send_(), its errors neither
// reach lastError_ nor run the hooks.
QCoro::Task<QByteArray> ApiClient::download(Json query)
{
    const QString endpoint = QStringLiteral("reports_export");
    const QByteArray method = "GET";
    QElapsedTimer clock;
    clock.start();
    TransportRequest req =
        request_(method, queryUrl_(endpoint, clean_(query)), timeoutsFor_(0, timeouts_.downloadReceiveMs));
    // Replaces the limit set by request_(): 256 MiB instead of 32 MiB.
    req.maxBodyBytes = kMaxDownloadBytes;
    const TransportOutcome out = co_await HttpTransport::run(&nam_, std::move(req));
    if (out.failure) {
        using C = TransportFailure::Cause;
        const TransportFailure& f = *out.failure;
        QString code = ApiException::kGeneric;
        if (f.cause == C::TlsHandshake)
            code = ApiException::kSslError;
        else if (f.kind == TransportFailure::Kind::ConnectionError)
            code = ApiException::kNoConnection;
        logLine(method, endpoint, code, clock.elapsed());
        throw ApiException(code, std::nullopt, std::nullopt, f.describe());
    }
    const TransportAnswer& a = *out.answer;
    if (a.tooLarge) {
        logLine(method, endpoint, QString::number(a.status) + QStringLiteral(" too large"), clock.elapsed());
        throw ApiException(ApiException::kInvalidResponse, a.status, std::nullopt,
                           QStringLiteral("answer larger than %1 bytes").arg(kMaxDownloadBytes));
    }
    // A file is recognised by not being JSON, and a missing content type counts as a file. JSON
    // here means the service sent a message instead of the export, even with status 200.
    if (a.status < 400 && !a.contentType.value_or(QString()).contains(QLatin1String("json"))) {
        logLine(method, endpoint, QString::number(a.status), clock.elapsed());
        net_(true);
        co_return a.body;
    }
    // decodeJson() yields objects only, so the lookup of "message" needs no type check.
    const std::optional<Json> json = decodeJson(a.body);
    QString code = ApiException::kGeneric;
    if (json && json->contains("message"))
        code = JsonRead::str(*json, "message");
    logLine(method, endpoint, QString::number(a.status) + QLatin1Char(' ') + code, clock.elapsed());
    throw ApiException(code, a.status, json);
}

// Reports what came back without judging it: an error status fills the result like any other. Data
// goes out without clean_(), and only for "POST"; any other method is sent as GET.
QCoro::Task<RawResult> ApiClient::probe(QString endpoint, QString method, Json data)
{
    QElapsedTimer clock;
    clock.start();
    RawResult r;
    try {
        const bool isPost = method == QLatin1String("POST");
        TransportRequest req = request_(isPost ? "POST" : "GET", endpointUrl(endpoint), defaultTimeouts_());
        if (isPost) {
            req.headers.emplaceBack("Content-Type", "application/json");
            req.body = dumpUtf8(data.is_null() ? Json::object() : data);
        }
        const TransportOutcome out = co_await HttpTransport::run(&nam_, std::move(req));
        r.ms = clock.elapsed();
        if (out.failure) {
            r.url = out.url.toString();
            r.error = out.failure->describe();
        } else {
            const TransportAnswer& a = *out.answer;
            r.url = a.url.toString();
            r.status = a.status;
            r.contentType = a.contentType;
            r.body = QString::fromUtf8(a.body);
            r.json = decodeJson(a.body);
            r.redirected = a.redirected;
            // The error is set beside the status and the body, which here is not the full answer.
            if (a.tooLarge)
                r.error = QStringLiteral("answer larger than %1 bytes").arg(kMaxAnswerBytes);
        }
    } catch (const std::exception& e) {
        // Starts from a fresh result so that no half-filled fields remain, then restores the
        // address and the time.
        r = RawResult{};
        r.url = endpointUrl(endpoint).toString();
        r.ms = clock.elapsed();
        r.error = QString::fromUtf8(e.what());
    }
    co_return r;
}

std::optional<Json> ApiClient::decodeJson(const QByteArray& bytes)
{
    return decodeBytes_(bytes, nullptr);
}

// Tries the bytes directly first, which spares a conversion to QString and back. `plain` is set
// only on that way and points into `bytes`, so it must not outlive them.
std::optional<Json> ApiClient::decodeBytes_(const QByteArray& bytes, std::string_view* plain)
{
    // JSON's own blanks and the other ASCII ones QString::trimmed takes away.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::string_view t(bytes.constData(), size_t(bytes.size()));
    const auto trim = [&] {
        while (!t.empty() && blank(t.front()))
            t.remove_prefix(1);
        while (!t.empty() && blank(t.back()))
            t.remove_suffix(1);
    };
    // Trimmed on both sides of the byte order mark: blanks may stand before it, and others may
    // follow it.
    trim();
    if (t.substr(0, 3) == "\xEF\xBB\xBF") {
        t.remove_prefix(3);
        trim();
    }
    // A whole parse that succeeds has met only valid UTF-8 and JSON's blanks around it, so the
    // text overload would give the same; anything else (stray text, other blanks, bad bytes) goes
    // the text's way.
    if (!t.empty()) {
        if (std::optional<Json> whole = JsonLimits::parse(t)) {
            // A body that parses as a whole but is a list or a number is final; it is not searched
            // for an object inside.
            if (!whole->is_object())
                return std::nullopt;
            if (plain)
                *plain = t;
            return whole;
        }
    }
    // fromUtf8() puts replacement characters in place of bad bytes, so one broken character need
    // not cost the whole answer.
    return decodeJson(QString::fromUtf8(bytes));
}

// Accepts objects only; an empty text, or one without a readable object, gives none.
std::optional<Json> ApiClient::decodeJson(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QChar(0xFEFF)))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;

    // None when the text does not parse or is nested too deeply; else the value, of any JSON type.
    const auto parse = [](const QString& s) { return JsonLimits::parse(s.toStdString()); };

    if (const std::optional<Json> whole = parse(t))
        return whole->is_object() ? whole : std::nullopt;

    // Stray text around the object (a PHP warning, say): take the first '{"' through the last '}'.
    const qsizetype open = t.indexOf(QStringLiteral("{\""));
    const qsizetype close = t.lastIndexOf(QLatin1Char('}'));
    // In `Warning: x {"success":true} tail` the object opens at 11 and closes at 26, so 16
    // characters are parsed. A '}' that stands only before the opening leaves nothing to cut out.
    if (open < 0 || close < 0 || open >= close)
        return std::nullopt;
    const std::optional<Json> inner = parse(t.mid(open, close - open + 1));
    if (inner && inner->is_object())
        return inner;
    return std::nullopt;
}
