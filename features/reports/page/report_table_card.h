// One table of a report section as a card: its title with the count of rows, a search field for
// longer tables, the rows in a table view that scrolls sideways and is as tall as its rows (the
// page scrolls), the first 25 with a button to show all, the total and closing rows, the note.
// The sort, the filter and the expansion live in a state the section keeps by the table's key.
#pragma once

#include "core/state/obs.h"
#include "features/reports/model/report_data.h"
#include "features/reports/model/report_table_state.h"

#include <QWidget>

#include <memory>

class QTableView;
class ReportTableModel;
class SearchField;
class TextButton;
class TextLine;

class ReportTableCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kHeadHeight = 40;

    // `state` is shared with the section, which keeps it across reloads.
    ReportTableCard(ReportTable table, std::shared_ptr<ReportTableState> state, QWidget* parent = nullptr);
    ~ReportTableCard() override;

    QTableView* view() const { return view_; }
    ReportTableModel* model() const { return model_; }
    SearchField* search() const { return search_; }
    TextButton* moreButton() const { return more_; }
    TextLine* countPill() const { return count_; }
    TextLine* emptyText() const { return empty_; }

private:
    void refresh_();
    void fitColumns_();

    ReportTable table_;
    std::shared_ptr<ReportTableState> stateHolder_;
    ReportTableState& state_;
    Obs<QString> filter_;
    Subscription filterSub_;
    TextLine* count_ = nullptr;
    SearchField* search_ = nullptr;
    QTableView* view_ = nullptr;
    ReportTableModel* model_ = nullptr;
    TextLine* empty_ = nullptr;
    TextButton* more_ = nullptr;
};
