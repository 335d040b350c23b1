// Awaits a task for at most a given time. A task that is late goes on running on its own and
// its outcome is dropped; the caller gets none at once.
#pragma once

#include <QObject>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

class TimeoutSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void settled();
};

namespace with_timeout_detail {

template <class T>
struct Race {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    TimeoutSignal signal;
};

template <class T>
QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<Race<T>> race)
{
    try {
        race->value.emplace(co_await std::move(task));
    } catch (...) {
        race->error = std::current_exception();
    }
    race->done = true;
    Q_EMIT race->signal.settled();
}

} // namespace with_timeout_detail

// The task's value, its exception rethrown, or none when `limit` passed first.
template <class T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<with_timeout_detail::Race<T>>();
    with_timeout_detail::run<T>(std::move(task), race);
    if (!race->done) {
        auto settled = qCoro(&race->signal, &TimeoutSignal::settled, limit);
        co_await settled;
    }
    if (!race->done)
        co_return std::nullopt;
    if (race->error)
        std::rethrow_exception(race->error);
    co_return std::move(race->value);
}
