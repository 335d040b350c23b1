// Reports: "reports_v2", one section of the report for a period and the period before it, and
// "reports_export", the section's workbook. Both need the "reports" right. The service turns a
// period key (or the "from" and "to" sent) into dates; the comparison period is as many days
// just before. Titles and labels come in the caller's language (X-Lang "ar" gives Arabic, any
// other English).
//
// Sections: "overview" (tiles with and without a comparison, a line, a donut and a bar chart),
// "sales" (a 60-row table with its total and closing rows), "stock" (the branch's spare parts)
// and "stocktake" (the count sheet, whose counting columns stay blank). The figures are made up
// from the period, so that another period shows other numbers.
#include "testing/backoffice/demo_areas.h"
#include "testing/backoffice/demo_shop.h"

#include <QDate>

#include <array>
#include <cmath>
#include <optional>

namespace {

// The "json" delimiter lets the text hold quotes and brackets without escapes. Both languages must
// carry the same keys: a key missing from one shows up there as the bare key. The names under
// "periods" are the very values that spanOf accepts for "p", so a new period needs an entry in
// both languages as well as a branch there.
const char* const kTexts = R"json({
 "en": {
  "overview": "Overview", "sales": "Sales", "stock": "Stock", "stocktake": "Stock count sheet",
  "revenue": "Revenue", "invoices": "Invoices", "margin": "Gross margin", "repair_days": "Average repair time",
  "returns": "Returns", "flow": "Money flow", "in": "In", "out": "Out", "by_kind": "Revenue by kind",
  "repairs": "Repairs", "parts": "Parts", "accessories": "Accessories", "top_customers": "Top customers",
  "date": "Date", "invoice": "Invoice", "customer": "Customer", "qty": "Qty", "amount": "Amount",
  "total": "Total", "net": "Net after returns", "sales_table": "Invoices of the period",
  "part": "Part", "code": "Code", "system_qty": "System qty", "counted": "Counted", "difference": "Difference",
  "cost": "Unit cost", "value": "Stock value", "parts_count": "Parts in stock", "low": "Low stock",
  "stock_table": "Spare parts", "count_table": "Count sheet", "hint_margin": "Revenue minus the cost of the parts sold, as a share of revenue.",
  "note_1": "Figures count only records in the store's currency.",
  "note_2": "Returns are taken off on the day they were made.",
  "count_note": "Write the counted quantity by hand; the difference is counted minus system.",
  "periods": {"today": "Today", "yesterday": "Yesterday", "7d": "Last 7 days", "30d": "Last 30 days",
   "this_month": "This month", "last_month": "Last month", "this_year": "This year", "last_year": "Last year"}
 },
 "ar": {
  "overview": "نظرة عامة", "sales": "المبيعات", "stock": "المخزون", "stocktake": "ورقة جرد المخزون",
  "revenue": "الإيرادات", "invoices": "الفواتير", "margin": "هامش الربح الإجمالي", "repair_days": "متوسط مدة الإصلاح",
  "returns": "المرتجعات", "flow": "حركة الأموال", "in": "الداخل", "out": "الخارج", "by_kind": "الإيرادات حسب النوع",
  "repairs": "الإصلاحات", "parts": "القطع", "accessories": "الإكسسوارات", "top_customers": "أفضل العملاء",
  "date": "التاريخ", "invoice": "الفاتورة", "customer": "العميل", "qty": "الكمية", "amount": "المبلغ",
  "total": "الإجمالي", "net": "الصافي بعد المرتجعات", "sales_table": "فواتير الفترة",
  "part": "القطعة", "code": "الرمز", "system_qty": "كمية النظام", "counted": "المعدود", "difference": "الفرق",
  "cost": "تكلفة الوحدة", "value": "قيمة المخزون", "parts_count": "القطع في المخزون", "low": "مخزون منخفض",
  "stock_table": "قطع الغيار", "count_table": "ورقة الجرد", "hint_margin": "الإيرادات ناقص تكلفة القطع المباعة، كنسبة من الإيرادات.",
  "note_1": "تشمل الأرقام السجلات بعملة المتجر فقط.",
  "note_2": "تُخصم المرتجعات في يوم حدوثها.",
  "count_note": "اكتب الكمية المعدودة باليد؛ الفرق هو المعدود ناقص كمية النظام.",
  "periods": {"today": "اليوم", "yesterday": "أمس", "7d": "آخر 7 أيام", "30d": "آخر 30 يومًا",
   "this_month": "هذا الشهر", "last_month": "الشهر الماضي", "this_year": "هذا العام", "last_year": "العام الماضي"}
 }
})json";

// Also the figure on the overview's "invoices" tile, so that the tile and the sales table agree.
constexpr int kSalesRows = 60;
constexpr int kOtherCurrencies = 2;
// The sections listed in an answer. "stocktake" is left out here although known() accepts it, so a
// caller has to ask for it by key.
const std::array<const char*, 3> kOffered = {"overview", "sales", "stock"};

// Parsed once, on the first call; the reference returned stays good for the life of the program.
// The first two letters of the header decide, whatever their case, so "ar", "AR" and "ar-EG" all
// give Arabic. With no header the empty value falls through to English.
const Json& texts(const HttpRequest& r)
{
    static const Json all = Json::parse(kTexts);
    const bool ar = r.header("X-Lang").value_or(QByteArray()).trimmed().left(2).toLower() == "ar";
    return all[ar ? "ar" : "en"];
}

// Falls back to the key itself, so an untranslated label is visible on the page instead of failing
// the request. It works for plain text entries; "periods" is an object and is read directly in
// spanOf.
std::string t(const Json& texts, const char* key)
{
    return texts.value(key, std::string(key));
}

// Both ends belong to the period, so its length is from.daysTo(to) + 1 and a single day has from
// equal to to. spanOf never returns one with from after to, and the divisions by the number of
// days rely on that.
struct Span {
    QDate from;
    QDate to;
    QString label;
};

// The period asked for, or none (with `error` set) when it cannot be read.
std::optional<Span> spanOf(const HttpRequest& r, const Json& texts, QString& error)
{
    // Read once, so that both ends of a period come from the same day even when midnight passes
    // during the request.
    const QDate today = QDate::currentDate();
    const QString p = DemoShop::textOf(r.query, "p");
    // Dates win over "p": as soon as either one is sent, the named period is ignored and both
    // dates must be readable.
    if (r.query.contains("from") || r.query.contains("to")) {
        const QDate from = QDate::fromString(DemoShop::textOf(r.query, "from"), Qt::ISODate);
        const QDate to = QDate::fromString(DemoShop::textOf(r.query, "to"), Qt::ISODate);
        // Equal dates pass and make a period of one day.
        if (!from.isValid() || !to.isValid() || from > to) {
            error = QStringLiteral("invalid_date");
            return std::nullopt;
        }
        return Span{from, to,
                    from.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" – ")
                        + to.toString(QStringLiteral("dd.MM.yyyy"))};
    }
    // The first day of the current month, from which last month is counted back. In March 2024
    // this is 1 March, so last month runs from 1 February (a month back) to 29 February (a day
    // back). In January the same steps land in December of the year before.
    const QDate month(today.year(), today.month(), 1);
    Span s;
    // Since both ends count, "7d" goes back six days and "30d" twenty-nine. The label stays empty
    // in these branches and is filled in once, below them.
    if (p == QLatin1String("today"))
        s = {today, today, {}};
    else if (p == QLatin1String("yesterday"))
        s = {today.addDays(-1), today.addDays(-1), {}};
    else if (p == QLatin1String("7d"))
        s = {today.addDays(-6), today, {}};
    else if (p == QLatin1String("30d"))
        s = {today.addDays(-29), today, {}};
    else if (p == QLatin1String("this_month"))
        s = {month, today, {}};
    else if (p == QLatin1String("last_month"))
        s = {month.addMonths(-1), month.addDays(-1), {}};
    else if (p == QLatin1String("this_year"))
        s = {QDate(today.year(), 1, 1), today, {}};
    else if (p == QLatin1String("last_year"))
        s = {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31), {}};
    else {
        // There is no default period: a request with neither dates nor a known "p" is refused.
        error = QStringLiteral("invalid_period");
        return std::nullopt;
    }
    // The comparisons above have already limited p to the keys of "periods"; the second argument
    // is a fallback should a translation lack one.
    s.label = QString::fromStdString(texts["periods"].value(p.toStdString(), p.toStdString()));
    return s;
}

// Rounds to two decimals, halves away from zero: 24.567 becomes 2456.7, then 2457, then 24.57.
double money(double x)
{
    return std::round(x * 100) / 100;
}

// Builds one tile. Fields that do not apply are left out of the object, not sent empty: a null
// prev means no comparison, and an empty tone, better or hint adds no key. tone and better are
// read through their first character, so pass "" and not a null pointer to skip one.
Json kpi(const std::string& label, const Json& value, const Json& prev, const char* type, const char* tone = "",
         const char* better = "", const std::string& hint = {})
{
    Json k = {{"label", label}, {"value", value}, {"type", type}};
    if (!prev.is_null())
        k["prev"] = prev;
    if (*tone)
        k["tone"] = tone;
    if (*better)
        k["better"] = better;
    if (!hint.empty())
        k["hint"] = hint;
    return k;
}

// The made-up invoices of a period: as many every time, dated across it.
Json salesRows(const DemoShop& shop, const Span& span, double& qty, double& amount)
{
    // Names are collected first so that the rows can go round the list by index.
    QStringList customers;
    for (const Json& c : DemoShop::listOf(shop.data(), "customers"))
        customers << DemoShop::textOf(c, "c_name");
    // At least 1, because from is never after to; the remainder by days below needs that.
    const int days = int(span.from.daysTo(span.to)) + 1;
    // The figures depend on the period through this one number, so the same dates give the same
    // table on every request. Thirty days from 1 March 2023, day 60 of the year, give 60 + 30 =
    // 90.
    const int seed = span.from.dayOfYear() + days;
    Json rows = Json::array();
    // The sums are handed back through the caller's variables, which are reset here so that old
    // contents do not count.
    qty = 0;
    amount = 0;
    for (int i = 0; i < kSalesRows; ++i) {
        // Between 1 and 4. With a seed of 90 the first row gets 1 + 90 % 4 = 3 and the second 1 +
        // 97 % 4 = 2.
        const int q = 1 + (i * 7 + seed) % 4;
        // The eighth invoice is a refund, so the table shows a negative amount.
        const double a = i == 7 ? -5.0 : money(120 + ((i * 37 + seed * 11) % 900) + 0.5 * (i % 2));
        // Every row is added just as it is shown, the negative one included, so the sums match the
        // columns of the table.
        qty += q;
        amount += a;
        // The cells are positional: date, invoice, customer, quantity, amount, margin. section()
        // names its columns in that order and reads cells 2 and 4 for a chart, so a change here
        // has to be made there too. Dates start again when the period is shorter than the table:
        // over seven days, row 7 falls on the first day again. The last cell lies between 18.25
        // and 47.25. Without customers the name is empty, which also avoids a remainder by zero.
        rows.push_back(Json::array(
            {span.from.addDays(i % days).toString(Qt::ISODate).toStdString(), "INV-" + std::to_string(10400 + i),
             customers.isEmpty() ? std::string() : customers.at(i % customers.size()).toStdString(), q, a,
             money(18 + (i * 13 + seed) % 30 + 0.25)}));
    }
    // A row's position matters to section(), which takes the first five for a chart.
    return rows;
}

// Builds the body of one section. The key must have passed known() already, since whatever is
// neither "overview" nor "sales" is handled as one of the two stock sections. Each branch fills
// the tiles, charts and tables it needs, and the three lists are attached at the end.
Json section(const DemoShop& shop, const DemoSession& s, const QString& key, const Span& span, const Json& tx)
{
    const int days = int(span.from.daysTo(span.to)) + 1;
    double qty = 0, amount = 0;
    const Json rows = salesRows(shop, span, qty, amount);
    // The comparison figure is derived from the current one, not from rows of the earlier period:
    // 30000 over 30 days gives 27000 + 30 = 27030.
    const double prevAmount = money(amount * 0.9 + days);
    // The pointer from the temporary string is good until the end of this statement; t() copies it
    // into its own string before that.
    Json out = {{"key", key.toStdString()}, {"title", t(tx, key.toStdString().c_str())}};
    Json kpis = Json::array(), charts = Json::array(), tables = Json::array();
    if (key == QLatin1String("overview")) {
        kpis.push_back(kpi(t(tx, "revenue"), money(amount), prevAmount, "money", "good"));
        // Compares 60 with 56; both are fixed, whatever the period.
        kpis.push_back(kpi(t(tx, "invoices"), kSalesRows, kSalesRows - 4, "int"));
        // The two empty strings stand in for tone and better, to reach the hint.
        kpis.push_back(kpi(t(tx, "margin"), 24.5, 22, "pct", "", "", t(tx, "hint_margin")));
        // "down" marks a fall as the improvement: 2.5 days after 3 is a good result, unlike a fall
        // in revenue.
        kpis.push_back(kpi(t(tx, "repair_days"), 2.5, 3, "days", "", "down"));
        // The nullptr becomes a null Json value, so kpi() leaves "prev" out and the tile has no
        // comparison.
        kpis.push_back(kpi(t(tx, "returns"), 5, nullptr, "money", "bad"));
        Json labels = Json::array(), in = Json::array(), outFlow = Json::array();
        // One point per day and at most fourteen, which keeps the chart readable: a 7-day period
        // gives 7 labels, a 30-day one gives its first 14 days. The three arrays grow together, so
        // a label and its two values share an index. For the seventh day, i = 6, "in" is 400 + 318
        // % 300 = 418.
        for (int i = 0; i < std::min(days, 14); ++i) {
            labels.push_back(span.from.addDays(i).toString(QStringLiteral("dd.MM")).toStdString());
            in.push_back(400 + (i * 53) % 300);
            outFlow.push_back(150 + (i * 31) % 200);
        }
        // A bar chart takes a list of named series, each with as many values as there are labels.
        charts.push_back({{"key", "flow"},
                          {"title", t(tx, "flow")},
                          {"type", "bar"},
                          {"labels", labels},
                          {"series", Json::array({{{"name", t(tx, "in")}, {"data", in}},
                                                  {{"name", t(tx, "out")}, {"data", outFlow}}})}});
        // A donut takes a flat list with one number per label, not named series. The shares 0.6,
        // 0.3 and 0.1 add up to the whole revenue, give or take the rounding of each slice.
        charts.push_back({{"key", "kinds"},
                          {"title", t(tx, "by_kind")},
                          {"type", "donut"},
                          {"labels", Json::array({t(tx, "repairs"), t(tx, "parts"), t(tx, "accessories")})},
                          {"series", Json::array({money(amount * 0.6), money(amount * 0.3), money(amount * 0.1)})}});
        // Cells 2 and 4 of a row are the customer and the amount. The refund sits at index 7,
        // outside the five rows taken, so no bar is negative.
        Json names = Json::array(), sums = Json::array();
        for (int i = 0; i < 5 && i < int(rows.size()); ++i) {
            names.push_back(rows[i][2]);
            sums.push_back(rows[i][4]);
        }
        charts.push_back({{"key", "customers"},
                          {"title", t(tx, "top_customers")},
                          {"type", "bar"},
                          {"labels", names},
                          {"series", Json::array({{{"name", t(tx, "amount")}, {"data", sums}}})}});
        out["notes"] = Json::array({t(tx, "note_1"), t(tx, "note_2")});
    } else if (key == QLatin1String("sales")) {
        // The same two figures as on the overview for the same period, because both come from one
        // call of salesRows.
        kpis.push_back(kpi(t(tx, "revenue"), money(amount), prevAmount, "money", "good"));
        kpis.push_back(kpi(t(tx, "qty"), qty, nullptr, "qty"));
        // One entry per cell of a sales row, in the order salesRows writes them; the type says how
        // that column's values are to be read.
        const Json cols = Json::array({{{"label", t(tx, "date")}, {"type", "text"}},
                                       {{"label", t(tx, "invoice")}, {"type", "text"}},
                                       {{"label", t(tx, "customer")}, {"type", "text"}},
                                       {{"label", t(tx, "qty")}, {"type", "qty"}},
                                       {{"label", t(tx, "amount")}, {"type", "money"}},
                                       {{"label", t(tx, "margin")}, {"type", "pct"}}});
        // The total and the closing rows under "after" have six cells like the columns, with empty
        // strings where a column has nothing to show. Dropping one of these would shift the
        // amounts under another heading.
        tables.push_back({{"key", "invoices"},
                          {"title", t(tx, "sales_table")},
                          {"cols", cols},
                          {"rows", rows},
                          {"total", Json::array({t(tx, "total"), "", "", qty, money(amount), ""})},
                          {"after", Json::array({Json::array({t(tx, "returns"), "", "", "", -5.0, ""}),
                                                 Json::array({t(tx, "net"), "", "", "", money(amount - 5), ""})})}});
        out["notes"] = Json::array({t(tx, "note_2")});
    } else {
        // The stock list and the count sheet go through the same parts in one loop and differ in
        // the last two cells of a row and in what surrounds the table.
        const bool count = key == QLatin1String("stocktake");
        Json partRows = Json::array();
        double units = 0, value = 0;
        int low = 0;
        for (const Json& part : DemoShop::listOf(shop.data(), "spare_parts")) {
            // The list holds the parts of more than one branch; those outside the session's branch
            // count neither in the rows nor in the sums.
            if (DemoShop::intOf(part, "s_code") != s.sCode)
                continue;
            const int q = DemoShop::intOf(part, "quantity");
            // A part with no cost stored counts as 0, so it still appears and adds units but no
            // value.
            const double cost = part.value("unit_cost", 0.0);
            units += q;
            // Summed unrounded and rounded once for display, so that rounding errors do not pile
            // up over many parts. The total can therefore differ by a cent or so from the sum of
            // the rounded rows.
            value += q * cost;
            // Three or fewer counts as low, which takes in zero and the negative quantities that a
            // sale can leave behind.
            low += q <= 3 ? 1 : 0;
            const std::string code = "P-" + std::to_string(DemoShop::intOf(part, "part_id"));
            const std::string name = DemoShop::textOf(part, "part_name").toStdString();
            // Five cells either way, to match the columns of both tables. The count sheet leaves
            // cells 3 and 4 empty and so does not show the cost.
            partRows.push_back(count ? Json::array({name, code, q, "", ""})
                                     : Json::array({name, code, q, cost, money(q * cost)}));
        }
        if (count) {
            // "blank" gives the zero-based positions of the columns to be filled by hand, counted
            // and difference. It has to follow any change in the order of the columns or of the
            // row cells above.
            tables.push_back({{"key", "count"},
                              {"title", t(tx, "count_table")},
                              {"cols", Json::array({{{"label", t(tx, "part")}, {"type", "text"}},
                                                    {{"label", t(tx, "code")}, {"type", "text"}},
                                                    {{"label", t(tx, "system_qty")}, {"type", "qty"}},
                                                    {{"label", t(tx, "counted")}, {"type", "qty"}},
                                                    {{"label", t(tx, "difference")}, {"type", "qty"}}})},
                              {"rows", partRows},
                              // The counting columns' totals are written by hand on the sheet too.
                              {"total", Json::array({t(tx, "total"), "", units, "______", "______"})},
                              {"blank", Json::array({3, 4})},
                              {"note", t(tx, "count_note")}});
        } else {
            // The count sheet has no tiles; these belong to the stock list.
            kpis.push_back(kpi(t(tx, "parts_count"), units, nullptr, "qty"));
            kpis.push_back(kpi(t(tx, "value"), money(value), nullptr, "money"));
            kpis.push_back(kpi(t(tx, "low"), low, nullptr, "int", "warn"));
            // Quantity and value are totalled; the cost cell stays empty, since a sum of unit
            // costs means nothing.
            tables.push_back({{"key", "parts"},
                              {"title", t(tx, "stock_table")},
                              {"cols", Json::array({{{"label", t(tx, "part")}, {"type", "text"}},
                                                    {{"label", t(tx, "code")}, {"type", "text"}},
                                                    {{"label", t(tx, "qty")}, {"type", "qty"}},
                                                    {{"label", t(tx, "cost")}, {"type", "money"}},
                                                    {{"label", t(tx, "value")}, {"type", "money"}}})},
                              {"rows", partRows},
                              {"total", Json::array({t(tx, "total"), "", units, "", money(value)})}});
        }
    }
    // Set for every section, as empty lists where a branch added nothing, so a reader can rely on
    // the three keys being there.
    out["kpis"] = kpis;
    out["charts"] = charts;
    out["tables"] = tables;
    return out;
}

// Exact, case-sensitive match. Both handlers ask it before going on; a new section needs a key
// here and a branch in section(), or it would be shown as the stock list.
bool known(const QString& key)
{
    return key == QLatin1String("overview") || key == QLatin1String("sales") || key == QLatin1String("stock")
           || key == QLatin1String("stocktake");
}

// The period is checked before the section, so a request wrong in both gets the period's error.
HttpResponse report(const DemoShop& shop, const HttpRequest& r, const DemoSession& s)
{
    const Json& tx = texts(r);
    QString error;
    const std::optional<Span> span = spanOf(r, tx, error);
    if (!span)
        return Envelope::fail(400, error);
    const QString key = DemoShop::textOf(r.query, "section");
    // Must come before section(), which has no refusal of its own for an unknown key.
    if (!known(key))
        return Envelope::fail(400, QStringLiteral("invalid_section"));
    // The length with both ends counted, which is also the length of the comparison period.
    const int days = int(span->from.daysTo(span->to)) + 1;
    Json sections = Json::array();
    for (const char* offered : kOffered)
        sections.push_back({{"key", offered}, {"title", t(tx, offered)}});
    Json answer = Json::object();
    answer["currency"] = DemoShop::textOf(DemoShop::objectOf(shop.data(), "store"), "currency").toStdString();
    answer["period"] = span->label.toStdString();
    answer["from"] = span->from.toString(Qt::ISODate).toStdString();
    answer["to"] = span->to.toString(Qt::ISODate).toStdString();
    // For 10 to 16 March, days is 7: the comparison runs from 3 March (10 - 7) to 9 March (10 -
    // 1), with neither a gap nor an overlap.
    answer["prev_from"] = span->from.addDays(-days).toString(Qt::ISODate).toStdString();
    answer["prev_to"] = span->from.addDays(-1).toString(Qt::ISODate).toStdString();
    answer["sections"] = sections;
    answer["section"] = section(shop, s, key, *span, tx);
    answer["other_currencies"] = kOtherCurrencies;
    return Envelope::ok(answer);
}

// A zip archive of stored (uncompressed) entries with no timestamps, so that the same entries
// always give the same bytes.
class StoredZip {
public:
    // Writes the entry at once and keeps its directory record aside for finish(). Sizes and
    // offsets are 32-bit and the number of entries is written in 16 bits, which bounds what the
    // archive can hold.
    void add(const QByteArray& name, const QByteArray& data)
    {
        const quint32 crc = crc32(data);
        // Taken before local() appends anything: the directory has to point at the start of this
        // entry, not at its end.
        const quint32 offset = quint32(out_.size());
        local(name, data, crc);
        central_ += header(0x02014b50, name, data, crc, offset);
        ++count_;
    }
    // Joins the entries, the directory and the end record. It changes no member, so calling it
    // twice gives the same bytes.
    QByteArray finish()
    {
        // The directory follows straight after the last entry, so the length of the entries is its
        // offset.
        const quint32 start = quint32(out_.size());
        QByteArray end;
        u32(end, 0x06054b50);
        u16(end, 0);
        u16(end, 0);
        // Written twice because the format wants the count for this disk and for the whole
        // archive, which are the same in a single file.
        u16(end, count_);
        u16(end, count_);
        u32(end, quint32(central_.size()));
        u32(end, start);
        u16(end, 0);
        return out_ + central_ + end;
    }

private:
    // Low byte first, as zip requires on any machine: 0x0314 gives 0x14, then 0x03. Bits above the
    // sixteenth are dropped.
    static void u16(QByteArray& b, quint32 v)
    {
        b.append(char(v & 0xff));
        b.append(char((v >> 8) & 0xff));
    }
    // Low half first: 0x04034b50 comes out as 50 4b 03 04, the "PK" that opens a zip entry.
    static void u32(QByteArray& b, quint32 v)
    {
        u16(b, v & 0xffff);
        u16(b, v >> 16);
    }
    // The CRC-32 that zip uses, worked out bit by bit without a table, which is fast enough for
    // parts this small. Empty data gives 0.
    static quint32 crc32(const QByteArray& data)
    {
        quint32 c = 0xffffffff;
        for (const char ch : data) {
            // The cast keeps a byte above 0x7f from being sign-extended, which would flip the
            // upper 24 bits too where char is signed.
            c ^= quint8(ch);
            // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320 & (0 - (c & 1)));
        }
        return ~c;
    }
    // The directory record of an entry: 46 fixed bytes, then the name. The data is needed for its
    // size alone. Checksum, sizes, date and name must repeat what local() wrote for the same
    // entry, or readers may reject the archive.
    static QByteArray header(quint32 signature, const QByteArray& name, const QByteArray& data, quint32 crc,
                             quint32 offset)
    {
        QByteArray b;
        u32(b, signature);
        u16(b, 20);   // made by
        u16(b, 20);   // needed
        u16(b, 0);    // flags
        u16(b, 0);    // stored
        u16(b, 0);    // time
        u16(b, 0x21); // 1 January 1980
        u32(b, crc);
        // Packed and unpacked size, equal because nothing is compressed.
        u32(b, quint32(data.size()));
        u32(b, quint32(data.size()));
        u16(b, quint32(name.size()));
        u16(b, 0);
        u16(b, 0);
        u16(b, 0);
        u16(b, 0);
        u32(b, 0);
        // Where the local entry starts, counted from the beginning of the archive.
        u32(b, offset);
        return b + name;
    }
    // The entry itself: 30 fixed bytes, the name, then the data as it is. The fields shared with
    // header() have to change in both places.
    void local(const QByteArray& name, const QByteArray& data, quint32 crc)
    {
        QByteArray b;
        u32(b, 0x04034b50);
        u16(b, 20);
        u16(b, 0);
        u16(b, 0);
        u16(b, 0);
        // Day 1 in the low five bits and month 1 in the next four, 1 + (1 << 5) = 0x21. A plain 0
        // would mean month 0 and day 0, which is no date.
        u16(b, 0x21);
        u32(b, crc);
        u32(b, quint32(data.size()));
        u32(b, quint32(data.size()));
        u16(b, quint32(name.size()));
        u16(b, 0);
        out_ += b + name + data;
    }

    QByteArray out_;
    // Kept apart from the entries because the directory may not start until the last of them has
    // been written.
    QByteArray central_;
    quint32 count_ = 0;
};

// The same small workbook for every export: one sheet naming what was asked.
QByteArray workbook(const QString& which)
{
    // A spreadsheet reader follows a chain through these parts: the package relations lead to the
    // workbook, the workbook's relations to the sheet. A renamed part has to be renamed in the
    // content types and in the relation that points to it.
    StoredZip zip;
    zip.add(
        "[Content_Types].xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)");
    zip.add(
        "_rels/.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    // The sheet's r:id must equal the Id in the workbook relations added next.
    zip.add(
        "xl/workbook.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Report" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    zip.add(
        "xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
    // The text sits in the cell itself as an inline string, so no shared strings part is needed.
    // It is escaped so that markup characters could not break the XML.
    zip.add(
        "xl/worksheets/sheet1.xml",
        QByteArray(
            R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)")
            + which.toHtmlEscaped().toUtf8() + "</t></is></c></row></sheetData></worksheet>");
    return zip.finish();
}

// Takes "all" besides the section keys, which report() does not.
HttpResponse exportWorkbook(const HttpRequest& r)
{
    const QString which = DemoShop::textOf(r.query, "which");
    if (!known(which) && which != QLatin1String("all"))
        return Envelope::fail(400, QStringLiteral("invalid_section"));
    QString error;
    // The period is read just to refuse a bad one; the dates do not alter the workbook.
    if (!spanOf(r, texts(r), error))
        return Envelope::fail(400, error);
    HttpResponse out;
    out.contentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    out.body = workbook(which);
    return out;
}

} // namespace

// The first handler keeps a reference to the shop and reads its data on each request, so the shop
// must outlive it. The export needs nothing from the shop and captures nothing.
void installReports(DemoShop& shop)
{
    shop.get(QStringLiteral("reports_v2"), QStringLiteral("reports"),
             [&shop](const HttpRequest& r, const DemoSession& s) { return report(shop, r, s); });
    shop.get(QStringLiteral("reports_export"), QStringLiteral("reports"),
             [](const HttpRequest& r, const DemoSession&) { return exportWorkbook(r); });
}
