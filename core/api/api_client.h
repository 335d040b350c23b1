// The one HTTP client of the application: builds the address, cleans the values, adds the
// client headers, sends, and turns every answer into a JSON object or an ApiException.
#pragma once

#include "core/api/api_exception.h"
#include "core/api/http_transport.h"
#include "core/api/raw_result.h"
#include "core/utils/json.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <qcoro/qcorotask.h>

class ApiClient : public QObject {
    Q_OBJECT
public:
    struct Timeouts {
        int connectMs = 20'000;
        int receiveMs = 30'000;
        int uploadSendMs = 60'000;
        int downloadReceiveMs = 90'000;
    };

    // Answers beyond these are refused as "invalid_response" without being read on: JSON answers,
    // and the report export's files.
    static constexpr qint64 kMaxAnswerBytes = qint64(32) << 20;
    static constexpr qint64 kMaxDownloadBytes = qint64(256) << 20;

    static ApiClient& I();

    // The build's address, or TOLVAREN_API_BASE from the environment when set.
    static QString defaultApiBase();
    QString apiBase() const { return apiBase_; }
    void setApiBase(const QString& base);
    QUrl endpointUrl(const QString& endpoint) const;
    // Why the application must not use `base`, naming the setting; none for an https address and
    // for plain http to a loopback host (the local test back office). Anywhere else plain http
    // would carry the bearer token in the clear.
    static std::optional<QString> baseProblem(const QString& base);

    const Timeouts& timeouts() const { return timeouts_; }
    void setTimeouts(const Timeouts& t) { timeouts_ = t; }

    // A null map means none. Parameters are taken by value: they outlive the caller's frame.
    QCoro::Task<Json> get(QString endpoint, Json query = nullptr);
    QCoro::Task<Json> post(QString endpoint, Json data = nullptr);
    QCoro::Task<Json> upload(QString endpoint, QString filePath, QString fileField, Json fields = nullptr);
    // The report export's bytes.
    QCoro::Task<QByteArray> download(Json query);
    // Never throws.
    QCoro::Task<RawResult> probe(QString endpoint, QString method = QStringLiteral("GET"), Json data = nullptr);

    static std::optional<Json> decodeJson(const QString& text);
    // The same for an answer's bytes as they came, parsed where they lie when they are plain JSON
    // (as good as every answer); bytes that are not valid UTF-8 read as the text above would.
    static std::optional<Json> decodeJson(const QByteArray& bytes);

    // The envelope rules without their side effects: the answer's JSON object, or the ApiException
    // it stands for (thrown). A failure carries the body only when it is the service's own.
    static Json classify(const QByteArray& method, const TransportAnswer& answer);
    // The ApiException of a request that got no answer.
    static ApiException failureException(const QUrl& address, const QByteArray& method,
                                         const TransportFailure& failure);

    const std::optional<ApiException>& lastError() const { return lastError_; }

    // Run before the failing call's exception is delivered.
    std::function<void()> onUnauthorized;
    std::function<void(std::optional<Json>)> onMaintenance;

    // Endpoints whose 401 does not sign the user out.
    static bool isPublicEndpoint(const QString& endpoint);

private:
    ApiClient();

    static Json clean_(const Json& values);
    QUrl queryUrl_(const QString& endpoint, const Json& query) const;
    TransportRequest request_(QByteArray method, QUrl url, TransportTimeouts timeouts) const;
    TransportTimeouts timeoutsFor_(int sendMs, int receiveMs) const;
    TransportTimeouts defaultTimeouts_() const;
    // `text`, when given, receives the answer's JSON text when the answer was parsed from it as it stands.
    QCoro::Task<Json> send_(QString endpoint, TransportRequest req, std::string* text = nullptr);
    static Json classify_(const QByteArray& method, const TransportAnswer& answer, std::string* text);
    static std::optional<Json> decodeBytes_(const QByteArray& bytes, std::string_view* plain);
    void net_(bool reached);
    static QString snippet_(const QString& body);

    QNetworkAccessManager nam_;
    QString apiBase_;
    Timeouts timeouts_;
    std::optional<ApiException> lastError_;
};
