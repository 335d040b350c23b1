// The HR board's payroll tab: the month bar, a dark band with the month's totals (earned, paid,
// left to pay), one card per worker with what he earned, his commissions and open advances, his
// balance and pay status, and the hint on how the figures come about. A card opens the worker's
// file on that month.
#pragma once

#include "core/state/ui_text.h"
#include "features/hr/model/hr_board_records.h"
#include "ui/theme/tv_color.h"

#include <QDate>
#include <QWidget>

#include <functional>

class TextLine;

class HrPayrollView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    struct Actions {
        std::function<void(QDate)> month;
        // The worker file on the answer's month.
        std::function<void(qint64 id, const QString& month)> open;
    };

    HrPayrollView(const HrPayroll& payroll, QDate month, Actions actions, QWidget* parent = nullptr);

    // "Earned ₺30,000 · Commissions ₺1,850 · Open advances ₺2,000", the parts above 0 only.
    static UiText earnedLine(const HrPayrollRow& row, const QString& currency);
    // The balance's colour: danger while anything is left to pay.
    static TvColor remainingColor(double remaining);

    QList<QWidget*> rowCards() const { return rows_; }
    QList<TextLine*> remainingLines() const { return remaining_; }
    QList<TextLine*> totals() const { return totals_; }

private:
    Actions actions_;
    QList<QWidget*> rows_;
    QList<TextLine*> remaining_;
    QList<TextLine*> totals_;
};
