// The cells a report table card shows, for a QTableView: the body rows chosen by the card's
// state, then the total and the closing rows. Texts and colours are worked out once per row set,
// so that painting only reads them.
#pragma once

#include "features/reports/model/report_data.h"

#include <QAbstractTableModel>
#include <QList>

#include <optional>

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind {
        Body,
        Total,
        After
    };

    explicit ReportTableModel(QObject* parent = nullptr);

    // `shown` indexes the table's body rows.
    void setRows(const ReportTable& table, const QList<int>& shown, std::optional<int> sortColumn, bool ascending);

    Kind kindOf(int row) const { return rows_.at(row).kind; }
    QString cellText(int row, int column) const { return rows_.at(row).texts.value(column); }
    bool isRed(int row, int column) const { return rows_.at(row).red.value(column, false); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        Kind kind;
        QStringList texts;
        QList<bool> red;
    };

    QList<ReportColumn> cols_;
    QList<Row> rows_;
    std::optional<int> sortColumn_;
    bool ascending_ = true;
};
