/*
 * Fetches the suggested faults for the current picks and publishes them in items. Start-up, new
 * picks and showing the panel again all go through load, which decides by key whether to ask. The
 * shared lastKey_ does two jobs: it stops a repeated request, and after the wait it tells whether
 * the answer still belongs to the latest one.
 */
#include "features/guide/guide_suggest_controller.h"

#include "core/api/api_client.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

QString GuideSuggestController::keyOf(int device, std::optional<int> brand, std::optional<int> model)
{
    // Device 3 with brand 7 and no model gives "3-7-0". A missing pick counts as 0, just as in the
    // request.
    return QStringLiteral("%1-%2-%3").arg(device).arg(brand.value_or(0)).arg(model.value_or(0));
}

GuideSuggestController::GuideSuggestController(int device, std::optional<int> brand, std::optional<int> model,
                                               QObject* parent)
    : Controller(parent), device_(device), brand_(brand), model_(model)
{
    hidden.set(AppStorage::guideOff());
}

GuideSuggestController::~GuideSuggestController() = default;

void GuideSuggestController::onInit()
{
    detached(load());
}

void GuideSuggestController::setPicks(int device, std::optional<int> brand, std::optional<int> model)
{
    device_ = device;
    brand_ = brand;
    model_ = model;
    detached(load());
}

void GuideSuggestController::toggle(bool hide)
{
    AppStorage::setGuideOff(hide);
    // With the key cleared, load asks again even if the picks are unchanged.
    lastKey_.clear();
    // Must come before load, which returns at once while hidden is true.
    hidden.set(hide);
    if (!hide)
        detached(load());
}

QCoro::Task<> GuideSuggestController::load()
{
    const QString key = keyOf(device_, brand_, model_);
    if (key == lastKey_ || hidden.get() || device_ <= 0)
        co_return;
    // Stored before the wait, so a rebuild with the same picks does not ask twice. It stays after
    // a failure too: the same picks are asked again only after other picks or a toggle.
    lastKey_ = key;
    QPointer<GuideSuggestController> self(this);
    try {
        auto request = ApiClient::I().get(QStringLiteral("guide"), Json{{"action", "suggest"},
                                                                        {"device", device_},
                                                                        {"brand", brand_.value_or(0)},
                                                                        {"model", model_.value_or(0)}});
        const Json answer = co_await request;
        // The controller may be gone after the wait, so self is tested before any member is read.
        if (!self || hidden.get() || key != lastKey_)
            co_return;
        QList<GuideSuggestion> out;
        for (const Json& item : JsonRead::listv(answer, "items"))
            out.append(GuideSuggestion::from(item));
        items.set(out);
    } catch (...) {
        // A failure for a combination asked before the last one says nothing of the last one.
        if (self && !hidden.get() && key == lastKey_)
            items.set({});
    }
}
