// The rows of a row source as an item model. What a row's tile paints is prepared once per
// row, when the row is first asked for, and kept until that row changes or the language does.
// A row patched in place changes that row only; a further page inserts its rows at the end.
#pragma once

#include "core/utils/json.h"

#include <QAbstractListModel>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class RowSource;
class Subscription;

class PagedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PreparedRole = Qt::UserRole + 1
    };
    using Preparer = std::function<QVariant(const Json& row)>;

    // The source belongs to the page and must outlive the model.
    explicit PagedListModel(RowSource& source, QObject* parent = nullptr);
    ~PagedListModel() override;

    void setPreparer(Preparer preparer);
    // Prepares every row again when next asked (the language changed).
    void invalidatePrepared();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const Json& row(int i) const;
    RowSource& source() const { return source_; }

Q_SIGNALS:
    // The rows were replaced (not appended to): a new first page, a reload, a search.
    void replaced();
    // Rows `first` to `first + count - 1` arrived: a new first page (replaced) or a further one.
    void rowsArrived(int first, int count, bool replaced);

private:
    void itemsChanged_();
    void resetAll_();

    RowSource& source_;
    std::unique_ptr<Subscription> sub_;
    Preparer preparer_;
    mutable std::vector<QVariant> prepared_;
    mutable std::vector<bool> ready_;
    int count_ = 0;
};
