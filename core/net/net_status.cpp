/*
 * Keeps one online flag fed from two sides: the platform's connectivity reports and the outcome of
 * API calls. Both end in set_, which ignores repeats, so the latest report wins and only a change
 * to online raises justRestored for a while. Initialization asks for the current state, then
 * subscribes to later ones.
 */
#include "core/net/net_status.h"

#include "core/platform/connectivity_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/state/locator.h"

#include <QPointer>

#include <algorithm>

namespace {

bool anyConnection(const std::vector<ConnectivityPlugin::Connection>& kinds)
{
    // An empty list counts as offline, as does one holding None alone.
    return std::any_of(kinds.begin(), kinds.end(),
                       [](ConnectivityPlugin::Connection c) { return c != ConnectivityPlugin::Connection::None; });
}

} // namespace

NetStatus::NetStatus(ConnectivityPlugin* connectivity, QObject* parent)
    : Controller(parent), connectivity_(connectivity)
{
    restoreTimer_.setSingleShot(true);
    connect(&restoreTimer_, &QTimer::timeout, this, [this] { justRestored = false; });
}

NetStatus::~NetStatus()
{
    // Covers a controller destroyed without its close hook; after onClose the subscription is
    // already empty, so it is not cancelled twice.
    if (connectivity_ && subscription_)
        connectivity_->unsubscribe(*subscription_);
}

NetStatus* NetStatus::I()
{
    return Locator::find<NetStatus>();
}

void NetStatus::onInit()
{
    if (!connectivity_) {
        if (PluginRegistry* registry = PluginRegistry::instance())
            connectivity_ = registry->find<ConnectivityPlugin>();
    }
    if (!connectivity_)
        return; // no connectivity service: online stays as it is until an API outcome
    // A check that throws or gives no answer leaves online as it is, and the subscription is still
    // tried.
    try {
        if (const auto now = connectivity_->check())
            set_(anyConnection(*now));
    } catch (const std::exception&) {
    }
    try {
        QPointer<NetStatus> self(this);
        subscription_ = connectivity_->subscribe([self](const std::vector<ConnectivityPlugin::Connection>& kinds) {
            if (self)
                self->set_(anyConnection(kinds));
        });
    } catch (const std::exception&) {
    }
}

void NetStatus::onClose()
{
    if (connectivity_ && subscription_)
        connectivity_->unsubscribe(*subscription_);
    subscription_.reset();
    restoreTimer_.stop();
}

void NetStatus::apiReached()
{
    set_(true);
}

void NetStatus::apiUnreachable()
{
    set_(false);
}

void NetStatus::set_(bool value)
{
    // Without this, each repeated report of being online would start the restored period again.
    if (online.get() == value)
        return;
    online = value;
    if (value) {
        justRestored = true;
        restoreTimer_.start(restoredMs_);
    }
}
