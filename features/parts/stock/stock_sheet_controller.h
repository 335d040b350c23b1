// The state behind the stock sheet of one part: how many units go out ("use") or come in
// ("restock"), within bounds, the note, and the movement itself. The sheet shows what it holds; the
// outcome is told as a notice (one toast, with the purchase number when the restock was booked).
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "core/utils/json.h"
#include "features/parts/model/part_record.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class StockSheetController : public Controller {
    Q_OBJECT
public:
    static constexpr int kMaxQuantity = 99999;
    static inline const QString kUse = QStringLiteral("use");
    static inline const QString kRestock = QStringLiteral("restock");

    // A restock booked as a purchase: how it was paid, what one unit cost, and from whom.
    struct Purchase {
        QString mode;
        double cost = 0;
        std::optional<Json> supplier;
    };

    StockSheetController(Json part, QString mode, QObject* parent = nullptr);

    const Json& part() const { return part_; }
    const PartRecord& record() const { return record_; }
    const QString& mode() const { return mode_; }
    bool use() const { return mode_ == kUse; }
    // What may be moved at most: the stock on hand for "use" (at least 1), else 99999.
    int max() const;

    Obs<int> qty{1};
    Obs<QString> note;
    Obs<bool> saving{false};
    // A restock's booking, for those who may buy stock: the last mode chosen, no supplier.
    Obs<QString> buyMode;
    std::optional<qint64> buySupplier;
    // Whether the sheet offers to book the restock as a purchase.
    bool offersPurchase() const;

    bool canLower() const { return qty.get() >= 2; }
    bool canRaise() const { return qty.get() < max(); }
    void lower();
    void raise();
    // The stock after this movement.
    qint64 after() const;

    // Posts the movement, with `purchase` for a restock booked as one; true once it is saved. A
    // failure is told and leaves everything as it was.
    QCoro::Task<bool> save(std::optional<Purchase> purchase = std::nullopt);

private:
    // The request: outside the coroutine, which GCC cannot give a braced initialiser of literals.
    Json body_(const std::optional<Purchase>& purchase) const;

    Json part_;
    PartRecord record_;
    QString mode_;
};
