/*
 * Fetches the dashboard answer and publishes it through observable fields that the page listens
 * to. A load starts at init, on each data change tick and whenever the page asks for one. Success
 * replaces the held record, failure only sets the error, and the getters read whatever record is
 * held at that moment.
 */
#include "features/dashboard/page/dashboard_controller.h"

#include "core/api/api_client.h"
#include "core/api/data_sync.h"
#include "core/storage/app_storage.h"
#include "core/utils/detached.h"

#include <QPointer>

DashboardController::DashboardController(QObject* parent) : Controller(parent), hidden(AppStorage::annHidden()) {}

DashboardController::~DashboardController() = default;

void DashboardController::onInit()
{
    tickSub_ = DataSync::listen(this, [this] { detached(load()); });
    detached(load());
}

void DashboardController::onClose()
{
    // Ends the ticks, so that no further load starts from them after closing.
    tickSub_.cancel();
}

QCoro::Task<> DashboardController::load()
{
    // Overlapping loads are told apart by number: if load 1 is still waiting when load 2 starts,
    // generation_ is 2 and load 1 drops its result, whichever finishes first.
    const int generation = ++generation_;
    QPointer<DashboardController> self(this);
    // A reload under a shown answer shows no placeholder.
    if (!data.get())
        loading.set(true);
    // Cleared after loading is set, so a retry never passes through a state with no answer, no
    // error and no placeholder.
    error.set(std::nullopt);
    try {
        const Json answer = co_await ApiClient::I().get(QString::fromLatin1(kEndpoint));
        // self is tested first because generation_ is a member and may be gone after the wait.
        if (!self || generation != generation_)
            co_return;
        data.set(std::make_shared<const DashboardData>(DashboardData::from(answer)));
    } catch (const std::exception& e) {
        if (!self || generation != generation_)
            co_return;
        error.set(ApiException::from(e));
    }
    // Ends last, so listeners told of it already find the answer or the error in place.
    loading.set(false);
}

void DashboardController::hideAnn(qint64 id)
{
    // The store keeps the last dismissals; what it could not write stays hidden for this session.
    AppStorage::hideAnn(id);
    // Changing hidden is what tells listeners to filter again; the held answer itself stays whole.
    hidden.update([id](QList<qint64>& ids) { ids.append(id); });
}

QMap<QString, qint64> DashboardController::counts() const
{
    return data.get() ? data.get()->counts : QMap<QString, qint64>();
}

QList<Json> DashboardController::latest() const
{
    return data.get() ? data.get()->latest : QList<Json>();
}

std::optional<DashboardOnboarding> DashboardController::onboarding() const
{
    return data.get() ? data.get()->onboarding : std::nullopt;
}

std::optional<DashboardFinance> DashboardController::finance() const
{
    return data.get() ? data.get()->finance : std::nullopt;
}

qint64 DashboardController::lowStock() const
{
    return data.get() ? data.get()->lowStock : 0;
}

DashboardToday DashboardController::today() const
{
    return data.get() ? data.get()->today : DashboardToday{};
}

QList<DashboardAnnouncement> DashboardController::announcements() const
{
    QList<DashboardAnnouncement> out;
    if (!data.get())
        return out;
    const QList<qint64>& gone = hidden.get();
    for (const DashboardAnnouncement& a : data.get()->announcements) {
        if (!gone.contains(a.id))
            out.append(a);
    }
    return out;
}
