// The HR area's one endpoint, "hr": every HR request names its operation in `action`, the first
// entry of the query (GET) or of the body (POST), followed by the operation's own values. The
// answers are the service's maps as they come; `HrApi` adds no handling of its own, so a failure
// is the client's ApiException.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <exception>

#include <qcoro/qcorotask.h>

class HrApi {
public:
    HrApi() = delete;

    static constexpr const char* kEndpoint = "hr";

    // GET hr with `action` first, then the entries of `extra` (an object; anything else adds none).
    static QCoro::Task<Json> get(QString action, Json extra = nullptr);
    // POST hr with `action` first, then the entries of `fields`.
    static QCoro::Task<Json> post(QString action, Json fields = nullptr);

    // The query or body of an action: `action`, then `values` in their order.
    static Json request(const QString& action, const Json& values);

    // What a failed HR action tells the user: the non-empty text the service put under "text" of
    // its error answer, as written; else the translated text of the error's code; a location
    // failure its own message; anything else its own text.
    static QString errorText(const std::exception& error);
    static QString errorText(const std::exception_ptr& error);
    // `errorText` as an error notice (the toast).
    static void toastError(const std::exception_ptr& error);
};
