// The HR board's today tab: four counts (at work now, left, not in yet, late today), one card per
// worker who checks in with the day's status, times, lateness and the distance of a self check-in,
// and the punch the manager can record for him; then the staff without attendance and the hint on
// how staff get here. A card opens the worker's file.
#pragma once

#include "features/hr/model/hr_board_records.h"

#include <QWidget>

#include <functional>

class TextButton;
class TextLine;

class HrTodayView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    struct Actions {
        std::function<void(qint64 id, const QString& expect)> punch;
        // The worker file; `tab` "att" from the board, empty for a worker without attendance.
        std::function<void(qint64 id, const QString& tab)> open;
    };

    HrTodayView(const HrBoard& board, Actions actions, QWidget* parent = nullptr);

    // Parts, for the page's checks.
    QList<TextLine*> counts() const { return counts_; }
    QList<QWidget*> rowCards() const { return rows_; }
    // The punch button of each row, null where none is offered.
    QList<TextButton*> punchButtons() const { return punches_; }
    QList<QWidget*> withoutCards() const { return without_; }

private:
    QWidget* rowCard_(const HrBoardRow& row);
    QWidget* withoutCard_(const HrPerson& person);

    Actions actions_;
    QList<TextLine*> counts_;
    QList<QWidget*> rows_;
    QList<TextButton*> punches_;
    QList<QWidget*> without_;
};
