// Acts on the service's version news: asks "ping" every three hours and on a return to the
// foreground after half an hour, opens the maintenance page, forces the update page or offers
// an optional update once per run.
#pragma once

#include "core/state/controller.h"
#include "core/utils/json.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// True when the application's version is lower than `version`. Pieces between points are read
// by their digits only (v2 is 2, beta is 0); only the first three pieces count.
bool versionLower(const QString& version);

// The optional update the dialog offers.
struct UpdateOffer {
    QString latest;
    QString url;
};

class UpdateCheck : public Controller {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 10'800'000;
    static constexpr qint64 kResumeAfterSecs = 1'800;
    static constexpr int kPingTimeoutMs = 8'000;
    static constexpr std::chrono::milliseconds kOfferDelay{2000};

    // `clock` gives the local time; the system clock when empty.
    explicit UpdateCheck(std::function<QDateTime()> clock = {}, QObject* parent = nullptr);
    ~UpdateCheck() override;

    // The registered service, or nullptr.
    static UpdateCheck* I();

    // Observes the application's life cycle and starts the 3-hour timer; does not check now.
    UpdateCheck* start();

    // Never throws; failures are silent.
    QCoro::Task<> check();
    // Schedules the optional-update dialog for this answer, at most once per run.
    QCoro::Task<> offer(Json ping, std::chrono::milliseconds delay = kOfferDelay);

    // The arguments of "/update" when the answer's minimum version is above ours:
    // {min, url, android, ios}.
    static std::optional<Json> required(const Json& ping);
    static std::optional<UpdateOffer> optional(const Json& ping);

    void didChangeAppLifecycleState(Qt::ApplicationState state);

    // The dialog itself; its "Later" runs declineOffer, its "Update now" acceptOffer.
    using OfferPresenter = std::function<void(const UpdateOffer&)>;
    void setOfferPresenter(OfferPresenter presenter) { presenter_ = std::move(presenter); }
    static void declineOffer(const UpdateOffer& offer);
    static QCoro::Task<> acceptOffer(UpdateOffer offer);

    QDateTime lastCheck() const { return lastCheck_; }
    bool offered() const { return offered_; }

protected:
    void onClose() override;

private:
    static bool onQuietRoute_();

    std::function<QDateTime()> clock_;
    QDateTime lastCheck_;
    bool offered_ = false;
    QTimer timer_;
    QMetaObject::Connection lifecycle_;
    OfferPresenter presenter_;
};
