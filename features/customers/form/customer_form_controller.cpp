/*
 * Holds the texts of one customer and posts them to the service. Whether a record was given at
 * construction decides between an edit and an add for the controller's whole life. save()
 * publishes the result of check() in errors, and only when that is empty does it send body(); busy
 * is raised from then until the reply or failure arrives.
 */
#include "features/customers/form/customer_form_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QPointer>

#include <exception>

CustomerFormController::CustomerFormController(std::optional<Json> initial, QObject* parent)
    : Controller(parent), initial_(std::move(initial))
{
    if (initial_) {
        name = JsonRead::str(*initial_, "c_name");
        phone = JsonRead::str(*initial_, "c_phone");
        address = JsonRead::str(*initial_, "c_address");
    }
}

CustomerFormController::~CustomerFormController() = default;

QMap<QString, QString> CustomerFormController::check() const
{
    QMap<QString, QString> out;
    if (name.get().trimmed().isEmpty())
        out.insert(QStringLiteral("name"), QStringLiteral("val.required"));
    // Inner spaces count towards the length: "12 34" is 5 characters and passes, while " 1234 "
    // trims to 4 and gets the message.
    if (phone.get().trimmed().size() < kMinPhone)
        out.insert(QStringLiteral("phone"), QStringLiteral("val.phone"));
    return out;
}

Json CustomerFormController::body() const
{
    Json b = Json::object();
    // The id goes back as the record had it; ApiClient drops a missing one.
    if (initial_)
        b["id"] = initial_->is_object() && initial_->contains("c_id") ? (*initial_)["c_id"] : Json(nullptr);
    b["name"] = name.get().trimmed().toStdString();
    b["phone"] = phone.get().trimmed().toStdString();
    b["address"] = address.get().trimmed().toStdString();
    return b;
}

QCoro::Task<std::optional<qint64>> CustomerFormController::save()
{
    if (busy.get())
        co_return std::nullopt;
    // The whole map is replaced, so a field put right since the last attempt loses its message.
    errors = check();
    if (!errors.get().isEmpty())
        co_return std::nullopt;
    busy = true;
    // The sheet may close and take the controller with it during the request. What is needed after
    // the co_await is therefore copied into locals, and members are reached only through this
    // guard.
    QPointer<CustomerFormController> self(this);
    const bool edit = editing();
    // An edit answers with its own record's id, whatever the reply carries.
    const qint64 editedId = edit ? JsonRead::intv(*initial_, "c_id") : 0;
    const Json sent = body();
    // No co_await may stand in a handler: the failure's text is kept and told after the try.
    std::optional<QString> failure;
    Json reply;
    try {
        reply = co_await ApiClient::I().post(edit ? QStringLiteral("customers_edit") : QStringLiteral("customers_add"),
                                             sent);
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    } catch (...) {
        failure = ApiException::errorText(ApiException::kGeneric);
    }
    if (self)
        self->busy = false;
    if (failure) {
        Notices::error(*failure);
        co_return std::nullopt;
    }
    if (edit) {
        Notices::success(tx(QStringLiteral("common.saved")));
        co_return editedId;
    }
    Notices::success(tx(JsonRead::boolv(reply, "existing") ? QStringLiteral("customers.exists")
                                                           : QStringLiteral("customers.added")));
    // A customer the service already had also counts as saved: the caller gets the id from the
    // reply either way.
    co_return JsonRead::intv(reply, "c_id");
}
