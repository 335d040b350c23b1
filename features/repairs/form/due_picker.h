// The due date of a repair: the quick chips of the money step and the date and time dialogs
// behind its due box.
#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QTimeEdit;

struct DueChip {
    const char* key;
    QDateTime at;
};

// "Today evening" at 19:00 of `now`'s day (also once that hour has passed), tomorrow, in three
// days and in a week at noon.
QList<DueChip> dueChips(const QDateTime& now);
// Whether `due` lies less than a whole minute from `chip`.
bool dueMatches(const QDateTime& due, const QDateTime& chip);

// The date dialog's content: a month calendar from 1 January two years back to 1 January three
// years ahead, starting on `start` (moved into that range).
class DueDateView : public QWidget {
    Q_OBJECT
public:
    DueDateView(QDate start, QDate today, QWidget* parent = nullptr);
    QCalendarWidget* calendar() const { return calendar_; }
    QWidget* okButton() const { return ok_; }

private:
    QCalendarWidget* calendar_;
    QWidget* ok_;
};

// The time dialog's content: hours and minutes.
class DueTimeView : public QWidget {
    Q_OBJECT
public:
    explicit DueTimeView(QTime start, QWidget* parent = nullptr);
    QTimeEdit* editor() const { return edit_; }
    QWidget* okButton() const { return ok_; }

private:
    QTimeEdit* edit_;
    QWidget* ok_;
};

// Asks for a date and then a time, from `dueAt` or 24 hours from now; none when the date dialog
// was dismissed. A dismissed time dialog keeps the starting time of day.
QCoro::Task<std::optional<QDateTime>> pickDue(std::optional<QDateTime> dueAt);
