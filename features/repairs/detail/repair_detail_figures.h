// What the detail cards show that is worked out rather than read: the step of the progress track,
// the share of the paid bar, the amounts of the money card and the timeline's entries. Made once from
// the detail record when a card is built; the cards paint from these.
#pragma once

#include "core/state/ui_text.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct RepairProgress {
    // The four steps of the track, in order.
    static const QStringList& steps();

    bool cancelled = false;
    // 0 to 3: the step the current dot sits on.
    int step = 0;
    // "awaiting", "rejected" or "unrepairable": the status whose note shows under the labels.
    QString note;

    static RepairProgress of(const QString& status);
    bool operator==(const RepairProgress&) const = default;
};

struct RepairMoney {
    QString currency;
    double total = 0;
    double paid = 0;
    double remaining = 0;
    double cost = 0;
    double partsCost = 0;
    double profit = 0;

    static RepairMoney from(const Json& repair, double partsCost);
    // The filled part of the paid bar, 0 to 1: paid over total, or full when something was paid
    // on a ticket without a total.
    double paidShare() const;
};

// A status log entry as the timeline shows it.
struct RepairLogEntry {
    QString status;
    // The service's own text of the status when it sent one.
    std::optional<QString> label;
    Json at;

    static RepairLogEntry from(const Json& entry);
    // Newest first.
    static QList<RepairLogEntry> listFrom(const QList<Json>& log);
    UiText title() const;
};
