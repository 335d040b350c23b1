/*
 * Search edits, chip taps and outside calls all end in load(), which fills the observable lists
 * and emits changed() when it starts and, unless a newer load has begun, when it ends.
 */
#include "features/guide/guide_controller.h"

#include "core/api/api_client.h"
#include "core/utils/detached.h"
#include "core/utils/json_read.h"

#include <QPointer>

namespace {

// Keeps the answer's order, one record for each item under `key`.
template <class T>
QList<T> recordsOf(const Json& answer, std::string_view key)
{
    QList<T> out;
    for (const Json& item : JsonRead::listv(answer, key))
        out.append(T::from(item));
    return out;
}

} // namespace

GuideController::GuideController(QObject* parent) : Controller(parent)
{
    searchTimer_.setSingleShot(true);
    searchTimer_.setInterval(kSearchPauseMs);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { detached(load()); });
}

GuideController::~GuideController() = default;

void GuideController::onInit()
{
    detached(load());
}

void GuideController::onClose()
{
    searchTimer_.stop();
}

bool GuideController::searching() const
{
    return !search.get().trimmed().isEmpty();
}

// Blanks alone do not count as a search, since searching() trims the text.
bool GuideController::isChosen(int id) const
{
    return !searching() && id == device.get();
}

void GuideController::onSearchChanged(const QString& text)
{
    search.set(text);
    // Starting a running timer begins its interval again, so quick typing leads to one load after
    // the last edit.
    searchTimer_.start();
}

void GuideController::chooseDevice(int id)
{
    // A pause still pending would otherwise run out later and load a second time.
    searchTimer_.stop();
    search.set(QString());
    device.set(id);
    detached(load());
}

QCoro::Task<> GuideController::load()
{
    // If load 2 starts while load 1 waits, generation_ is 2 and load 1 returns without touching
    // the state.
    const int generation = ++generation_;
    QPointer<GuideController> self(this);
    error.set(nullptr);
    Q_EMIT changed();
    Json query{{"action", "list"}, {"device", device.get()}, {"q", search.get().trimmed().toStdString()}};
    try {
        auto request = ApiClient::I().get(QStringLiteral("guide"), std::move(query));
        const Json answer = co_await request;
        if (!self || generation != generation_)
            co_return;
        devices.set(recordsOf<GuideDevice>(answer, "devices"));
        items.set(recordsOf<GuideFaultSummary>(answer, "items"));
        // The service picks the kind of an unsearched list; a search answer covers every kind.
        if (!searching())
            device.set(int(JsonRead::intv(answer, "device")));
    } catch (...) {
        if (!self || generation != generation_)
            co_return;
        error.set(std::current_exception());
    }
    firstLoad.set(false);
    Q_EMIT changed();
}
