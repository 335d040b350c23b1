#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <utility>

#include "core/state/obs_notifier.h"

// What the last change of an observable list did, for views that touch only the rows it
// changed: rows added at the end, one row replaced or removed, or anything else (a reset).
struct ListEdit {
    enum class Kind {
        Reset,
        Append,
        Replace,
        Remove
    };
    Kind kind = Kind::Reset;
    // Append: the first new index; Replace and Remove: the index.
    qsizetype first = 0;
    qsizetype count = 0;
};

// An observable list: every change notifies once, a bulk change included. Listeners may read
// `lastEdit()` to learn what the change was.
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
        notify_({ListEdit::Kind::Append, items_.size() - 1, 1});
    }
    void appendAll(const QList<T>& items)
    {
        if (items.isEmpty())
            return;
        const qsizetype first = items_.size();
        items_.append(items);
        notify_({ListEdit::Kind::Append, first, items.size()});
    }
    // The rows are moved in, not copied.
    void appendAll(QList<T>&& items)
    {
        if (items.isEmpty())
            return;
        const qsizetype first = items_.size();
        const qsizetype count = items.size();
        items_.append(std::move(items));
        notify_({ListEdit::Kind::Append, first, count});
    }
    void insert(qsizetype i, T item)
    {
        items_.insert(i, std::move(item));
        refresh();
    }
    void replace(qsizetype i, T item)
    {
        items_.replace(i, std::move(item));
        notify_({ListEdit::Kind::Replace, i, 1});
    }
    void removeAt(qsizetype i)
    {
        items_.removeAt(i);
        notify_({ListEdit::Kind::Remove, i, 1});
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

    // Announces a change made in place; it counts as a reset.
    void refresh() { notify_({}); }
    const ListEdit& lastEdit() const { return lastEdit_; }

    Subscription listen(std::function<void()> callback) const
    {
        return Subscription(QObject::connect(notifier_.get(), &ObsNotifier::changed, std::move(callback)));
    }

    ObsNotifier* notifier() const { return notifier_.get(); }

private:
    void notify_(ListEdit edit)
    {
        lastEdit_ = edit;
        Q_EMIT notifier_->changed();
    }

    QList<T> items_;
    ListEdit lastEdit_;
    std::unique_ptr<ObsNotifier> notifier_;
};
