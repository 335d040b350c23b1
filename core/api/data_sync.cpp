/*
 * Each reported write restarts one shared single-shot timer, and when it runs out the shared
 * counter grows by one, which notifies the listeners. A burst of writes thus ends in one reload:
 * writes at 0, 200 and 400 ms give a single tick at about 750 ms. Counter and timer are both
 * created on first use.
 */
#include "core/api/data_sync.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

Obs<int>& tickValue()
{
    static Obs<int> value(0);
    return value;
}

QTimer* quietTimer()
{
    // Parented to the application, so it stops with the event loop that runs it.
    static QPointer<QTimer> timer;
    // The pointer turns null when the application deletes the timer, and a later call then builds
    // a new one.
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        // A coarse timer may fire a little early; the quiet time is a lower bound.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(DataSync::kQuietMs);
        QObject::connect(timer, &QTimer::timeout, [] { tickValue().set(tickValue().get() + 1); });
    }
    return timer;
}

} // namespace

const QStringList& DataSync::excludedEndpoints()
{
    static const QStringList endpoints{
        QStringLiteral("auth_login"),           QStringLiteral("auth_logout"),
        QStringLiteral("auth_register"),        QStringLiteral("auth_forgot_password"),
        QStringLiteral("auth_change_password"), QStringLiteral("notifications_read"),
        QStringLiteral("notifications_test"),   QStringLiteral("notifications_settings"),
        QStringLiteral("devices_register"),     QStringLiteral("upload_image"),
        QStringLiteral("parts_label_settings"),
    };
    return endpoints;
}

const Obs<int>& DataSync::tick()
{
    return tickValue();
}

void DataSync::changed(const QString& endpoint)
{
    if (excludedEndpoints().contains(endpoint))
        return;
    quietTimer()->start();
}

bool DataSync::pending()
{
    return quietTimer()->isActive();
}

Subscription DataSync::listen(std::function<void()> callback)
{
    return tickValue().listen([cb = std::move(callback)](const int&) { cb(); });
}

Subscription DataSync::listen(QObject* context, std::function<void()> callback)
{
    // With `context` as the receiver, Qt drops the connection when that object is destroyed, even
    // while the Subscription is still held.
    return Subscription(QObject::connect(tickValue().notifier(), &ObsNotifier::changed, context, std::move(callback)));
}
