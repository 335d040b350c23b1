/*
 * Holds the state behind connectivity queries: the backend found on first use, the object its
 * signals are tied to and the listeners by id.
 */
#pragma once

#include "core/platform/connectivity_plugin.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class QNetworkInformation;

// Connectivity from Qt's network information backend (NetworkManager on Linux).
class QtConnectivityPlugin : public ConnectivityPlugin {
public:
    QtConnectivityPlugin();
    ~QtConnectivityPlugin() override;

    std::optional<std::vector<Connection>> check() override;
    int subscribe(Listener listener) override;
    void unsubscribe(int subscription) override;

private:
    bool ensureBackend();
    void notify();

    // Turns null if Qt destroys the instance, which makes ensureBackend() look it up again.
    QPointer<QNetworkInformation> information_;
    std::unique_ptr<QObject> receiver_;
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
};
