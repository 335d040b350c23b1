#include "ui/kit/lists/paged_list_model.h"

#include "core/data/paged_controller.h"

PagedListModel::PagedListModel(PagedController& controller, QObject* parent)
    : QAbstractListModel(parent), controller_(controller)
{
    count_ = int(controller_.items.size());
    lastPage_ = controller_.page();
    prepared_.resize(count_);
    ready_.assign(count_, false);
    sub_ = std::make_unique<Subscription>(controller_.items.listen([this] { itemsChanged_(); }));
}

PagedListModel::~PagedListModel() = default;

void PagedListModel::setPreparer(Preparer preparer)
{
    beginResetModel();
    preparer_ = std::move(preparer);
    std::fill(ready_.begin(), ready_.end(), false);
    std::fill(prepared_.begin(), prepared_.end(), QVariant());
    endResetModel();
}

int PagedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

const Json& PagedListModel::row(int i) const
{
    return controller_.items.at(i);
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_)
        return {};
    const auto i = std::size_t(index.row());
    if (role == PreparedRole) {
        if (!ready_[i]) {
            prepared_[i] = preparer_ ? preparer_(row(index.row())) : QVariant();
            ready_[i] = true;
        }
        return prepared_[i];
    }
    return {};
}

void PagedListModel::itemsChanged_()
{
    const int now = int(controller_.items.size());
    const int page = controller_.page();
    // The controller appends a further page after raising its page number, and replaces the
    // rows with page 1; any other change (a row patched in place) keeps the count.
    const bool appended = page > lastPage_ && now >= count_;
    lastPage_ = page;
    if (appended) {
        if (now > count_) {
            beginInsertRows({}, count_, now - 1);
            count_ = now;
            prepared_.resize(now);
            ready_.resize(now, false);
            endInsertRows();
        }
        return;
    }
    if (now == count_ && now > 0) {
        std::fill(ready_.begin(), ready_.end(), false);
        Q_EMIT dataChanged(index(0), index(now - 1));
        Q_EMIT replaced();
        return;
    }
    beginResetModel();
    count_ = now;
    prepared_.assign(now, QVariant());
    ready_.assign(now, false);
    endResetModel();
    Q_EMIT replaced();
}
