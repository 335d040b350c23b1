#pragma once

#include "core/platform/native_plugin.h"

#include <functional>
#include <optional>
#include <vector>

// The state of the network connection as the operating system reports it.
class ConnectivityPlugin : public NativePlugin {
public:
    static constexpr const char* kName = "connectivity";

    enum class Connection {
        None,
        Wifi,
        Ethernet,
        Mobile,
        Bluetooth,
        Other
    };
    using Listener = std::function<void(const std::vector<Connection>&)>;

    // The current connections; none when the system has no connectivity service to ask.
    virtual std::optional<std::vector<Connection>> check() = 0;

    // The listener runs on the UI thread on every change until it is unsubscribed.
    virtual int subscribe(Listener listener) = 0;
    virtual void unsubscribe(int subscription) = 0;
};
