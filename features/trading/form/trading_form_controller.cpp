/*
 * Holds the form's values, checks them and talks to the service for the page. The constructor
 * copies a record into the observable fields, start() fetches the spec categories for a new
 * device, and uploadPhoto() stores the path that body() later sends. save() runs validate(), posts
 * body() and reports the outcome as a notice. The requests are coroutines that may outlive the
 * controller, so they reach it through a QPointer after each await.
 */
#include "features/trading/form/trading_form_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"
#include "features/store_card/store_card.h"

#include <QPointer>

#include <exception>

// Anything but a JSON object is dropped here, so edit() is true exactly when there is a record to
// read from.
TradingFormController::TradingFormController(std::optional<Json> initial, QObject* parent)
    : Controller(parent), initial_(initial && initial->is_object() ? initial : std::nullopt)
{
    if (!initial_)
        return;
    const Json& r = *initial_;
    name.set(JsonRead::str(r, "i_name"));
    category.set(JsonRead::str(r, "i_category"));
    serial.set(JsonRead::str(r, "i_serial"));
    seller.set(JsonRead::str(r, "i_buy_client"));
    sellerPhone.set(JsonRead::str(r, "i_buy_phone"));
    condition.set(JsonRead::str(r, "i_condition"));
    featured.set(JsonRead::boolv(r, "i_featured"));
    // An empty grade stays unset instead of becoming an empty string, so the optional has one way
    // to say "none".
    if (const QString g = JsonRead::str(r, "i_grade"); !g.isEmpty())
        grade.set(g);
    showPublic.set(JsonRead::boolv(r, "i_show_public"));
    // Ids below 1 mean no section; body() turns the unset value back into 0.
    if (const qint64 section = JsonRead::intv(r, "i_section_id"); section >= 1)
        storeSection.set(section);
    imageUrl.set(JsonRead::str(r, "image_url"));
}

QCoro::Task<> TradingFormController::start()
{
    // The store page's sections come with the account's product metadata (one shared load).
    detached(ProductsMeta::I()->load());
    // Spec values are sent only when adding, so an edit has no use for the categories.
    if (edit())
        co_return;
    QPointer<TradingFormController> self(this);
    try {
        auto request = ApiClient::I().get(QStringLiteral("lookup_spec_categories"));
        const Json answer = co_await request;
        if (self)
            self->specCategories.set(JsonRead::listv(answer, "data"));
    } catch (const std::exception&) {
        // Without categories the specs section stays hidden; nothing is told.
    }
}

void TradingFormController::setSpecValue(qint64 fieldId, const QString& text)
{
    // Changes a copy and sets it back, so the new map passes through the Obs instead of being
    // altered behind it.
    QMap<qint64, QString> values = specValues.get();
    values.insert(fieldId, text);
    specValues.set(std::move(values));
}

void TradingFormController::tapGrade(const QString& value)
{
    if (grade.get() == value)
        grade.set(std::nullopt);
    else
        grade.set(value);
}

// Builds the error map from scratch on every call, so a corrected field loses its old error. Only
// blankness is checked, after trimming: a name of three spaces counts as missing.
bool TradingFormController::validate(bool buyShown)
{
    QMap<QString, QString> found;
    const QString required = QStringLiteral("val.required");
    if (name.get().trimmed().isEmpty())
        found.insert(QStringLiteral("name"), required);
    if (buy.get().trimmed().isEmpty())
        found.insert(QStringLiteral("buy"), required);
    errors.set(found);
    if (found.contains(QStringLiteral("buy")) && !buyShown)
        Notices::error(tx(QStringLiteral("trading.buy_price")) + QStringLiteral(": ") + tx(required));
    return found.isEmpty();
}

Json TradingFormController::body(const Amounts& a) const
{
    // Keeps "not filled in" apart from zero: an unset amount goes out as "", while 0 goes out as
    // the number 0.
    const auto orEmpty = [](const std::optional<double>& v) { return v ? Json(*v) : Json(""); };
    Json b = Json::object();
    b["name"] = name.get().trimmed().toStdString();
    b["category"] = category.get().trimmed().toStdString();
    b["serial"] = serial.get().trimmed().toStdString();
    b["condition"] = condition.get().toStdString();
    b["buy_price"] = a.buy;
    b["repair_cost"] = a.prep;
    b["sell_price"] = orEmpty(a.sell);
    b["original_price"] = orEmpty(a.original);
    b["featured"] = featured.get();
    b["grade"] = condition.get() == QLatin1String("used") ? grade.get().value_or(QString()).toStdString() : "";
    b["show_public"] = showPublic.get() ? 1 : 0;
    b["section"] = storeSection.get().value_or(0);
    // Present only after an upload in this form. An edit that leaves the photo alone sends no
    // image key.
    if (!imagePath.get().isEmpty())
        b["image"] = imagePath.get().toStdString();
    // The two requests name the seller differently: client and phone when adding, buy_client and
    // buy_phone when editing. The spec keys belong to adding alone.
    if (!initial_) {
        b["client"] = seller.get().trimmed().toStdString();
        b["phone"] = sellerPhone.get().trimmed().toStdString();
        if (const std::optional<Json>& cat = specCategory.get(); cat && cat->contains("cat_id"))
            b["spec_category"] = (*cat)["cat_id"];
        // Field 7 holding " 128 GB " is sent as field_7 = "128 GB"; a value that is blank after
        // trimming is left out.
        for (auto it = specValues.get().cbegin(); it != specValues.get().cend(); ++it) {
            const QString v = it.value().trimmed();
            if (!v.isEmpty())
                b["field_" + std::to_string(it.key())] = v.toStdString();
        }
        return b;
    }
    const Json& r = *initial_;
    // Carries over record values that the form has no field for, with their JSON type unchanged,
    // or "" when the record lacks the key.
    const auto kept = [&r](const char* key) { return r.contains(key) ? r[key] : Json(""); };
    b["id"] = kept("i_id");
    b["buy_client"] = seller.get().trimmed().toStdString();
    b["buy_phone"] = sellerPhone.get().trimmed().toStdString();
    b["sell_client"] = kept("i_sell_client");
    b["sell_phone"] = kept("i_sell_phone");
    b["status"] = kept("i_status");
    return b;
}

QCoro::Task<std::optional<TradingFormController::Saved>> TradingFormController::save(Amounts amounts, bool buyShown)
{
    // A second press during a running request ends here, before validation, so the same device is
    // not posted twice.
    if (saving.get())
        co_return std::nullopt;
    // The checks run at every press; the upload's path must be in before anything is sent.
    if (!validate(buyShown) || uploading.get())
        co_return std::nullopt;
    QPointer<TradingFormController> self(this);
    saving.set(true);
    const bool adding = !edit();
    std::optional<Saved> saved;
    std::optional<QString> failure;
    try {
        auto request =
            ApiClient::I().post(QString::fromLatin1(adding ? "inventory_add" : "inventory_edit"), body(amounts));
        const Json answer = co_await request;
        if (adding)
            saved = Saved(JsonRead::intv(answer, "i_id"));
        else
            saved = Saved(true);
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    }
    // Cleared after success and failure alike, or the next save would be turned away. What follows
    // uses locals only, so the notice and the result come through even if the controller is gone.
    if (self)
        self->saving.set(false);
    if (failure) {
        Notices::error(*failure);
        co_return std::nullopt;
    }
    Notices::success(tx(QString::fromLatin1(adding ? "trading.added" : "common.saved")));
    co_return saved;
}

// Leaves the uploading flag alone; the page hands that flag to pickAndSendPhoto. The path is taken
// by value because the coroutine's frame must own it across the await.
QCoro::Task<bool> TradingFormController::uploadPhoto(QString path)
{
    QPointer<TradingFormController> self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        auto request = ApiClient::I().upload(QStringLiteral("upload_image"), path, QStringLiteral("photo"),
                                             Json{{"subfolder", "inventory"}});
        answer = co_await request;
    } catch (const std::exception& e) {
        failure = ApiException::messageOf(e);
    }
    if (failure) {
        Notices::error(*failure);
        co_return false;
    }
    // With the controller gone there is nowhere to keep the path, so the upload counts as not
    // taken.
    if (!self)
        co_return false;
    self->imagePath.set(JsonRead::str(answer, "path"));
    self->imageUrl.set(JsonRead::str(answer, "url"));
    co_return true;
}
