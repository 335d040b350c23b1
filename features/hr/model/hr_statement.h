// A worker's month as the service reports it, for the own attendance page and the worker file:
// the attendance totals, the days, and the pay statement as the lines a card shows, worded for the
// worker himself or for the manager.
#pragma once

#include "core/state/ui_text.h"
#include "core/utils/json.h"

#include <QList>
#include <QString>

#include <optional>

struct HrMonthTotals {
    qint64 worked = 0;
    double hours = 0;
    qint64 absent = 0;
    qint64 lateMin = 0;

    static HrMonthTotals from(const Json& totals);
};

struct HrDay {
    QString date;
    qint64 dow = 0;
    QString status;
    QString in;
    // None when the day has no `out` at all.
    std::optional<QString> out;
    QString note;
    qint64 late = 0;
    bool edited = false;
    // The day's map as it came, handed to the day editor.
    Json raw;

    static HrDay from(const Json& day);

    // "hr.dow_" and the weekday number.
    QString weekdayKey() const { return QStringLiteral("hr.dow_") + QString::number(dow); }
    // MM-DD of the date.
    QString monthDay() const { return date.mid(5); }
    // "09:00 – 18:00"; "09:00 – …" without an `out`; the note before a check-in.
    QString detail() const;

    // Newest first; the worker's own view leaves out the days still to come, rest days and days
    // before he was employed.
    static QList<HrDay> listed(const QList<Json>& days, bool managerView);
};

struct HrLine {
    enum class Tone {
        normal,
        success,
        danger
    };

    UiText label;
    UiText note;
    double amount = 0;
    bool minus = false;
    bool bold = false;
    // The line's own colour; a minus line without one is danger.
    std::optional<Tone> tone;
    // A divider stands before this line.
    bool dividerBefore = false;
};

class HrStatement {
public:
    HrStatement() = default;
    explicit HrStatement(const Json& statement, const QString& storeCurrency);

    const QString& currency() const { return currency_; }
    double gross() const;
    double remaining() const;
    double advancesOpen() const;
    HrMonthTotals totals() const;
    QList<Json> days() const;

    // The card's lines: `own` words them for the worker (what he should receive, his open
    // advances), else for the manager (what is still owed).
    QList<HrLine> lines(const Json& employee, bool own) const;

private:
    Json statement_ = Json::object();
    QString currency_;
};
