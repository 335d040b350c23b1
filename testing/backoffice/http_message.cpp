/*
 * Interprets a received request and builds the answers to it. HttpRequest::decode() starts from
 * the target, headers and raw body filled in by the connection and derives the path, endpoint,
 * query, fields and files; the media type decides which parser reads the body. A body that fails
 * its parser does not stop the request but is flagged in bodyMalformed. On the way out, Envelope
 * puts its data into a JSON object that HttpResponse::json() serializes, and reasonPhrase()
 * supplies the words of the status line.
 */
#include "testing/backoffice/http_message.h"

#include <algorithm>

namespace {

QByteArray formDecode(QByteArray piece)
{
    // Must precede the percent-decoding, or a plus sent as %2B would become a space too: "a+b%2Bc"
    // gives "a b+c".
    piece.replace('+', ' ');
    return QByteArray::fromPercentEncoding(piece);
}

// `name="value"` or `name=value` parameters of a header such as Content-Disposition.
QByteArray headerParam(const QByteArray& header, const QByteArray& name)
{
    for (const QByteArray& raw : header.split(';')) {
        const QByteArray item = raw.trimmed();
        const int eq = item.indexOf('=');
        // Only the header's side is lower-cased, so callers must pass `name` in lower case.
        if (eq < 0 || item.left(eq).trimmed().toLower() != name)
            continue;
        QByteArray value = item.mid(eq + 1).trimmed();
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

void HttpRequest::decode()
{
    // The target is split before it is decoded, so an encoded %3F stays part of the path.
    const qsizetype mark = target.indexOf('?');
    path = QString::fromUtf8(QByteArray::fromPercentEncoding(mark < 0 ? target : target.left(mark)));
    rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
    query = parseFormUrlEncoded(rawQuery);

    static const QString prefix = QStringLiteral("/app/api_mobile/");
    endpoint.clear();
    if (path.startsWith(prefix) && path.endsWith(QLatin1String(".php"))) {
        // For "/app/api_mobile/login.php" the prefix is 16 characters and the suffix 4, so of 25
        // characters the 5 from position 16 remain: "login".
        const QString name = path.mid(prefix.size(), path.size() - prefix.size() - 4);
        // A slash, dot or other sign in the name leaves the endpoint empty, as for "a/b.php".
        const bool plain = !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        });
        if (plain)
            endpoint = name;
    }

    // Reset first, so that decoding the same object again keeps nothing of an earlier body.
    body = Json::object();
    bodyMalformed = false;
    files.clear();
    if (rawBody.isEmpty())
        return;
    const QByteArray type = contentType();
    if (type == "application/json") {
        // The last argument turns exceptions off; a failed parse returns a discarded value, which
        // is replaced by null below.
        body = Json::parse(rawBody.constBegin(), rawBody.constEnd(), nullptr, false);
        if (body.is_discarded()) {
            body = nullptr;
            bodyMalformed = true;
        }
    } else if (type == "application/x-www-form-urlencoded") {
        body = parseFormUrlEncoded(rawBody);
    } else if (type == "multipart/form-data") {
        const QByteArray boundary = headerParam(header("Content-Type").value_or(QByteArray()), "boundary");
        // Parts read before a malformed one remain in body and files.
        bodyMalformed = !parseMultipart(rawBody, boundary, body, files);
    }
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const
{
    std::optional<QByteArray> found;
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            found = value;
    }
    return found;
}

QByteArray HttpRequest::contentType() const
{
    const QByteArray full = header("Content-Type").value_or(QByteArray());
    return full.split(';').first().trimmed().toLower();
}

QString HttpRequest::token() const
{
    if (const auto auth = header("Authorization")) {
        const QByteArray value = auth->trimmed();
        // 7 is the length of "Bearer " with its space. Another scheme, or a scheme without a
        // token, falls through to X-Auth-Token.
        if (value.size() > 7 && value.left(7).compare("Bearer ", Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value.mid(7).trimmed());
    }
    return QString::fromUtf8(header("X-Auth-Token").value_or(QByteArray()).trimmed());
}

HttpResponse HttpResponse::json(int status, const Json& value)
{
    HttpResponse r;
    r.status = status;
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    r.body = QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    return r;
}

HttpResponse HttpResponse::text(int status, const QByteArray& body, const QByteArray& contentType)
{
    HttpResponse r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

HttpResponse HttpResponse::html(int status, const QByteArray& body)
{
    return text(status, body, "text/html; charset=utf-8");
}

HttpResponse Envelope::ok(Json data)
{
    Json out = Json::object();
    out["success"] = true;
    // Data that is not an object is left out, and the answer is then just {"success": true}.
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it)
            out[it.key()] = it.value();
    }
    return HttpResponse::json(200, out);
}

HttpResponse Envelope::fail(int status, const QString& code, Json extra)
{
    Json out = Json::object();
    out["success"] = false;
    out["message"] = code.toStdString();
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it)
            out[it.key()] = it.value();
    }
    return HttpResponse::json(status, out);
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        // An unlisted status still gets some words for its status line.
        return "Status";
    }
}

Json parseFormUrlEncoded(const QByteArray& text)
{
    Json out = Json::object();
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        // Pairs are cut before they are decoded, so an encoded %26 or %3D stays in the text.
        // "a=1&b&c=" gives "1" for a and empty texts for b and c.
        const int eq = pair.indexOf('=');
        const QByteArray key = formDecode(eq < 0 ? pair : pair.left(eq));
        const QByteArray value = eq < 0 ? QByteArray() : formDecode(pair.mid(eq + 1));
        out[key.toStdString()] = value.toStdString();
    }
    return out;
}

bool parseMultipart(const QByteArray& body, const QByteArray& boundary, Json& fields, QList<UploadedFile>& files)
{
    if (boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    // Anything before the first delimiter is skipped.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    while (true) {
        pos += delimiter.size();
        // The two bytes after a delimiter decide: dashes end the body, a line break opens another
        // part, and anything else is malformed.
        if (body.mid(pos, 2) == "--")
            return true; // closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            return false;
        // The line break before a delimiter belongs to the delimiter, so searching for both
        // together keeps it out of the content.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0)
            return false;

        QByteArray disposition;
        QByteArray type;
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "content-disposition")
                disposition = line.mid(colon + 1).trimmed();
            else if (name == "content-type")
                type = line.mid(colon + 1).trimmed();
        }
        // With headerEnd 60 and next 75, the content starts at 64 and is 11 bytes long.
        const QByteArray content = body.mid(headerEnd + 4, next - headerEnd - 4);
        const QByteArray fieldName = headerParam(disposition, "name");
        // The mere presence of the parameter makes the part a file, even with an empty file name;
        // a part with neither a file name nor a field name is dropped.
        if (disposition.contains("filename=")) {
            files.append(
                {QString::fromUtf8(fieldName), QString::fromUtf8(headerParam(disposition, "filename")), type, content});
        } else if (!fieldName.isEmpty()) {
            fields[fieldName.toStdString()] = content.toStdString();
        }
        // Steps over the line break onto the delimiter, which the top of the loop then skips.
        pos = next + 2;
    }
}
