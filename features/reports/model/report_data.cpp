/*
 * Turns the service's JSON answer into plain records, from the whole answer down to single cells.
 * ReportAnswer::from hands its section to ReportSection::from, which builds tiles, charts and
 * tables through their own from methods, and the helpers at the top read the lists these need.
 * Missing or wrongly shaped lists read by the helpers become empty ones, so readers must expect
 * short rows and empty lists. The records hold copies and do not refer back to the answer.
 */
#include "features/reports/model/report_data.h"

#include "core/utils/json_read.h"

namespace {

const Json& member(const Json& map, const char* key)
{
    // One shared null stands in for a missing key or a non-object, so callers see "absent" and
    // "null" alike. The result is a reference, in the other case into `map` itself, so `map` must
    // outlive it.
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}

// Items that are not lists are skipped, as a row must be one.
QList<ReportRow> rowsOf(const Json& list)
{
    QList<ReportRow> out;
    if (!list.is_array())
        return out;
    for (const Json& item : list) {
        if (!item.is_array())
            continue;
        ReportRow row;
        row.reserve(qsizetype(item.size()));
        for (const Json& cell : item)
            row.append(ReportValue::of(cell));
        out.append(std::move(row));
    }
    return out;
}

// An item without a number becomes 0 instead of being dropped, which keeps each value at its
// label's position: [3, null, "4.5"] gives 3, 0, 4.5.
QList<double> numbersOf(const Json& list)
{
    QList<double> out;
    if (!list.is_array())
        return out;
    for (const Json& item : list)
        out.append(RpFmt::num(item).value_or(0));
    return out;
}

QStringList textsOf(const Json& list)
{
    QStringList out;
    if (!list.is_array())
        return out;
    for (const Json& item : list)
        out.append(JsonRead::text(item));
    return out;
}

} // namespace

ReportKpi ReportKpi::from(const Json& kpi)
{
    ReportKpi k;
    k.label = JsonRead::str(kpi, "label");
    k.value = member(kpi, "value");
    k.prev = member(kpi, "prev");
    k.type = JsonRead::str(kpi, "type");
    k.tone = JsonRead::str(kpi, "tone");
    k.betterDown = JsonRead::str(kpi, "better") == QLatin1String("down");
    k.hint = JsonRead::str(kpi, "hint");
    return k;
}

ReportChart ReportChart::from(const Json& chart)
{
    ReportChart c;
    c.key = JsonRead::str(chart, "key");
    c.title = JsonRead::str(chart, "title");
    c.type = JsonRead::str(chart, "type");
    c.labels = textsOf(member(chart, "labels"));
    // The type must be read before this test. A donut's "series" is a flat list of numbers, while
    // the other kinds send objects with a name and data, so just one of the two lists is filled.
    if (c.isDonut()) {
        c.slices = numbersOf(member(chart, "series"));
    } else {
        for (const Json& s : JsonRead::listv(chart, "series"))
            c.series.append(ReportSeries{JsonRead::str(s, "name"), numbersOf(member(s, "data"))});
    }
    return c;
}

ReportTable ReportTable::from(const Json& table)
{
    ReportTable t;
    t.key = JsonRead::str(table, "key");
    t.title = JsonRead::str(table, "title");
    for (const Json& col : JsonRead::listv(table, "cols"))
        t.cols.append(ReportColumn{JsonRead::str(col, "label"), JsonRead::str(col, "type")});
    t.rows = rowsOf(member(table, "rows"));
    const Json& total = member(table, "total");
    // The single row is wrapped in a list to reuse rowsOf; as it is known to be a list, first()
    // has a row to return. An empty list still gives a total, one without cells.
    if (total.is_array())
        t.total = rowsOf(Json::array({total})).first();
    t.after = rowsOf(member(table, "after"));
    const Json& blank = member(table, "blank");
    if (blank.is_array()) {
        // Column numbers count from 0. Entries without a number and negative ones are skipped.
        for (const Json& column : blank) {
            if (const std::optional<double> n = RpFmt::num(column); n && *n >= 0)
                t.blank.insert(int(*n));
        }
    }
    t.note = JsonRead::str(table, "note");
    return t;
}

ReportSection ReportSection::from(const Json& section)
{
    ReportSection s;
    s.key = JsonRead::str(section, "key");
    s.title = JsonRead::str(section, "title");
    for (const Json& kpi : JsonRead::listv(section, "kpis"))
        s.kpis.append(ReportKpi::from(kpi));
    for (const Json& chart : JsonRead::listv(section, "charts"))
        s.charts.append(ReportChart::from(chart));
    for (const Json& table : JsonRead::listv(section, "tables"))
        s.tables.append(ReportTable::from(table));
    // None means no list of notes was sent; an empty list stays a present but empty one.
    const Json& notes = member(section, "notes");
    if (notes.is_array())
        s.notes = textsOf(notes);
    return s;
}

ReportAnswer ReportAnswer::from(const Json& answer)
{
    ReportAnswer a;
    a.currency = JsonRead::str(answer, "currency");
    a.period = JsonRead::str(answer, "period");
    a.fromDay = JsonRead::str(answer, "from");
    a.toDay = JsonRead::str(answer, "to");
    // Tested before reading, so that an absent or null date stays none instead of turning into a
    // text.
    if (!member(answer, "prev_from").is_null())
        a.prevFrom = JsonRead::str(answer, "prev_from");
    if (!member(answer, "prev_to").is_null())
        a.prevTo = JsonRead::str(answer, "prev_to");
    for (const Json& entry : JsonRead::listv(answer, "sections")) {
        const QString key = JsonRead::str(entry, "key");
        // The key doubles as the fallback title.
        a.sections.append(ReportSectionEntry{key, JsonRead::str(entry, "title", key)});
    }
    a.section = ReportSection::from(JsonRead::mapv(answer, "section"));
    a.otherCurrencies = JsonRead::intv(answer, "other_currencies");
    return a;
}
