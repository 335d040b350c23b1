// The state behind the trading list, one for the signed-in account: the devices of the chosen
// status ("available" or "sold"), 25 a page from inventory_list, and the search over both
// statuses. The detail page reloads it after a sale, an edit or a deletion.
#pragma once

#include "core/data/paged_controller.h"
#include "core/state/obs.h"

#include <QString>

class TradingController : public PagedController {
    Q_OBJECT
public:
    static constexpr int kLimit = 25;

    explicit TradingController(QObject* parent = nullptr);
    ~TradingController() override;

    Obs<QString> status{QStringLiteral("available")};

    // Another status loads page 1 again; the one in force changes nothing.
    void setStatus(const QString& value);

protected:
    QString endpoint() const override { return QStringLiteral("inventory_list"); }
    QString idKey() const override { return QStringLiteral("i_id"); }
    int limit() const override { return kLimit; }
    // The status only while nothing is searched: a search looks through every device.
    Json query() const override;
};
