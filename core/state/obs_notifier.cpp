/*
 * Holds one Qt connection and disconnects it when cancelled, destroyed or assigned over; a move
 * empties the source, so the listener is not ended by the object it left.
 */
#include "core/state/obs_notifier.h"

#include <utility>

Subscription::Subscription(QMetaObject::Connection connection) : connection_(std::move(connection)) {}

Subscription::~Subscription()
{
    cancel();
}

Subscription::Subscription(Subscription&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    // Without this check, moving onto itself would cancel the live connection.
    if (this != &other) {
        cancel();
        connection_ = std::exchange(other.connection_, {});
    }
    return *this;
}

void Subscription::cancel()
{
    if (connection_)
        QObject::disconnect(connection_);
    connection_ = {};
}

bool Subscription::isActive() const
{
    return bool(connection_);
}
