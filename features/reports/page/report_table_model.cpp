#include "features/reports/page/report_table_model.h"

#include "core/utils/bidi.h"
#include "features/reports/model/report_table_state.h"
#include "ui/theme/app_colors.h"
#include "ui/theme/app_text_styles.h"

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setRows(const ReportTable& table, const QList<int>& shown, std::optional<int> sortColumn,
                               bool ascending)
{
    beginResetModel();
    cols_ = table.cols;
    sortColumn_ = sortColumn;
    ascending_ = ascending;
    rows_.clear();
    const int n = int(cols_.size());
    auto cellsOf = [&](const ReportRow& row, Kind kind) {
        Row out{kind, {}, {}};
        for (int j = 0; j < n; ++j) {
            QString text;
            if (kind == Kind::Body && table.isBlank(j))
                text.clear();
            else if (kind != Kind::Body && j == 0)
                text = row.isEmpty() ? QString() : row.first().text; // the row's label, unformatted
            else if (j < row.size())
                text = RpFmt::value(row.at(j), cols_.at(j).type);
            // Amounts read left to right in Arabic too.
            out.texts << (RpFmt::isNumeric(cols_.at(j).type) && !text.isEmpty() ? ltrRun(text) : text);
            out.red << (!text.isEmpty() && ReportTableState::isNegative(table, row, j));
        }
        return out;
    };
    for (int i : shown)
        rows_.append(cellsOf(table.rows.at(i), Kind::Body));
    if (table.total)
        rows_.append(cellsOf(*table.total, Kind::Total));
    for (const ReportRow& r : table.after)
        rows_.append(cellsOf(r, Kind::After));
    endResetModel();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, n - 1));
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
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_.at(index.row());
    const int c = index.column();
    const bool numeric = RpFmt::isNumeric(cols_.at(c).type);
    switch (role) {
    case Qt::DisplayRole:
        return row.texts.value(c);
    case Qt::ForegroundRole:
        if (row.red.value(c))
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
        return AppTextStyles::font(TextRole::message, row.kind == Kind::Body ? QFont::Medium : QFont::ExtraBold,
                                   numeric ? TextFamily::latin : TextFamily::standard);
    case Qt::TextAlignmentRole:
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
        if (sortColumn_ == section)
            label += ascending_ ? QStringLiteral(" ↑") : QStringLiteral(" ↓");
        return label;
    }
    case Qt::FontRole:
        return AppTextStyles::font(TextRole::badge, QFont::ExtraBold);
    case Qt::ForegroundRole:
        return QColor(AppColors::muted);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (RpFmt::isNumeric(cols_.at(section).type) ? Qt::AlignTrailing : Qt::AlignLeading));
    default:
        return {};
    }
}
