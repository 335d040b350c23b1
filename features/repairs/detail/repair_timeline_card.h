// The status history, newest first: a circle in the status colour per entry (filled for the
// newest), a line down to the next, the status name and when it was set.
#pragma once

#include "features/repairs/detail/repair_detail_figures.h"
#include "ui/kit/layout/app_card.h"

#include <QList>
#include <QStringList>

class RepairTimelineCard : public AppCard {
    Q_OBJECT
public:
    static constexpr int kCircle = 14;

    explicit RepairTimelineCard(const QList<RepairLogEntry>& entries, QWidget* parent = nullptr);

    int entryCount() const { return int(entries_.size()); }
    // The titles shown, in order.
    QStringList titles() const;
    bool isEmptyShown() const { return entries_.isEmpty(); }

private:
    class Entry;

    QList<RepairLogEntry> entries_;
    QList<Entry*> rows_;
};
