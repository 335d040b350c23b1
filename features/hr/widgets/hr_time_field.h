// A time-of-day field (a shift's start and end, a day's check-in and check-out): free text, left
// to right, with a clock button that opens a 24-hour picker whatever the system's setting.
#pragma once

#include "core/state/obs.h"
#include "core/state/ui_text.h"
#include "ui/kit/fields/app_text_field.h"

#include <QTime>
#include <QWidget>

class QTimeEdit;

class TimeField : public AppTextField {
    Q_OBJECT
public:
    TimeField(Obs<QString>& text, const UiText& label, QWidget* parent = nullptr);

    // Where the picker starts for `text`: "H:M" with the hour as a number (9 when it is none) and
    // the minute as a number (0 when it is none); 09:00 for anything else or a time that is none.
    static QTime startOf(const QString& text);
    // A chosen time as the field writes it: "07:05".
    static QString written(const QTime& time);

    QWidget* clockButton() const { return clock_; }
    // Opens the picker; a chosen time replaces the text, a dismissal leaves it.
    void pick();

private:
    Obs<QString>& text_;
    QWidget* clock_;
};

// The picker's content: hours and minutes, with Cancel and OK.
class HrTimeView : public QWidget {
    Q_OBJECT
public:
    explicit HrTimeView(QTime start, QWidget* parent = nullptr);

    QTimeEdit* editor() const { return edit_; }
    QWidget* okButton() const { return ok_; }

private:
    QTimeEdit* edit_;
    QWidget* ok_;
};
