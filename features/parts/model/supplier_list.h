// The suppliers an incoming stock may be bought from, for the account: shown at once from the last
// answer, asked again whenever a purchase choice opens. A failure is silent and keeps the list. It
// lives with the account, so no shop sends another shop's supplier ids.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"

#include <QList>

#include <qcoro/qcorotask.h>

class SupplierList : public Controller {
    Q_OBJECT
public:
    explicit SupplierList(QObject* parent = nullptr);
    ~SupplierList() override;

    static SupplierList* I();

    // Maps with "id" and "name", as the service lists them.
    Obs<QList<Json>> suppliers;

    QCoro::Task<> load();

private:
    int seq_ = 0;
};
