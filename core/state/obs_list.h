#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <utility>

#include "core/state/obs_notifier.h"

// An observable list: every change notifies once, a bulk change included.
template <class T>
class ObsList {
public:
    using value_type = T;
    using const_iterator = typename QList<T>::const_iterator;

    ObsList() : notifier_(std::make_unique<ObsNotifier>()) {}
    explicit ObsList(QList<T> items) : items_(std::move(items)), notifier_(std::make_unique<ObsNotifier>()) {}
    ObsList(const ObsList&) = delete;
    ObsList& operator=(const ObsList&) = delete;

    const QList<T>& items() const { return items_; }
    qsizetype size() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const T& at(qsizetype i) const { return items_.at(i); }
    const T& operator[](qsizetype i) const { return items_.at(i); }
    const_iterator begin() const { return items_.cbegin(); }
    const_iterator end() const { return items_.cend(); }

    void assign(QList<T> items)
    {
        items_ = std::move(items);
        refresh();
    }
    void append(T item)
    {
        items_.append(std::move(item));
        refresh();
    }
    void appendAll(const QList<T>& items)
    {
        if (items.isEmpty())
            return;
        items_.append(items);
        refresh();
    }
    void insert(qsizetype i, T item)
    {
        items_.insert(i, std::move(item));
        refresh();
    }
    void replace(qsizetype i, T item)
    {
        items_.replace(i, std::move(item));
        refresh();
    }
    void removeAt(qsizetype i)
    {
        items_.removeAt(i);
        refresh();
    }
    template <class Pred>
    qsizetype removeIf(Pred&& pred)
    {
        const qsizetype n = items_.removeIf(std::forward<Pred>(pred));
        if (n > 0)
            refresh();
        return n;
    }
    void clear()
    {
        if (items_.isEmpty())
            return;
        items_.clear();
        refresh();
    }
    template <class F>
    void update(F&& mutate)
    {
        std::forward<F>(mutate)(items_);
        refresh();
    }

    void refresh() { Q_EMIT notifier_->changed(); }

    Subscription listen(std::function<void()> callback) const
    {
        return Subscription(QObject::connect(notifier_.get(), &ObsNotifier::changed, std::move(callback)));
    }

    ObsNotifier* notifier() const { return notifier_.get(); }

private:
    QList<T> items_;
    std::unique_ptr<ObsNotifier> notifier_;
};
