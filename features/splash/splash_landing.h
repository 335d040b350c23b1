// Where a start lands: asks "ping" for maintenance and version news while the splash shows for
// at least 1.1 s, then picks the maintenance page, the update page, the sign-in page or the shell.
#pragma once

#include "core/utils/json.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

class SplashLanding {
public:
    SplashLanding() = delete;

    static constexpr std::chrono::milliseconds kMinimum{1100};
    static constexpr std::chrono::milliseconds kPingTimeout{6000};
    // The profile refresh gets no longer: a silent or trickling service must not hold the splash
    // for the client's own time-outs. A refresh that runs late lands as if it had timed out.
    static constexpr std::chrono::milliseconds kRefreshTimeout = kPingTimeout;

    // Runs once. `since` was started when the splash was created; `shown` tells whether the
    // splash is still on screen, and nothing navigates once it is not.
    static QCoro::Task<> run(QElapsedTimer since, std::function<bool()> shown);

    // The landing after the profile refresh failed with `code` and `status`: none means stay
    // (the maintenance page is already opening).
    static std::optional<QString> afterRefreshFailure(const QString& code, std::optional<int> status,
                                                      bool storedProfile);
};
