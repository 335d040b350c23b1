// The rows of a PagedController as an item model. What a row's tile paints is prepared once
// per row, when the row is first asked for, and kept until the row changes.
#pragma once

#include "core/utils/json.h"

#include <QAbstractListModel>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class PagedController;
class Subscription;

class PagedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PreparedRole = Qt::UserRole + 1
    };
    using Preparer = std::function<QVariant(const Json& row)>;

    // The controller belongs to the page and must outlive the model.
    explicit PagedListModel(PagedController& controller, QObject* parent = nullptr);
    ~PagedListModel() override;

    void setPreparer(Preparer preparer);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const Json& row(int i) const;
    PagedController& controller() const { return controller_; }

Q_SIGNALS:
    // The rows were replaced (not appended to): a new first page, a reload, a search.
    void replaced();

private:
    void itemsChanged_();

    PagedController& controller_;
    std::unique_ptr<Subscription> sub_;
    Preparer preparer_;
    mutable std::vector<QVariant> prepared_;
    mutable std::vector<bool> ready_;
    int count_ = 0;
    int lastPage_ = 1;
};
