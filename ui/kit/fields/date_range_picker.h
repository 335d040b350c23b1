// The period picker (the repairs filter, the reports): a month calendar on which the first
// click picks the first day and the second the last (a second day before the first starts the
// period over), only days from `first` to `last` offered, the period shaded, and Cancel and OK.
// OK closes the dialog with the period; it is offered once both ends are picked.
#pragma once

#include "core/state/ui_text.h"
#include "core/utils/date_range.h"

#include <QDate>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QCalendarWidget;
class TextButton;
class TextLine;

class DateRangePicker : public QWidget {
    Q_OBJECT
public:
    DateRangePicker(const UiText& title, QDate first, QDate last, std::optional<DateRange> initial,
                    QWidget* parent = nullptr);

    // Both ends, once picked.
    std::optional<DateRange> range() const;
    // A click on `day`, as the calendar takes it; a day outside the offered ones does nothing.
    void pick(QDate day);
    QCalendarWidget* calendar() const { return calendar_; }
    TextButton* okButton() const { return ok_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void shade_();
    void showRange_();

    QCalendarWidget* calendar_;
    TextLine* summary_;
    TextButton* ok_;
    QDate start_;
    QDate end_;
    QDate shadedFrom_;
    QDate shadedTo_;
};

// Opens the picker as a dialog; none when it is cancelled or dismissed.
QCoro::Task<std::optional<DateRange>> pickDateRange(const UiText& title, QDate first, QDate last,
                                                    std::optional<DateRange> initial);
