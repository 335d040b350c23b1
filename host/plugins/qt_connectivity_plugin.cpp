/*
 * Answers connectivity queries and pushes changes to subscribers from Qt's shared
 * QNetworkInformation instance. check() and subscribe() both go through ensureBackend(), which
 * loads the backend when first needed and ties its signals to notify(). notify() then runs check()
 * again and passes a known state to the listeners.
 */
#include "host/plugins/qt_connectivity_plugin.h"

#include <QNetworkInformation>

QtConnectivityPlugin::QtConnectivityPlugin() : receiver_(std::make_unique<QObject>()) {}

QtConnectivityPlugin::~QtConnectivityPlugin() = default;

bool QtConnectivityPlugin::ensureBackend()
{
    if (information_)
        return true;
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return false;
    information_ = QNetworkInformation::instance();
    if (!information_)
        return false;
    // receiver_ is the context object: it dies with the plugin and takes both connections along,
    // so the captured this is not called afterwards.
    QObject::connect(information_, &QNetworkInformation::reachabilityChanged, receiver_.get(), [this] { notify(); });
    QObject::connect(information_, &QNetworkInformation::transportMediumChanged, receiver_.get(), [this] { notify(); });
    return true;
}

std::optional<std::vector<ConnectivityPlugin::Connection>> QtConnectivityPlugin::check()
{
    if (!ensureBackend())
        return std::nullopt;
    using R = QNetworkInformation::Reachability;
    switch (information_->reachability()) {
    case R::Unknown:
        return std::nullopt;
    case R::Disconnected:
        return std::vector<Connection>{Connection::None};
    // Local and Site count as connected even without internet access; the transport medium then
    // decides the answer.
    case R::Local:
    case R::Site:
    case R::Online:
        break;
    }
    using T = QNetworkInformation::TransportMedium;
    switch (information_->transportMedium()) {
    case T::Ethernet:
        return std::vector<Connection>{Connection::Ethernet};
    case T::WiFi:
        return std::vector<Connection>{Connection::Wifi};
    case T::Cellular:
        return std::vector<Connection>{Connection::Mobile};
    case T::Bluetooth:
        return std::vector<Connection>{Connection::Bluetooth};
    case T::Unknown:
        break;
    }
    return std::vector<Connection>{Connection::Other};
}

int QtConnectivityPlugin::subscribe(Listener listener)
{
    // The result is ignored on purpose of order: the listener is stored even without a backend and
    // gets its calls once a later check() or subscribe() loads one.
    ensureBackend();
    const int id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void QtConnectivityPlugin::unsubscribe(int subscription)
{
    listeners_.erase(subscription);
}

void QtConnectivityPlugin::notify()
{
    const auto state = check();
    if (!state)
        return;
    // A listener may unsubscribe while it runs.
    const auto listeners = listeners_;
    // Iterating over the copy stays valid while the live map changes, and the lookup skips removed
    // listeners: if listener 1 unsubscribes 2, 2 is not called.
    for (const auto& [id, listener] : listeners)
        if (listeners_.count(id))
            listener(*state);
}
