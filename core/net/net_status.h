// Whether the service can be reached, merged from the system's connectivity reports and
// the outcomes of API calls; the latest report wins, whatever its source.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"

#include <QTimer>

#include <optional>

class ConnectivityPlugin;

class NetStatus : public Controller {
    Q_OBJECT
public:
    static constexpr int kRestoredMs = 2000;

    // Reads the connectivity plugin of the registry, or `connectivity` when one is given.
    explicit NetStatus(ConnectivityPlugin* connectivity = nullptr, QObject* parent = nullptr);
    ~NetStatus() override;

    // The registered service, or nullptr.
    static NetStatus* I();

    Obs<bool> online{true};
    // True for kRestoredMs after `online` went from false to true.
    Obs<bool> justRestored{false};

    void apiReached();
    void apiUnreachable();

    // How long `justRestored` stays up; a setting so that tests need not wait the full time.
    void setRestoredMs(int ms) { restoredMs_ = ms; }

protected:
    void onInit() override;
    void onClose() override;

private:
    void set_(bool value);

    ConnectivityPlugin* connectivity_ = nullptr;
    std::optional<int> subscription_;
    QTimer restoreTimer_;
    int restoredMs_ = kRestoredMs;
};
