// How much the document builder costs over the plainest PDF Qt can write: the regular 80 mm ticket
// (every block on, QR and Code 128 included) against one QPdfWriter page that draws the same texts in the
// same fonts line by line, interleaved in this process.
#include "bench/bench_rows.h"
#include "core/print/pdf_text.h"
#include "core/utils/json_read.h"
#include "features/repairs/print/repair_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace {

// Builds the payload that both sides of the comparison read: RepairPdf::build() lays it out as a
// ticket, linesOf() flattens it to plain lines. Each key in the order array must be listed once,
// since it feeds three places in the loop.
Json ticket()
{
    const char* order[] = {"store_name", "store_phone", "store_address", "title",        "track",   "status",
                           "created",    "due",         "client_name",   "client_phone", "device",  "serial",
                           "fault_type", "extras",      "technician",    "problem",      "notes",   "total",
                           "paid",       "remaining",   "warranty",      "qr",           "barcode", "footer"};
    Json fields = Json::object();
    Json names = Json::object();
    Json list = Json::array();
    // One pass keeps the three in step: fields switches the block on, names labels it with its own
    // key ("due" is labelled "due"), and list holds the print order.
    for (const char* key : order) {
        fields[key] = true;
        names[key] = key;
        list.push_back(key);
    }
    return {
        {"settings", {{"regular", {{"width_mm", 80}, {"margin_mm", 3}, {"fields", fields}}}}},
        {"repair",
         {{"track", "R1042"},
          {"status_label", "In progress"},
          {"currency", "TRY"},
          {"created", "12.02.2024 10:24"},
          {"due", "15.02.2024"},
          {"client_name", "Ahmet Yılmaz"},
          {"client_phone", "0536 766 16 19"},
          {"device", "Apple iPhone 13"},
          {"serial", "356789104523871"},
          {"fault_type", "Screen"},
          {"extras", "Case, SIM tray"},
          {"technician", "Emre Tekin"},
          {"problem", "Screen cracked after a drop; touch works in the lower half only."},
          {"notes", "Customer wants an original part."},
          {"total", 3250},
          {"paid", 1000},
          {"remaining", 2250},
          {"warranty", "30 days"},
          {"warranty_terms", "The warranty covers the replaced part only."}}},
        {"store",
         {{"name", "Kestrel Phone Repair"}, {"phone", "0216 555 01 01"}, {"address", "Bağdat Cd. 210, Kadıköy"}}},
        {"labels",
         {{"fields", names},
          {"doc_title", "Repair receipt"},
          {"scan_hint", "Scan to follow your repair"},
          {"footer_default", "Thank you for choosing us."}}},
        {"field_order", list},
        {"qr", "http://127.0.0.1/shop/kestrel/track/R1042"},
        {"barcode", "R1042"},
    };
}

// The same texts the ticket shows, one line each.
QStringList linesOf(const Json& payload)
{
    QStringList lines;
    const Json repair = JsonRead::mapv(payload, "repair");
    const Json store = JsonRead::mapv(payload, "store");
    const Json labels = JsonRead::mapv(payload, "labels");
    lines << JsonRead::str(store, "name") << JsonRead::str(store, "phone") << JsonRead::str(store, "address")
          << JsonRead::str(labels, "doc_title") << QStringLiteral("#R1042");
    for (auto it = repair.begin(); it != repair.end(); ++it) {
        // track is skipped because "#R1042" is already in the list, and currency gets no line of
        // its own. Of the 19 repair entries 17 remain, so with 5 lines before and 3 after, the
        // page has 25.
        if (it.key() != "track" && it.key() != "currency")
            lines << QString::fromStdString(it.key()) + QStringLiteral(": ") + JsonRead::text(it.value());
    }
    lines << JsonRead::str(labels, "scan_hint") << QStringLiteral("R1042") << JsonRead::str(labels, "footer_default");
    return lines;
}

// Positions are in device units, 1200 to the inch by default in QPdfWriter: x = 140 is about 3 mm,
// the ticket's margin, and a step of 200 is about 4.2 mm. Long texts are not wrapped.
QByteArray barePage(const QStringList& lines, const PdfTheme& theme)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Size and margins are set before the painter begins, as later changes would not reach the
    // page already started.
    writer.setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Passing the writer resolves the point size at the PDF's resolution instead of the screen's.
    const QFont regular(theme.font(8.5, false), &writer);
    const QFont bold(theme.font(8.5, true), &writer);
    double y = 200;
    // Even indexes are bold, so both fonts are used. The 25th baseline falls at y = 5000, well
    // inside the 200 mm page of about 9449 units.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter.setFont(i % 2 ? regular : bold);
        painter.drawText(QPointF(140, y), lines[i]);
        y += 200;
    }
    // Ending the painter finishes the document, so bytes must not be read before this.
    painter.end();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is read when QGuiApplication is constructed, so it is set first; a value from
    // the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Payload, theme and lines are prepared once, outside the timed lambdas.
    const Json payload = ticket();
    const PdfTheme theme = PdfText::theme();
    const QStringList lines = linesOf(payload);

    // Summing the sizes uses both results, and a total of zero makes the exit code 1.
    qint64 bytes = 0;
    const bench::Pair p =
        bench::paired([&] { bytes += QCoro::waitFor(RepairPdf::build(payload, QStringLiteral("regular"))).size(); },
                      [&] { bytes += barePage(lines, theme).size(); });
    bench::row("repair ticket PDF vs a bare QPdfWriter page (interleaved)", p.ours, p.baseline, {1.5, {}});
    return bytes > 0 ? 0 : 1;
}
