// The one error of the API layer: the service's own code or one of the client's.
#pragma once

#include "core/utils/json.h"

#include <QMap>
#include <QString>

#include <exception>
#include <optional>
#include <string>

class ApiException : public std::exception {
public:
    // The codes the client makes itself; every other code is the service's "message".
    static inline const QString kTimeout = QStringLiteral("timeout");
    static inline const QString kSslError = QStringLiteral("ssl_error");
    static inline const QString kNoConnection = QStringLiteral("no_connection");
    static inline const QString kEndpointMissing = QStringLiteral("endpoint_missing");
    static inline const QString kServerBlocked = QStringLiteral("server_blocked");
    static inline const QString kInvalidResponse = QStringLiteral("invalid_response");
    static inline const QString kServerError = QStringLiteral("server_error");
    static inline const QString kGeneric = QStringLiteral("generic");
    // The answer was good, but the store could not keep what it must (a full disk).
    static inline const QString kNotSaved = QStringLiteral("not_saved");

    explicit ApiException(QString code, std::optional<int> status = std::nullopt,
                          std::optional<Json> body = std::nullopt, std::optional<QString> detail = std::nullopt);

    const QString& code() const { return code_; }
    std::optional<int> status() const { return status_; }
    const std::optional<Json>& body() const { return body_; }
    const std::optional<QString>& detail() const { return detail_; }

    // The translated "err." + code, or the generic text when there is no such key.
    QString message() const;
    static QString errorText(const QString& code);
    // The key behind errorText: "err.<code>", or the generic one when the table has no such key.
    static QString errorKey(const QString& code);
    // What an error shows the user: an API error the text of its code, any other its own text.
    static QString messageOf(const std::exception& error);
    // A caught failure as an API error: itself when it is one, else the generic code with its text.
    static ApiException from(const std::exception& error);

    bool isNetwork() const;
    bool isMaintenance() const;
    bool isTransport() const;
    // Field name to error code, from the body's "errors" object.
    QMap<QString, QString> fieldErrors() const;

    QString toString() const;
    const char* what() const noexcept override;

private:
    QString code_;
    std::optional<int> status_;
    std::optional<Json> body_;
    std::optional<QString> detail_;
    std::string what_;
};
