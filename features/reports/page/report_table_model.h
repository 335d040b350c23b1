// The cells a report table card shows, for a QTableView: the body rows chosen by the card's
// state, then the total and the closing rows. A row's texts and colours are worked out the first
// time it is asked for and kept, so that thousands of rows cost only those that are drawn.
#pragma once

#include "features/reports/model/report_data.h"

#include <QAbstractTableModel>
#include <QFont>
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
    QString cellText(int row, int column) const { return cells_(row).texts.value(column); }
    bool isRed(int row, int column) const { return cells_(row).red.value(column, false); }
    bool isNumeric(int column) const;
    // The font of a row's cells and of the heading.
    const QFont& fontOf(int row) const { return rows_.at(row).kind == Kind::Body ? bodyFont_ : closingFont_; }
    const QFont& numberFontOf(int row) const
    {
        return rows_.at(row).kind == Kind::Body ? bodyNumberFont_ : closingNumberFont_;
    }
    const QFont& headingFont() const { return headingFont_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Cells {
        QStringList texts;
        QList<bool> red;
    };
    struct Row {
        Kind kind;
        int source; // the body row's index, or the closing row's
        mutable std::optional<Cells> cells;
    };

    const Cells& cells_(int row) const;

    ReportTable table_; // shared with the card's, not copied
    QList<ReportColumn> cols_;
    QList<Row> rows_;
    QFont bodyFont_;
    QFont bodyNumberFont_;
    QFont closingFont_;
    QFont closingNumberFont_;
    QFont headingFont_;
    std::optional<int> sortColumn_;
    bool ascending_ = true;
};
