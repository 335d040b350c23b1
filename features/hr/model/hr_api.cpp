/*
 * Builds the requests of the HR endpoint and turns their failures into text for the user. `get`
 * and `post` share `request`, so a query and a body have the same shape; the notice goes through
 * the same text choice as a caller that shows the error itself.
 */
#include "features/hr/model/hr_api.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "features/hr/model/hr_location.h"

Json HrApi::request(const QString& action, const Json& values)
{
    Json out = Json::object();
    out["action"] = action.toStdString();
    if (values.is_object()) {
        for (const auto& [key, value] : values.items()) {
            // An "action" among the values is skipped, so it cannot replace the operation named by
            // the caller: "my" with {action: "x", month: "2024-05"} gives {action: "my", month:
            // "2024-05"}.
            if (key != "action")
                out[key] = value;
        }
    }
    return out;
}

// The arguments are taken by value, so the coroutine owns them however long the request waits.
QCoro::Task<Json> HrApi::get(QString action, Json extra)
{
    co_return co_await ApiClient::I().get(QString::fromLatin1(kEndpoint), request(action, extra));
}

QCoro::Task<Json> HrApi::post(QString action, Json fields)
{
    co_return co_await ApiClient::I().post(QString::fromLatin1(kEndpoint), request(action, fields));
}

QString HrApi::errorText(const std::exception& error)
{
    if (const auto* api = dynamic_cast<const ApiException*>(&error)) {
        const std::optional<Json>& body = api->body();
        if (body && body->is_object()) {
            const auto text = body->find("text");
            // A "text" that is missing, empty or no string falls through to the text of the
            // error's code.
            if (text != body->end() && text->is_string() && !text->get<std::string>().empty())
                return QString::fromStdString(text->get<std::string>());
        }
        return ApiException::errorText(api->code());
    }
    if (const auto* location = dynamic_cast<const HrLocationError*>(&error))
        return location->message();
    return QString::fromUtf8(error.what());
}

QString HrApi::errorText(const std::exception_ptr& error)
{
    // A null pointer must be caught here, as rethrowing one is undefined; it gives an empty text.
    if (!error)
        return {};
    try {
        // Rethrowing brings back the exception's real type, which the casts in the other overload
        // need. What is not a `std::exception` gets the generic text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return ApiException::errorText(ApiException::kGeneric);
    }
}

void HrApi::toastError(const std::exception_ptr& error)
{
    Notices::error(errorText(error));
}
