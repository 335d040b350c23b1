// What a report table card shows of its table: the rows that pass the filter, in the chosen
// order, cut to the first 25 until the card is expanded. The state belongs to one state key (the
// section, the table and the period's dates), so a reload keeps it and another period starts
// afresh.
#pragma once

#include "features/reports/model/report_data.h"

#include <QList>
#include <QString>

#include <optional>

struct ReportTableState {
    static constexpr int kCut = 25;
    // Above this many rows the card offers a search field.
    static constexpr int kSearchFrom = 9;

    std::optional<int> sortColumn;
    bool ascending = true;
    bool expanded = false;
    QString filter; // trimmed

    // The state key of a table of a section for the answer's period.
    static QString keyOf(const QString& section, const QString& table, const QString& from, const QString& to);

    // A heading tap: the same column flips the order; another starts numbers with the largest
    // and texts from A. Blank columns do not sort.
    void tapHeading(const ReportTable& table, int column);
    // Indexes into the table's body rows that pass the filter, sorted.
    QList<int> passing(const ReportTable& table) const;
    // Of those, the ones shown.
    QList<int> shown(const QList<int>& passing) const;
    static bool offersCut(const QList<int>& passing) { return passing.size() > kCut; }

    // A number below 0 in a numeric column; a text reading "-5" is not one.
    static bool isNegative(const ReportTable& table, const ReportRow& row, int column);
};
