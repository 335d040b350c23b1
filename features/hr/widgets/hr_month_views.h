// The month pieces of the own attendance page and the worker file: the four attendance totals,
// the pay statement card, and the month's days newest first (tappable in the manager's view).
#pragma once

#include "features/hr/model/hr_statement.h"

#include <QWidget>

#include <functional>

class TextLine;

// Days worked, hours worked, days absent and lateness, in one row of four tiles.
class HrTotals : public QWidget {
    Q_OBJECT
public:
    explicit HrTotals(const HrMonthTotals& totals, QWidget* parent = nullptr);

    // The four values, in their order.
    QList<TextLine*> values() const { return values_; }

private:
    QList<TextLine*> values_;
};

// The statement as lines: the label (and its note) at the start, the amount at the end.
class HrLines : public QWidget {
    Q_OBJECT
public:
    HrLines(const HrStatement& statement, const Json& employee, bool own, QWidget* parent = nullptr);

    QList<TextLine*> labels() const { return labels_; }
    QList<TextLine*> amounts() const { return amounts_; }
    // The amount shown on the line labelled `label` (in the current language); empty for none.
    QString amountOf(const QString& label) const;

private:
    QList<TextLine*> labels_;
    QList<TextLine*> amounts_;
};

class HrDaysList : public QWidget {
    Q_OBJECT
public:
    // Without `onTap` the worker's own view: his days only, rows that do not react.
    HrDaysList(const QList<Json>& days, std::function<void(const Json& day)> onTap = {}, QWidget* parent = nullptr);

    const QList<HrDay>& days() const { return days_; }
    QList<QWidget*> rows() const { return rows_; }

private:
    QList<HrDay> days_;
    QList<QWidget*> rows_;
};
