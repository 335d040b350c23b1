// Parts on one repair ticket: the stock search, booking a part, the options of a return and the
// return, all through "repairs_parts". The detail page that owns the ticket hands in how it
// reloads, so that `busy` covers a booking or a return up to the end of that reload.
#pragma once

#include "core/state/controller.h"
#include "core/state/obs.h"
#include "features/repairs/parts/repair_part_records.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QTimer;

class RepairPartsController : public Controller {
    Q_OBJECT
public:
    using Reload = std::function<QCoro::Task<>()>;

    // `reload` may be empty: then only `changed` tells the owner.
    explicit RepairPartsController(int repairId, Reload reload = {}, QObject* parent = nullptr);

    int repairId() const { return repairId_; }
    // A booking or a return runs, with the reload after it.
    Obs<bool> busy{false};

    // The stock parts matching `text`; throws the request's failure.
    QCoro::Task<QList<PartSearchItem>> searchParts(QString text);
    // Books `qty` of `item`; a success toasts and reloads, a failure toasts. False on failure.
    QCoro::Task<bool> addPart(PartSearchItem item, int qty);
    // Where the line may go; none after a failure, which toasts.
    QCoro::Task<std::optional<PartReturnOptions>> removeOptions(int rpId);
    // Takes the line off the ticket to `dest`; a success toasts the service's message or the
    // generic one and reloads, a failure toasts.
    QCoro::Task<> removePart(BookedPart line, PartDestination dest);

Q_SIGNALS:
    // A booking or a return went through.
    void changed();

private:
    QCoro::Task<> reloaded_();

    int repairId_;
    Reload reload_;
};

// The search of the part picker: the empty text at once, then the trimmed text 320 ms after the
// last change; only the newest search applies its answer, and nothing applies after `stop`.
class PartSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 320;

    explicit PartSearch(RepairPartsController* parts, QObject* parent = nullptr);
    ~PartSearch() override;

    Obs<QList<PartSearchItem>> results;
    Obs<bool> loading{true};
    // The last search failed (its results were kept).
    Obs<bool> failed{false};

    void start();
    void setText(const QString& text);
    void stop();
    int seq() const { return seq_; }

private:
    QCoro::Task<> search_(QString text);

    QPointer<RepairPartsController> parts_;
    QTimer* timer_;
    QString pending_;
    int seq_ = 0;
    bool stopped_ = false;
};
