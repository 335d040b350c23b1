/*
 * Holds the state of the part form and exchanges it with the server. The constructor fills the
 * observables from the part being edited, and start() adds the specs once the shop metadata has
 * loaded. save() checks the input, builds the request from values() and returns the part as it now
 * stands, or nothing on failure. Each coroutine keeps a QPointer to the controller, since the form
 * can close during a wait; after one, members are touched only if it still exists. The flags
 * `saving` and `uploading` both block a new save.
 */
#include "features/parts/form/part_form_controller.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"
#include "features/parts/model/buy_mode.h"
#include "features/scan/scan.h"
#include "features/store_card/store_card.h"

#include <QPointer>

namespace {

QString textOf(const std::optional<Json>& part, const char* key)
{
    return part ? JsonRead::str(*part, key) : QString();
}

Json uploadFields()
{
    return Json{{"subfolder", "products"}};
}

} // namespace

PartFormController::PartFormController(std::optional<Json> initial, std::optional<QString> code, QObject* parent)
    : Controller(parent), initial_(std::move(initial))
{
    const QString given = code.value_or(QString());
    // A code passed in wins over the part's stored one: opening a part with "123" shows "123" even
    // if another barcode is stored. With no code, an edited part shows its own and a new part
    // starts empty.
    barcode.set(!given.isEmpty() || !initial_ ? given : textOf(initial_, "part_barcode"));
    buyMode.set(BuyMode::last());
    if (!initial_)
        return;
    const Json& p = *initial_;
    name.set(JsonRead::str(p, "part_name"));
    category.set(JsonRead::str(p, "part_category"));
    sku.set(JsonRead::str(p, "part_sku"));
    threshold.set(QString::number(JsonRead::intv(p, "low_stock_threshold")));
    const QString k = JsonRead::str(p, "part_kind");
    // A kind outside kKinds falls back to "both", so that the form has a valid choice to show and
    // send.
    kind.set(std::find(std::begin(kKinds), std::end(kKinds), k) != std::end(kKinds) ? k : QStringLiteral("both"));
    // Whatever is not exactly "used", an empty value included, counts as new.
    condition.set(JsonRead::str(p, "part_condition") == QLatin1String("used") ? QStringLiteral("used")
                                                                              : QStringLiteral("new"));
    showPublic.set(JsonRead::boolv(p, "part_show_public"));
    const qint64 s = JsonRead::intv(p, "part_section_id");
    // Ids start at 1 here; 0 leaves the section unset, and values() turns unset back into 0.
    if (s >= 1)
        section.set(s);
    // The path is what gets sent with the part, the url is what the form displays. They have to
    // change together.
    imagePath.set(JsonRead::str(p, "part_image"));
    imageUrl.set(JsonRead::str(p, "image_url"));
}

// Empty or unreadable text counts as 0, so " 12 " gives 12 and "" gives 0.
int PartFormController::quantityValue() const
{
    bool ok = false;
    const int n = quantity.get().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Decides whether purchase data goes with the request; a chosen mode alone is not enough without a
// quantity above 0.
bool PartFormController::buying() const
{
    return !edit() && BuyMode::allowed() && buyMode.get() != BuyMode::kNone && quantityValue() > 0;
}

QCoro::Task<> PartFormController::start()
{
    QPointer<PartFormController> self(this);
    ProductsMeta* meta = ProductsMeta::I();
    QPointer<ProductsMeta> metaAlive(meta);
    co_await meta->load();
    // The metadata is loaded for a new part too, but just an edited one has stored specs to
    // restore. Both objects are checked, as either may go during the wait.
    if (!self || !metaAlive || !initial_)
        co_return;
    const qint64 category = JsonRead::intv(*initial_, "part_spec_category_id");
    specs.set(SpecsValue::from(category >= 1 ? std::optional<qint64>(category) : std::nullopt,
                               JsonRead::listv(*initial_, "specs"), meta->specs()));
}

// The fields common to adding and editing, with typed texts trimmed. Quantity, purchase data and
// the part id are added by save().
Json PartFormController::values(const Amounts& amounts) const
{
    bool ok = false;
    // Empty or unreadable text gives the default threshold, while a typed 0 is kept as 0.
    const int th = threshold.get().trimmed().toInt(&ok);
    Json v{{"part_name", name.get().trimmed().toStdString()},
           {"part_category", category.get().trimmed().toStdString()},
           {"unit_cost", amounts.cost},
           {"unit_price", amounts.price},
           {"low_stock_threshold", ok ? th : kDefaultThreshold},
           {"part_barcode", barcode.get().trimmed().toStdString()},
           {"part_sku", sku.get().trimmed().toStdString()},
           {"part_kind", kind.get().toStdString()},
           {"part_image", imagePath.get().toStdString()},
           {"part_condition", condition.get().toStdString()},
           {"show_public", showPublic.get() ? 1 : 0},
           {"section", section.get().value_or(0)}};
    // An empty string stands for "no original price", to keep it apart from a price of 0.
    v["original_price"] = amounts.originalPrice ? Json(*amounts.originalPrice) : Json("");
    const Json spec = specs.get().toBody();
    // The spec entries go beside the other fields at the top level, and would replace one of the
    // same name.
    for (const auto& [key, value] : spec.items())
        v[key] = value;
    return v;
}

QCoro::Task<std::optional<Json>> PartFormController::save(Amounts amounts)
{
    // Checked before `saving` is set, so this return has no flag to reset.
    if (name.get().trimmed().isEmpty()) {
        nameError.set(QStringLiteral("val.required"));
        co_return std::nullopt;
    }
    // Saving during an upload would send the former photo path, and a second save could add the
    // part twice.
    if (uploading.get() || saving.get())
        co_return std::nullopt;
    QPointer<PartFormController> self(this);
    saving.set(true);
    nameError.set(std::nullopt);
    barcodeError.set(std::nullopt);
    // Taken before the request, so edits made while it runs change neither what is sent nor what
    // is returned.
    const Json v = values(amounts);
    const bool adding = !edit();
    Json body = v;
    if (adding) {
        body["quantity"] = quantityValue();
        if (buying()) {
            body["buy_mode"] = buyMode.get().toStdString();
            if (buySupplier)
                body["buy_supplier"] = *buySupplier;
        }
    } else {
        body["part_id"] = initial_->contains("part_id") ? (*initial_)["part_id"] : Json(nullptr);
    }
    // A copy in the coroutine's frame: initial_ goes with the controller, which may be gone when
    // the answer comes.
    const std::optional<Json> before = initial_;
    std::optional<Json> saved;
    try {
        const Json answer =
            co_await ApiClient::I().post(adding ? QStringLiteral("parts_add") : QStringLiteral("parts_edit"), body);
        const QString purchaseNo = JsonRead::str(answer, "purchase_no").trimmed();
        if (!purchaseNo.isEmpty())
            Notices::info(tx(QStringLiteral("buy.done"), {{QStringLiteral("no"), purchaseNo}}));
        if (adding) {
            const Json data = JsonRead::mapv(answer, "data");
            // The server's own record is preferred. Without one, the part is put together from the
            // sent values plus the id and barcode in the answer.
            if (data.is_object() && !data.empty()) {
                saved = data;
            } else {
                Json part = v;
                part["part_id"] = JsonRead::intv(answer, "part_id");
                part["part_barcode"] = JsonRead::str(answer, "part_barcode").toStdString();
                saved = part;
            }
        } else {
            // Starts from the old part so that entries the request does not carry, such as its id,
            // are kept.
            Json part = before->is_object() ? *before : Json::object();
            for (const auto& [key, value] : v.items())
                part[key] = value;
            const QString given = JsonRead::str(answer, "part_barcode");
            // A barcode in the answer counts even when empty; the sent one is used only if the
            // answer has no such entry.
            part["part_barcode"] = (answer.is_object() && answer.contains("part_barcode")
                                        ? given
                                        : QString::fromStdString(v["part_barcode"].get<std::string>()))
                                       .toStdString();
            saved = part;
        }
        Notices::success(tx(adding ? QStringLiteral("parts.added") : QStringLiteral("common.saved")));
    } catch (const ApiException& e) {
        // A taken barcode is shown at its field. If the controller is gone there is no field left,
        // so it becomes a notice like other errors. In each case `saved` stays empty.
        if (self && e.code() == QLatin1String("barcode_taken"))
            barcodeError.set(QStringLiteral("parts.barcode_taken"));
        else
            Notices::error(ApiException::messageOf(e));
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // Reached after success and failure alike; a flag left set would make each later save return
    // at once.
    if (self)
        saving.set(false);
    co_return saved;
}

// Returns true once the new photo is in place. Path and url are set after the upload succeeds, so
// a failure keeps the former photo for both saving and display.
QCoro::Task<bool> PartFormController::uploadPhoto(QString path)
{
    QPointer<PartFormController> self(this);
    try {
        const Json answer = co_await ApiClient::I().upload(QStringLiteral("upload_image"), path,
                                                           QStringLiteral("photo"), uploadFields());
        if (!self)
            co_return false;
        imagePath.set(JsonRead::str(answer, "path"));
        imageUrl.set(JsonRead::str(answer, "url"));
        co_return true;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    co_return false;
}

QCoro::Task<> PartFormController::scanBarcode()
{
    QPointer<PartFormController> self(this);
    const std::optional<QString> code = co_await scanCode();
    // A cancelled or blank scan leaves the typed barcode as it is.
    if (!self || !code || code->trimmed().isEmpty())
        co_return;
    barcode.set(code->trimmed());
    // The error belonged to the replaced code and no longer applies.
    barcodeError.set(std::nullopt);
}
