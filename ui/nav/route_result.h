#pragma once

#include <QCoro/QCoroTask>

#include <any>
#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// The one-shot result of a route, completed when the route leaves its navigator: with the
// value it was popped with, or empty (popped without a value, dismissed, removed, or its
// navigator destroyed). Waiters resume synchronously, after the navigator has settled.
class RouteCompletion {
public:
    bool isDone() const { return done_; }
    const std::any& value() const { return value_; }

    void complete(std::any value)
    {
        if (done_)
            return;
        done_ = true;
        value_ = std::move(value);
        auto waiters = std::move(waiters_);
        waiters_.clear();
        for (auto h : waiters)
            h.resume();
    }

    void addWaiter(std::coroutine_handle<> h) { waiters_.push_back(h); }

private:
    bool done_ = false;
    std::any value_;
    std::vector<std::coroutine_handle<>> waiters_;
};

struct RouteResultAwaiter {
    std::shared_ptr<RouteCompletion> completion;
    bool await_ready() const noexcept { return completion->isDone(); }
    void await_suspend(std::coroutine_handle<> h) { completion->addWaiter(h); }
    std::any await_resume() const { return completion->value(); }
};

// A result of another type than the one asked for counts as none.
template <class T>
std::optional<T> routeResultAs(const std::any& value)
{
    if constexpr (std::is_same_v<T, std::any>) {
        if (!value.has_value())
            return std::nullopt;
        return value;
    } else {
        if (const T* v = std::any_cast<T>(&value))
            return *v;
        return std::nullopt;
    }
}

template <class T>
QCoro::Task<std::optional<T>> awaitRouteResult(std::shared_ptr<RouteCompletion> completion)
{
    // A named awaiter: g++ 12 released the temporary awaiter of this co_await twice.
    RouteResultAwaiter awaiter{std::move(completion)};
    const std::any value = co_await awaiter;
    co_return routeResultAs<T>(value);
}
