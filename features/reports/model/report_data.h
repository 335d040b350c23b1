// The report answer of "reports_v2" read once into records: the period the service chose, the
// sections offered, and the content of the one asked for. Views, the table card and the PDF
// show these records and never walk the answer again.
#pragma once

#include "core/utils/json.h"
#include "features/reports/model/rp_fmt.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct ReportKpi {
    QString label;
    Json value;
    Json prev; // null: no comparison
    QString type;
    QString tone; // "good", "bad", "warn"; anything else is neutral
    bool betterDown = false;
    QString hint;

    static ReportKpi from(const Json& kpi);
    std::optional<ReportDelta> delta() const { return RpFmt::delta(value, prev, type, betterDown); }
};

struct ReportSeries {
    QString name;
    QList<double> data;
};

struct ReportChart {
    QString key;
    QString title;
    QString type; // "donut", "area", "line"; anything else draws bars
    QStringList labels;
    QList<double> slices;       // a donut's values, one per label
    QList<ReportSeries> series; // every other kind

    static ReportChart from(const Json& chart);
    bool isDonut() const { return type == QLatin1String("donut"); }
    bool isLine() const
    {
        return key == QLatin1String("flow") || type == QLatin1String("area") || type == QLatin1String("line");
    }
};

struct ReportColumn {
    QString label;
    QString type;
};

using ReportRow = QList<ReportValue>;

struct ReportTable {
    QString key;
    QString title;
    QList<ReportColumn> cols;
    QList<ReportRow> rows;
    std::optional<ReportRow> total;
    QList<ReportRow> after;
    QSet<int> blank; // columns whose body cells stay empty
    QString note;

    static ReportTable from(const Json& table);
    bool isBlank(int column) const { return blank.contains(column); }
};

struct ReportSection {
    QString key;
    QString title;
    QList<ReportKpi> kpis;
    QList<ReportChart> charts;
    QList<ReportTable> tables;
    std::optional<QStringList> notes;

    static ReportSection from(const Json& section);
};

struct ReportSectionEntry {
    QString key;
    QString title;
};

struct ReportAnswer {
    QString currency;
    QString period;
    QString fromDay; // "from", as sent
    QString toDay;   // "to", as sent
    std::optional<QString> prevFrom;
    std::optional<QString> prevTo;
    QList<ReportSectionEntry> sections;
    ReportSection section;
    qint64 otherCurrencies = 0;

    static ReportAnswer from(const Json& answer);
};
