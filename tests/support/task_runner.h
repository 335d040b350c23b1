// Runs a coroutine to its end inside a test, in a nested event loop, and hands back its value
// or the exception it threw (QCoro::waitFor would hang on an exception).
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

struct Done {};

template <class T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool finished = false;

    // The thrown exception as E, or none when it threw nothing or something else.
    template <class E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }
};

namespace task_runner_detail {

template <class T, class V>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<V>> out, QPointer<QEventLoop> loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            out->value = Done{};
        } else {
            out->value = co_await std::move(task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->finished = true;
    if (loop)
        loop->quit();
}

} // namespace task_runner_detail

// A coroutine still running after `limitMs` is left to finish on its own; the outcome then
// reads as not finished.
template <class T>
TaskOutcome<std::conditional_t<std::is_void_v<T>, Done, T>> runTask(QCoro::Task<T> task, int limitMs = 10000)
{
    using V = std::conditional_t<std::is_void_v<T>, Done, T>;
    auto out = std::make_shared<TaskOutcome<V>>();
    QEventLoop loop;
    task_runner_detail::drive<T, V>(std::move(task), out, QPointer<QEventLoop>(&loop));
    if (!out->finished) {
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *out;
}
