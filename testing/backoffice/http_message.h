// One HTTP request as the test back office received it, and the answer it sends back.
#pragma once

#include "core/utils/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct UploadedFile {
    QString field;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    int seq = 0;                 // arrival number, from 1, reset with the server
    QByteArray method;           // "GET", "POST", ...
    QByteArray target;           // the request target as sent, path and query
    QString path;                // decoded path without the query
    QString endpoint;            // "customers_list" for /app/api_mobile/customers_list.php, else empty
    QByteArray version;          // "HTTP/1.1"
    HeaderList headers;          // in arrival order, names as sent
    QByteArray rawQuery;         // the text after "?", undecoded
    Json query = Json::object(); // rawQuery decoded, keys in the order sent
    QByteArray rawBody;
    Json body = Json::object(); // JSON, form or multipart fields, keys in order; null when the JSON did not parse
    bool bodyMalformed = false;
    QList<UploadedFile> files;

    // Fills path, endpoint, query, body and files from target, headers and rawBody.
    void decode();

    // Header value by case-insensitive name; the last one wins, as for a repeated header.
    std::optional<QByteArray> header(const QByteArray& name) const;
    QByteArray contentType() const; // lower-cased media type without parameters
    // The bearer token from "Authorization: Bearer …" or "X-Auth-Token", whichever is present.
    QString token() const;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    HeaderList headers;

    static HttpResponse json(int status, const Json& value);
    static HttpResponse text(int status, const QByteArray& body,
                             const QByteArray& contentType = "text/plain; charset=utf-8");
    static HttpResponse html(int status, const QByteArray& body);
};

// The service's envelope: a success carries "success": true beside its data,
// a failure "success": false and the code under "message" (plus any extras such as "errors").
struct Envelope {
    static HttpResponse ok(Json data = Json::object());
    static HttpResponse fail(int status, const QString& code, Json extra = Json::object());
};

QByteArray reasonPhrase(int status);

// Form-urlencoded text to an ordered object of texts; a repeated key keeps its first place and its last value.
Json parseFormUrlEncoded(const QByteArray& text);

// Fields of a multipart/form-data body into `fields`, files into `files`. False when the body is not well formed.
bool parseMultipart(const QByteArray& body, const QByteArray& boundary, Json& fields, QList<UploadedFile>& files);
