/*
 * Reads each new answer into file_ through one listener on `data`, and reloads what an edit has
 * made stale.
 */
#include "features/customers/detail/customer_detail_controller.h"

#include "core/data/scoped.h"
#include "features/customers/list/customers_controller.h"

CustomerDetailController::CustomerDetailController(qint64 id, QObject* parent) : AnswerController(parent), id_(id)
{
    // Read before anyone listening to `data` looks at the file.
    dataSub_ = data.listen([this](const Json& answer) { file_ = CustomerFile::from(answer); });
}

CustomerDetailController::~CustomerDetailController()
{
    // The listener captures `this`, so it must not run once file_ is being destroyed.
    dataSub_.cancel();
}

void CustomerDetailController::reloadAfterEdit()
{
    load();
    if (auto* list = Scoped::find<CustomersController>())
        list->load();
}
