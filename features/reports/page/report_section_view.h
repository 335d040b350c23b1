// The content of the chosen report section for the width it is given: the note on records in
// other currencies, the figures in 4, 3 or 2 columns, the charts two to a row on a wide page, one
// card per table and the explanations behind a fold. Each table's sort, filter and expansion are
// kept by its state key across new answers, and start afresh when the section or the dates change.
#pragma once

#include "features/reports/model/report_data.h"
#include "features/reports/model/report_table_state.h"
#include "ui/kit/layout/tile_grid.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;
class ReportTableCard;

class ReportSectionView : public QWidget {
    Q_OBJECT
public:
    static TileGrid::Shape kpiShape();
    static TileGrid::Shape chartShape();

    explicit ReportSectionView(QWidget* parent = nullptr);

    // Builds the content of `answer` in place of the last one; `enter` plays the cards' entrance.
    void showAnswer(const std::shared_ptr<const ReportAnswer>& answer, bool enter);

    TileGrid* kpis() const { return kpis_; }
    TileGrid* charts() const { return charts_; }
    QList<ReportTableCard*> tables() const;
    QWidget* otherCurrencyNote() const { return otherCurrency_; }
    QWidget* notes() const { return notes_; }

private:
    QWidget* otherCurrencyNote_(const ReportAnswer& a);
    QWidget* notesCard_(const QStringList& notes);

    QVBoxLayout* column_;
    QPointer<TileGrid> kpis_;
    QPointer<TileGrid> charts_;
    QList<QPointer<ReportTableCard>> tables_;
    QPointer<QWidget> otherCurrency_;
    QPointer<QWidget> notes_;
    QHash<QString, std::shared_ptr<ReportTableState>> states_;
};
