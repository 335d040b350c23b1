// The state behind "/dashboard", one for the signed-in account: the last dashboard answer (kept
// when a reload fails), whether the first load still runs, what the last load threw, and the
// announcements dismissed on this computer. It reloads on every change tick while it lives;
// leaving the page and coming back shows the answer it holds without asking again.
#pragma once

#include "core/api/api_exception.h"
#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/dashboard/model/dashboard_data.h"

#include <QList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class DashboardController : public Controller {
    Q_OBJECT
public:
    static constexpr const char* kEndpoint = "dashboard";

    explicit DashboardController(QObject* parent = nullptr);
    ~DashboardController() override;

    // A new record for every answer, so that its identity tells one answer from the next.
    Obs<std::shared_ptr<const DashboardData>> data;
    // A load runs while no answer is held.
    Obs<bool> loading{true};
    Obs<std::optional<ApiException>> error;
    // Read from the store once, when the controller is made.
    Obs<QList<qint64>> hidden;

    // GET dashboard; never throws. A cached copy given while offline counts as an answer. Loads
    // may overlap: only the newest applies its answer, its failure and the end of loading.
    QCoro::Task<> load();
    // Dismisses the announcement on this computer; its card goes at once.
    void hideAnn(qint64 id);

    // The held answer's parts, with their defaults while none is held.
    QMap<QString, qint64> counts() const;
    QList<Json> latest() const;
    std::optional<DashboardOnboarding> onboarding() const;
    std::optional<DashboardFinance> finance() const;
    qint64 lowStock() const;
    DashboardToday today() const;
    // The answer's announcements but those dismissed, in the answer's order.
    QList<DashboardAnnouncement> announcements() const;

protected:
    void onInit() override;
    void onClose() override;

private:
    Subscription tickSub_;
    int generation_ = 0;
};
