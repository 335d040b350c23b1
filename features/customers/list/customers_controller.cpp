/*
 * Supplies the sort key for the list's requests. setSort() stores the key before calling load(),
 * because query() reads the stored value.
 */
#include "features/customers/list/customers_controller.h"

CustomersController::CustomersController(QObject* parent) : PagedController(parent) {}

CustomersController::~CustomersController() = default;

Json CustomersController::query() const
{
    Json q = Json::object();
    q["sort"] = sort.get().toStdString();
    return q;
}

void CustomersController::setSort(const QString& key)
{
    if (key == sort.get())
        return;
    sort = key;
    load();
}
