/*
 * Fetches the shared pictures and brands, and imports a brand into one device. Typed text waits in
 * pending_ until the timer fires, then search_() asks the service and publishes the result through
 * the observables. Each search takes a new number from seq_, which is how a late answer is told
 * from the current one. Failures end inside the coroutines: as an empty list for the fetches, as a
 * toast and false for an import.
 */
#include "features/settings/catalog/shared_catalog.h"

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/detached.h"

namespace {

const QString kEndpoint = QStringLiteral("catalog_shared");

} // namespace

SharedIcon SharedIcon::from(const Json& icon)
{
    return SharedIcon{JsonRead::str(icon, "label"), JsonRead::str(icon, "url"), JsonRead::str(icon, "path")};
}

SharedBrand SharedBrand::from(const Json& brand)
{
    SharedBrand b;
    // The id stays raw JSON, so its type survives the way back in importBrand(); a missing one
    // stays null.
    b.id = brand.is_object() && brand.contains("sb_id") ? brand["sb_id"] : Json();
    b.name = JsonRead::str(brand, "name");
    b.imageUrl = JsonRead::str(brand, "image_url");
    b.models = int(JsonRead::intv(brand, "models"));
    return b;
}

QCoro::Task<QList<SharedIcon>> sharedIcons()
{
    QList<SharedIcon> out;
    try {
        auto request = ApiClient::I().get(kEndpoint);
        const Json answer = co_await request;
        for (const Json& icon : JsonRead::listv(answer, "icons"))
            out.append(SharedIcon::from(icon));
    } catch (const std::exception&) {
        // The picker then offers only the tile without a picture.
        out.clear();
    }
    co_return out;
}

BrandImport::BrandImport(Json device, QObject* parent) : QObject(parent), device_(std::move(device))
{
    timer_.setSingleShot(true);
    timer_.setInterval(kDebounceMs);
    // The timer reads pending_ when it fires, and each edit restarts it: edits at 0, 200 and 400
    // ms give one search, at 720 ms.
    connect(&timer_, &QTimer::timeout, this, [this] { detached(search_(pending_)); });
}

BrandImport::~BrandImport() = default;

void BrandImport::start()
{
    detached(search_(QString()));
}

void BrandImport::setText(const QString& text)
{
    if (stopped_)
        return;
    pending_ = text.trimmed();
    timer_.start();
}

void BrandImport::stop()
{
    stopped_ = true;
    timer_.stop();
    // Stopping the timer does not reach a request already sent; the raised number makes its answer
    // fail the comparison in search_().
    ++seq_;
}

QCoro::Task<> BrandImport::search_(QString text)
{
    if (stopped_)
        co_return;
    const int seq = ++seq_;
    QPointer<BrandImport> self(this);
    QList<SharedBrand> found;
    try {
        auto request = ApiClient::I().get(kEndpoint, Json{{"q", text.toStdString()}});
        const Json answer = co_await request;
        for (const Json& brand : JsonRead::listv(answer, "brands"))
            found.append(SharedBrand::from(brand));
    } catch (const std::exception&) {
        // A failed search shows no results.
        found.clear();
    }
    // The object may be gone after the wait, so self is tested before seq_ is read. If search 2
    // starts while 1 is waiting, the answer to 1 finds 1 against 2 and is dropped, leaving loading
    // to the newer search.
    if (!self || seq != seq_)
        co_return;
    brands.set(found);
    loading.set(false);
}

QCoro::Task<bool> BrandImport::importBrand(SharedBrand brand)
{
    if (running.get() || stopped_)
        co_return false;
    // Set before the first wait, so a second call finds it and returns false. The fallback 0 still
    // fills the optional, which marks an import as running even when the id cannot be read.
    running.set(JsonId::of(brand.id).value_or(JsonId(0)));
    QPointer<BrandImport> self(this);
    bool done = false;
    try {
        auto request = ApiClient::I().post(kEndpoint, Json{{"shared_brand_id", brand.id}, {"device", device_}});
        const Json answer = co_await request;
        Notices::success(tx(QStringLiteral("cat.imported"),
                            {{QStringLiteral("n"), QString::number(JsonRead::intv(answer, "models_added"))}}));
        done = true;
    } catch (const std::exception& e) {
        Notices::error(ApiException::messageOf(e));
    }
    // An import outlives stop() and even this object; the toast and the result need no member,
    // only this reset does.
    if (self)
        running.set(std::nullopt);
    co_return done;
}
