/*
 * Carries a failed request as a code with optional status, body and detail, and turns the code
 * into text for the user. message() and messageOf() go through errorText() and errorKey(), which
 * look the code up among the translations, while toString() and what() give the technical form.
 * The is…() tests group the codes so that callers can choose how to react.
 */
#include "core/api/api_exception.h"

#include "core/state/translation.h"
#include "core/utils/json_read.h"

ApiException::ApiException(QString code, std::optional<int> status, std::optional<Json> body,
                           std::optional<QString> detail)
    : code_(std::move(code)),
      status_(status),
      body_(std::move(body)),
      detail_(std::move(detail)),
      what_(toString().toStdString())
{}

QString ApiException::errorKey(const QString& code)
{
    const QString key = QStringLiteral("err.") + code;
    // tx() handing back the key itself is taken as "no translation", so an unknown code from the
    // service shows the generic text.
    if (tx(key) == key)
        return QStringLiteral("err.") + kGeneric;
    return key;
}

QString ApiException::errorText(const QString& code)
{
    return tx(errorKey(code));
}

QString ApiException::message() const
{
    return errorText(code_);
}

bool ApiException::isNetwork() const
{
    return code_ == kNoConnection || code_ == kTimeout || code_ == kSslError;
}

bool ApiException::isMaintenance() const
{
    return code_ == QLatin1String("maintenance");
}

// True for codes the client assigns itself, false for the service's own, such as "maintenance".
bool ApiException::isTransport() const
{
    return isNetwork() || code_ == kEndpointMissing || code_ == kServerError || code_ == kServerBlocked
           || code_ == kInvalidResponse || code_ == kGeneric;
}

// Gives field name to message from the body's "errors" object; no body, or "errors" of another
// type, gives an empty map.
QMap<QString, QString> ApiException::fieldErrors() const
{
    QMap<QString, QString> out;
    if (!body_ || !body_->is_object())
        return out;
    const auto it = body_->find("errors");
    if (it == body_->end() || !it->is_object())
        return out;
    for (const auto& [key, value] : it->items())
        out.insert(QString::fromStdString(key), JsonRead::str(*it, key));
    return out;
}

QString ApiException::toString() const
{
    QString out = QStringLiteral("ApiException(") + (status_ ? QString::number(*status_) : QStringLiteral("null"))
                  + QStringLiteral(", ") + code_;
    if (detail_)
        out += QStringLiteral(", ") + *detail_;
    return out + QStringLiteral(")");
}

// Returns text prepared in the constructor, so nothing can throw here; the pointer is valid as
// long as the exception lives.
const char* ApiException::what() const noexcept
{
    return what_.c_str();
}

QString ApiException::messageOf(const std::exception& error)
{
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return errorText(api->code());
    return QString::fromUtf8(error.what());
}

// An ApiException is copied with status and body; any other exception becomes kGeneric with its
// text as the detail.
ApiException ApiException::from(const std::exception& error)
{
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return *api;
    return ApiException(kGeneric, std::nullopt, std::nullopt, QString::fromUtf8(error.what()));
}
