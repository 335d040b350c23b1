// The month switcher of the month-bound HR pages: the previous month, the month's key in the
// middle (left to right in every language), the next month, which is not offered while the month
// shown is the current one. The bar keeps no month of its own: the page that owns the month sets
// it again after `onChanged` and loads.
#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class CircleBtn;
class TextLine;

class HrMonthBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 38;

    // `onChanged` is given the first day of the month chosen.
    HrMonthBar(QDate month, std::function<void(QDate)> onChanged, QWidget* parent = nullptr);

    void setMonth(QDate month);
    QDate month() const { return month_; }

    CircleBtn* previousButton() const { return previous_; }
    CircleBtn* nextButton() const { return next_; }
    // The month key shown.
    QString text() const;

private:
    void sync_();

    QDate month_;
    std::function<void(QDate)> onChanged_;
    CircleBtn* previous_;
    TextLine* label_;
    CircleBtn* next_;
};
