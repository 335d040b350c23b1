/*
 * Reloads the device list when another status is chosen, and sends that status with a request only
 * while the search text is empty.
 */
#include "features/trading/list/trading_controller.h"

TradingController::TradingController(QObject* parent) : PagedController(parent) {}

TradingController::~TradingController() = default;

void TradingController::setStatus(const QString& value)
{
    if (value == status.get())
        return;
    status = value;
    load();
}

Json TradingController::query() const
{
    if (!search.get().isEmpty())
        return Json::object();
    return Json{{"status", status.get().toStdString()}};
}
