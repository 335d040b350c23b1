// The answer decoding with the envelope rules and the mapping of transport failures.
// Input: a first line "STATUS CONTENT-TYPE", then the body. Decode then classify gives a JSON
// object or throws ApiException, never anything else; a failure maps to one of the client's codes.
#include "core/api/api_client.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto [head, body] = fuzz::firstLine(fuzz::bytes(data, size));
    const qsizetype blank = head.indexOf(' ');
    TransportAnswer a;
    a.status = qBound(0, (blank < 0 ? head : head.left(blank)).toInt(), 999);
    if (blank >= 0)
        a.contentType = QString::fromUtf8(head.mid(blank + 1));
    a.url = QUrl(QStringLiteral("http://127.0.0.1:8765/app/api_mobile/fuzz.php"));
    a.body = body;

    if (const std::optional<Json> json = ApiClient::decodeJson(QString::fromUtf8(body)); json && !json->is_object())
        fuzz::broken("decodeJson gave something other than an object");

    try {
        const Json answer = ApiClient::classify("GET", a);
        if (!answer.is_object() || a.status >= 400)
            fuzz::broken("a success that is not an object, or of a failing status");
    } catch (const ApiException& e) {
        if (e.status() != a.status)
            fuzz::broken("the exception lost the status");
        (void)e.message();
        (void)e.fieldErrors();
        (void)e.isTransport();
        (void)e.toString();
    }

    // The same bytes as a transport failure: kind and cause from the status, texts from the body.
    TransportFailure f;
    f.kind = TransportFailure::Kind(a.status % 8);
    f.cause = TransportFailure::Cause((a.status / 8) % 4);
    f.causeText = QString::fromUtf8(body.left(200));
    f.message = a.contentType.value_or(QString());
    const ApiException e = ApiClient::failureException(a.url, "POST", f);
    static const QStringList kCodes = {ApiException::kTimeout, ApiException::kSslError, ApiException::kNoConnection,
                                       ApiException::kGeneric};
    if (!kCodes.contains(e.code()) || e.status() || e.body())
        fuzz::broken("a transport failure outside the client's codes");
    (void)f.describe();
    return 0;
}
