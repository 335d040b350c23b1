#pragma once

#include <QMetaObject>
#include <QObject>

// Carries the change signal of an observable value or list (templates cannot be Q_OBJECT).
class ObsNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// Ends a listener when it goes out of scope, so a controller's subscriptions end with it.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(QMetaObject::Connection connection);
    ~Subscription();
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void cancel();
    bool isActive() const;

private:
    QMetaObject::Connection connection_;
};
