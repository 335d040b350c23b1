/*
 * Decides which rows of a report table are listed and in what order, without touching the table.
 * tapHeading changes the sort, passing() filters and sorts row indexes, and shown() cuts that
 * result, so they run in that order. Working with indexes lets the caller look up the original row
 * for each line.
 */
#include "features/reports/model/report_table_state.h"

#include <algorithm>

namespace {

double sortNumber(const ReportRow& row, int column)
{
    // A row too short for the column counts as 0, and so does a text such as "n/a", which
    // therefore sorts between negative and positive figures.
    if (column >= row.size())
        return 0;
    const ReportValue& v = row.at(column);
    if (v.number)
        return *v.number;
    bool ok = false;
    const double n = v.text.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

QString sortText(const ReportRow& row, int column)
{
    return column < row.size() ? row.at(column).text.toLower() : QString();
}

} // namespace

QString ReportTableState::keyOf(const QString& section, const QString& table, const QString& from, const QString& to)
{
    return section + u'-' + table + u'-' + from + u'-' + to;
}

void ReportTableState::tapHeading(const ReportTable& table, int column)
{
    if (column < 0 || column >= table.cols.size() || table.isBlank(column))
        return;
    // With no sort chosen yet the optional is empty and equals no column, so a first tap falls
    // through to the starting direction.
    if (sortColumn == column) {
        ascending = !ascending;
        return;
    }
    sortColumn = column;
    ascending = !RpFmt::isNumeric(table.cols.at(column).type);
}

QList<int> ReportTableState::passing(const ReportTable& table) const
{
    QList<int> out;
    const QString needle = filter.toLower();
    for (int i = 0; i < table.rows.size(); ++i) {
        const ReportRow& row = table.rows.at(i);
        // The search runs over each cell's plain text form, not the formatted amount. An empty
        // filter passes every row.
        if (needle.isEmpty() || std::any_of(row.begin(), row.end(), [&needle](const ReportValue& cell) {
                return cell.text.toLower().contains(needle);
            }))
            out.append(i);
    }
    // A kept sort column may lie beyond a reloaded table's columns; the rows then stay in the
    // service's order.
    if (!sortColumn || *sortColumn >= table.cols.size())
        return out;
    const int c = *sortColumn;
    const bool numeric = RpFmt::isNumeric(table.cols.at(c).type);
    const bool up = ascending;
    // Stable, so rows with equal values keep the service's order. Descending swaps the operands
    // instead of negating the result, because the comparison must be false for equal values.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const ReportRow& x = table.rows.at(a);
        const ReportRow& y = table.rows.at(b);
        if (numeric) {
            const double p = sortNumber(x, c), q = sortNumber(y, c);
            return up ? p < q : q < p;
        }
        const int order = sortText(x, c).compare(sortText(y, c));
        return up ? order < 0 : order > 0;
    });
    return out;
}

QList<int> ReportTableState::shown(const QList<int>& passing) const
{
    return expanded ? passing : passing.mid(0, kCut);
}

bool ReportTableState::isNegative(const ReportTable& table, const ReportRow& row, int column)
{
    if (column >= table.cols.size() || column >= row.size() || !RpFmt::isNumeric(table.cols.at(column).type))
        return false;
    const ReportValue& v = row.at(column);
    return v.isNumber && v.number && *v.number < 0;
}
