/*
 * Keeps an item model in step with a row source by turning the source's last edit into the
 * matching model signals. The rows stay in the source; the model holds only its own count and, per
 * row, a prepared value with a ready flag, filled on demand by data(). An edit that does not fit
 * the held count falls back to resetAll_().
 */
#include "ui/kit/lists/paged_list_model.h"

#include "core/data/row_source.h"

PagedListModel::PagedListModel(RowSource& source, QObject* parent) : QAbstractListModel(parent), source_(source)
{
    count_ = int(source_.listRows().size());
    prepared_.resize(count_);
    ready_.assign(count_, false);
    sub_ = std::make_unique<Subscription>(source_.listRows().listen([this] { itemsChanged_(); }));
}

// Defined here because the header only forward-declares Subscription, and the unique_ptr needs the
// full type to delete it.
PagedListModel::~PagedListModel() = default;

void PagedListModel::setPreparer(Preparer preparer)
{
    beginResetModel();
    preparer_ = std::move(preparer);
    std::fill(ready_.begin(), ready_.end(), false);
    std::fill(prepared_.begin(), prepared_.end(), QVariant());
    endResetModel();
}

void PagedListModel::invalidatePrepared()
{
    if (count_ == 0)
        return;
    // Only the flags are cleared: each old value stays in place until data() overwrites it. The
    // return above avoids building an index for row -1.
    std::fill(ready_.begin(), ready_.end(), false);
    Q_EMIT dataChanged(index(0), index(count_ - 1));
}

int PagedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

const Json& PagedListModel::row(int i) const
{
    return source_.listRows().at(i);
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_)
        return {};
    const auto i = std::size_t(index.row());
    if (role == PreparedRole) {
        if (!ready_[i]) {
            // Without a preparer the empty value is marked ready too; setPreparer() clears the
            // flags, so it does not stick.
            prepared_[i] = preparer_ ? preparer_(row(index.row())) : QVariant();
            ready_[i] = true;
        }
        return prepared_[i];
    }
    return {};
}

void PagedListModel::itemsChanged_()
{
    const ObsList<Json>& rows = source_.listRows();
    const ListEdit& edit = rows.lastEdit();
    const int now = int(rows.size());
    switch (edit.kind) {
    case ListEdit::Kind::Append:
        // The edit must continue exactly where the model ends: with 20 rows held, 20 more from
        // index 20 must make 40, announced as rows 20 to 39. Anything else means a missed change
        // and takes the full reset.
        if (int(edit.first) == count_ && now == count_ + int(edit.count)) {
            beginInsertRows({}, count_, now - 1);
            // The count and both caches change between the begin and end calls, so views never see
            // them disagree with the announced rows.
            count_ = now;
            prepared_.resize(now);
            ready_.resize(now, false);
            endInsertRows();
            Q_EMIT rowsArrived(int(edit.first), int(edit.count), false);
            return;
        }
        break;
    case ListEdit::Kind::Replace:
        if (now == count_ && edit.first >= 0 && edit.first < now) {
            const int i = int(edit.first);
            ready_[std::size_t(i)] = false;
            Q_EMIT dataChanged(index(i), index(i));
            return;
        }
        break;
    case ListEdit::Kind::Remove:
        if (now == count_ - 1 && edit.first >= 0 && edit.first < count_) {
            const int i = int(edit.first);
            beginRemoveRows({}, i, i);
            count_ = now;
            prepared_.erase(prepared_.begin() + i);
            ready_.erase(ready_.begin() + i);
            endRemoveRows();
            return;
        }
        break;
    case ListEdit::Kind::Reset:
        break;
    }
    resetAll_();
}

void PagedListModel::resetAll_()
{
    const int now = int(source_.listRows().size());
    if (now == count_ && now > 0) {
        // A reload of as many rows keeps the view where it is: every row is read again.
        std::fill(ready_.begin(), ready_.end(), false);
        Q_EMIT dataChanged(index(0), index(now - 1));
    } else {
        beginResetModel();
        count_ = now;
        prepared_.assign(now, QVariant());
        ready_.assign(now, false);
        endResetModel();
    }
    // Sent once the model is consistent again, so listeners may read rows straight away.
    Q_EMIT replaced();
    if (now > 0)
        Q_EMIT rowsArrived(0, now, true);
}
