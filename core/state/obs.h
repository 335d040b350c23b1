#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/state/obs_notifier.h"

// An observable value. Setting an equal value stays silent; `refresh()` or `update()` always
// notify, for values changed in place. Listeners run synchronously on the UI thread.
template <class T>
class Obs {
public:
    Obs() : notifier_(std::make_unique<ObsNotifier>()) {}
    explicit Obs(T value) : value_(std::move(value)), notifier_(std::make_unique<ObsNotifier>()) {}
    // Listeners hold the address of this value: it is neither copied nor moved.
    Obs(const Obs&) = delete;
    Obs& operator=(const Obs&) = delete;

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }

    void set(T value)
    {
        if constexpr (requires(const T& a, const T& b) { bool(a == b); }) {
            if (value_ == value)
                return;
        }
        value_ = std::move(value);
        refresh();
    }
    Obs& operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    template <class F>
    void update(F&& mutate)
    {
        std::forward<F>(mutate)(value_);
        refresh();
    }

    void refresh() { Q_EMIT notifier_->changed(); }

    Subscription listen(std::function<void(const T&)> callback) const
    {
        return Subscription(
            QObject::connect(notifier_.get(), &ObsNotifier::changed, [this, cb = std::move(callback)] { cb(value_); }));
    }

    ObsNotifier* notifier() const { return notifier_.get(); }

private:
    T value_{};
    std::unique_ptr<ObsNotifier> notifier_;
};
