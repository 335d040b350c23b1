// The state behind the customer list, one for the signed-in account: the rows of the current sort
// and search, 25 a page. It lives across page visits; the customer file reloads it after an edit.
#pragma once

#include "core/data/paged_controller.h"
#include "core/state/obs.h"

#include <QString>

class CustomersController : public PagedController {
    Q_OBJECT
public:
    static constexpr int kLimit = 25;

    explicit CustomersController(QObject* parent = nullptr);
    ~CustomersController() override;

    // "recent", "name" or "debt"; the service orders the rows by it.
    Obs<QString> sort{QStringLiteral("recent")};

    // Reloads page 1 under `key`; the sort in force does nothing.
    void setSort(const QString& key);

protected:
    QString endpoint() const override { return QStringLiteral("customers_list"); }
    QString idKey() const override { return QStringLiteral("c_id"); }
    int limit() const override { return kLimit; }
    Json query() const override;
};
