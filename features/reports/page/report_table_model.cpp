/*
 * Presents one report table to a view as a flat grid. setRows lists the chosen body rows, the
 * total and the closing rows as light records of a kind and a source index, and reads the fonts
 * and the sort mark. The view then asks through data and headerData, and cells_ formats a row on
 * its first request and stores the result in the row's record. Each setRows rebuilds the records,
 * so stored texts never outlive the table they came from.
 */
#include "features/reports/page/report_table_model.h"

#include "core/utils/bidi.h"
#include "features/reports/model/report_table_state.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setRows(const ReportTable& table, const QList<int>& shown, std::optional<int> sortColumn,
                               bool ascending)
{
    // The columns may change along with the rows, so the change is told as a reset; indexes the
    // view held before it are no longer valid.
    beginResetModel();
    table_ = table;
    cols_ = table.cols;
    sortColumn_ = sortColumn;
    ascending_ = ascending;
    // Read once per row set, so that painting a cell builds no font.
    bodyFont_ = AppTextStyles::font(TextRole::message, QFont::Medium, TextFamily::standard);
    bodyNumberFont_ = AppTextStyles::font(TextRole::message, QFont::Medium, TextFamily::latin);
    closingFont_ = AppTextStyles::font(TextRole::message, QFont::ExtraBold, TextFamily::standard);
    closingNumberFont_ = AppTextStyles::font(TextRole::message, QFont::ExtraBold, TextFamily::latin);
    headingFont_ = AppTextStyles::font(TextRole::badge, QFont::ExtraBold);
    rows_.clear();
    rows_.reserve(shown.size() + (table.total ? 1 : 0) + table.after.size());
    // The order of these three steps is the order on screen. Sorting and filtering reach the body
    // rows only, through `shown`: with rows 4 and 1 shown, a total and two closing rows, the model
    // has five rows.
    for (int i : shown)
        rows_.append(Row{Kind::Body, i, std::nullopt});
    if (table.total)
        rows_.append(Row{Kind::Total, 0, std::nullopt});
    for (int i = 0; i < table.after.size(); ++i)
        rows_.append(Row{Kind::After, i, std::nullopt});
    endResetModel();
    // For a table without columns size minus one is -1, which max lifts to 0.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, int(cols_.size()) - 1));
}

bool ReportTableModel::isNumeric(int column) const
{
    return column >= 0 && column < cols_.size() && RpFmt::isNumeric(cols_.at(column).type);
}

// The reference points into the row's own record, so it holds until the next setRows. The index
// must be in range, which data checks before it asks.
const ReportTableModel::Cells& ReportTableModel::cells_(int index) const
{
    const Row& r = rows_.at(index);
    if (r.cells)
        return *r.cells;
    // The total is dereferenced without a test because setRows adds a Total row only when the
    // table has one.
    const ReportRow& row = r.kind == Kind::Body    ? table_.rows.at(r.source)
                           : r.kind == Kind::Total ? *table_.total
                                                   : table_.after.at(r.source);
    Cells out;
    const int n = int(cols_.size());
    for (int j = 0; j < n; ++j) {
        // Stays empty when the row has fewer cells than the table has columns, so `texts` and
        // `red` still get one entry for each column.
        QString text;
        // A blank column is emptied in body rows only; the total and closing rows still show their
        // value there.
        if (r.kind == Kind::Body && table_.isBlank(j))
            text.clear();
        else if (r.kind != Kind::Body && j == 0)
            text = row.isEmpty() ? QString() : row.first().text; // the row's label, unformatted
        else if (j < row.size())
            text = RpFmt::value(row.at(j), cols_.at(j).type);
        // Amounts read left to right in Arabic too.
        out.texts << (RpFmt::isNumeric(cols_.at(j).type) && !text.isEmpty() ? ltrRun(text) : text);
        out.red << (!text.isEmpty() && ReportTableState::isNegative(table_, row, j));
    }
    r.cells = std::move(out);
    return *r.cells;
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cols_.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    // The column needs no check here: isNumeric answers false outside the columns, and cellText
    // and isRed fall back to an empty text and false.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_.at(index.row());
    const int c = index.column();
    const bool numeric = isNumeric(c);
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), c);
    case Qt::ForegroundRole:
        if (isRed(index.row(), c))
            return QColor(AppColors::danger);
        // The total and closing rows' ink, not a fixed dark, so that they read on the dark tint too.
        return QColor(AppColors::ink);
    case Qt::BackgroundRole:
        if (row.kind == Kind::Total)
            return QColor(AppColors::tint);
        if (row.kind == Kind::After)
            return QColor(AppColors::page);
        return {};
    case Qt::FontRole:
        return numeric ? numberFontOf(index.row()) : fontOf(index.row());
    case Qt::TextAlignmentRole:
        // Leading and trailing, unlike left and right, swap sides in a right-to-left layout.
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignTrailing : Qt::AlignLeading));
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= cols_.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString label = cols_.at(section).label;
        // An empty sortColumn_ equals no section, so an unsorted table shows no arrow.
        if (sortColumn_ == section)
            label += ascending_ ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
        return label;
    }
    case Qt::FontRole:
        return headingFont_;
    case Qt::ForegroundRole:
        return QColor(AppColors::muted);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (RpFmt::isNumeric(cols_.at(section).type) ? Qt::AlignTrailing : Qt::AlignLeading));
    default:
        return {};
    }
}
