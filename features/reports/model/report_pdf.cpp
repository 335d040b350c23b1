/*
 * Lays report records out as a printable document. ReportPdf::document prepares the title, header
 * and footer, then runs addSection for each section, which feeds a flow with headings, tables and
 * notes; the flow is written into the document only at the end. Every piece of text passes through
 * text(), directly or by way of cell(), so reading direction and alignment are decided in one
 * place. Figures are worded by RpFmt, and build() is document() followed by writing the bytes.
 */
#include "features/reports/model/report_pdf.h"

#include "core/print/pdf_box.h"
#include "core/print/pdf_flex.h"
#include "core/print/pdf_flow.h"
#include "core/print/pdf_table.h"
#include "core/print/pdf_text.h"
#include "core/print/pdf_text_block.h"
#include "core/state/translation.h"

namespace {

const QColor kBrand(0x12, 0x4E, 0x4A);
const QColor kGrey(0x6F, 0x6E, 0x5F);
const QColor kHeadingFill(0xEA, 0xF3, 0xF1);
const QColor kLines(0xDD, 0xDB, 0xCB);

constexpr double kCellSize = 7.5;

// A line of the document: right to left only when it holds Arabic letters (or is marked left to
// right), placed at the start of the page's direction.
PdfNodePtr text(const QString& t, double size, bool bold = false, QColor color = Qt::black, bool markedLtr = false,
                PdfAlign align = PdfAlign::Start)
{
    // The mark is tested first, so a figure with Arabic letters in it, such as a number of days
    // with a translated unit, still reads left to right.
    const Qt::LayoutDirection dir = markedLtr || !PdfText::inArabicBlock(t) ? Qt::LeftToRight : Qt::RightToLeft;
    PdfTextStyle style;
    style.size = size;
    style.bold = bold;
    style.color = color;
    return std::make_shared<PdfTextBlock>(t, style, align, dir);
}

// Numbers read left to right at the end of their cell; other cells start at the start.
PdfNodePtr cell(const QString& t, bool numeric, bool bold = false)
{
    return text(t, kCellSize, bold, Qt::black, numeric, numeric ? PdfAlign::End : PdfAlign::Start);
}

// Shared by the tile table and the data tables, so both have the same lines and padding.
PdfTableStyle tableStyle()
{
    PdfTableStyle style;
    style.lineWidth = 0.5;
    style.lineColor = kLines;
    style.cellPadding = QMarginsF(4, 3, 4, 3);
    return style;
}

std::shared_ptr<PdfTable> kpiTable(const ReportSection& section, const QString& currency)
{
    QList<PdfTableRow> rows;
    // The value columns are flagged numeric here too, which puts their headings at the same edge
    // as the figures below them.
    rows.append(PdfTableRow{
        {cell(tx(QStringLiteral("rp.summary")), false, true), cell(tx(QStringLiteral("rp.value")), true, true),
         cell(tx(QStringLiteral("rp.prev_period")), true, true), cell(tx(QStringLiteral("rp.explain")), false, true)},
        kHeadingFill});
    for (const ReportKpi& k : section.kpis) {
        // A tile without a comparison leaves this cell empty. The currency is passed on for tiles,
        // whereas table cells are formatted without one.
        const QString prev = k.prev.is_null() ? QString() : RpFmt::value(k.prev, k.type, currency);
        rows.append(PdfTableRow{{cell(k.label, false, true), cell(RpFmt::value(k.value, k.type, currency), true, true),
                                 cell(prev, true), cell(k.hint, false)},
                                std::nullopt});
    }
    return std::make_shared<PdfTable>(QList<double>{3, 2, 2, 6}, std::move(rows), tableStyle(), 1, false);
}

// Builds the total row and the rows after it, bold and filled like the heading. It walks the
// columns, not the values, so the row has one cell per column even when fewer values were sent.
PdfTableRow closingRow(const ReportTable& table, const ReportRow& values)
{
    PdfTableRow row{{}, kHeadingFill};
    for (int j = 0; j < table.cols.size(); ++j) {
        const ReportColumn& col = table.cols[j];
        const bool numeric = RpFmt::isNumeric(col.type);
        // The first cell shows its text as sent, without formatting by column type, because a
        // closing row usually starts with a caption. The row may be empty, hence the test before
        // first().
        if (j == 0)
            row.cells.append(cell(values.isEmpty() ? QString() : values.first().text, numeric, true));
        else
            row.cells.append(cell(j < values.size() ? RpFmt::value(values[j], col.type) : QString(), numeric, true));
    }
    return row;
}

std::shared_ptr<PdfTable> dataTable(const ReportTable& table)
{
    const qsizetype n = table.cols.size();
    QList<PdfTableRow> rows;
    PdfTableRow heading{{}, kHeadingFill};
    for (const ReportColumn& col : table.cols)
        heading.cells.append(cell(col.label, RpFmt::isNumeric(col.type), true));
    rows.append(std::move(heading));
    // An empty table keeps its heading and gets one line saying there is no data; a total and the
    // rows after it are still added below.
    if (table.rows.isEmpty()) {
        PdfTableRow none{{cell(tx(QStringLiteral("rp.no_data")), false)}, std::nullopt};
        rows.append(std::move(none));
    }
    for (const ReportRow& values : table.rows) {
        PdfTableRow row;
        for (int j = 0; j < n; ++j) {
            const ReportColumn& col = table.cols[j];
            // The length test has to come before values[j], since rows can be shorter than the
            // heading. Blank columns are emptied in body rows only: closingRow does not ask
            // isBlank, so a total can still stand in such a column.
            const QString shown =
                table.isBlank(j) || j >= values.size() ? QString() : RpFmt::value(values[j], col.type);
            row.cells.append(cell(shown, RpFmt::isNumeric(col.type)));
        }
        rows.append(std::move(row));
    }
    if (table.total)
        rows.append(closingRow(table, *table.total));
    for (const ReportRow& after : table.after)
        rows.append(closingRow(table, after));
    // The width list needs one entry per column, so it is sized from the columns and not from any
    // row.
    return std::make_shared<PdfTable>(QList<double>(n, 0.0), std::move(rows), tableStyle(), 1, true);
}

// Adds one section in printing order: title, tiles, tables with their notes, then the
// explanations. A part without content adds nothing, not even its spacing. The title is printed
// only among several sections, as a lone section's title is by default already in the page header.
void addSection(PdfFlow& flow, const ReportSection& section, const QString& currency, bool several)
{
    if (several)
        flow.add(PdfPadding::vertical(text(section.title, 13, true, kBrand), 0, 8));
    if (!section.kpis.isEmpty()) {
        flow.add(kpiTable(section, currency));
        // Padding around no content: it only leaves a gap of 10 between the tiles and what
        // follows.
        flow.add(PdfPadding::vertical(nullptr, 10, 0));
    }
    for (const ReportTable& table : section.tables) {
        flow.add(PdfPadding::vertical(text(table.title, 10, true, kBrand), 6, 4));
        flow.add(dataTable(table));
        if (!table.note.isEmpty())
            flow.add(PdfPadding::vertical(text(table.note, 7, false, kGrey), 3, 0));
    }
    // The optional is tested before it is read; both no notes and an empty list leave out the
    // heading.
    if (section.notes && !section.notes->isEmpty()) {
        flow.add(PdfPadding::vertical(text(tx(QStringLiteral("rp.how")), 9, true, kBrand), 8, 2));
        for (const QString& note : *section.notes)
            flow.add(text(QStringLiteral("• ") + note, 7.5, false, kGrey));
    }
}

} // namespace

QString ReportPdf::stampText(const QDateTime& at)
{
    // Case matters in this pattern: MM is the month and mm the minutes, and HH counts hours from
    // 00 to 23.
    return at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

std::shared_ptr<PdfDocument> ReportPdf::document(const ReportPdfInput& input)
{
    QString title = tx(QStringLiteral("nav.reports"));
    // A given title wins, then a lone section's own. With several sections, or none, the general
    // text set above stays.
    if (input.title)
        title = *input.title;
    else if (input.sections.size() == 1)
        title = input.sections.first().title;
    const QString heading = input.store + QStringLiteral(" — ") + title;
    const QString period =
        tx(QStringLiteral("rp.period")) + QStringLiteral(": ") + input.period + QStringLiteral(" · ") + input.currency;
    const QString stamp = QStringLiteral("Tolvaren · ") + stampText(input.stamp);

    // Points, 72 to the inch: 297 mm is 841.89 and 210 mm is 595.28, the long side first for
    // landscape. The margins of 28.35 are 10 mm.
    PdfPageFormat a4{841.89, 595.28, QMarginsF(28.35, 28.35, 28.35, 28.35)};
    PdfFlow flow(a4, input.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The texts are captured by value, so the header does not depend on this function's locals.
    // The page numbers are unused, as the header is the same on every page.
    flow.setHeader([heading, period](int, int) -> PdfNodePtr {
        auto line = std::make_shared<PdfRow>(
            QList<PdfRowItem>{{text(heading, 12, true, kBrand), 1}, {text(period, 8, false, kGrey), 0}}, 8,
            PdfRow::Cross::Baseline);
        return std::make_shared<PdfColumn>(
            QList<PdfNodePtr>{line, PdfPadding::vertical(std::make_shared<PdfRule>(1.2, kBrand), 6, 8)});
    });
    flow.setFooter([stamp](int page, int pages) -> PdfNodePtr {
        // Both numbers arrive as arguments when the footer is made, so it has to be a function and
        // not a ready node. The counter is marked left to right below, which keeps "2 / 5" in that
        // order on a right-to-left page.
        const QString counter = QString::number(page) + QStringLiteral(" / ") + QString::number(pages);
        return PdfPadding::vertical(
            std::make_shared<PdfRow>(
                QList<PdfRowItem>{{text(stamp, 7, false, kGrey), 1}, {text(counter, 7, false, kGrey, true), 0}}, 8,
                PdfRow::Cross::Baseline),
            6, 0);
    });
    const bool several = input.sections.size() > 1;
    for (qsizetype i = 0; i < input.sections.size(); ++i) {
        // Breaks go between sections only, so three sections make two breaks and the document does
        // not open with an empty page.
        if (i > 0)
            flow.pageBreak();
        addSection(flow, input.sections[i], input.currency, several);
    }

    auto doc = std::make_shared<PdfDocument>(PdfText::theme());
    doc->setTitle(heading);
    doc->setAuthor(input.store);
    // Comes after the loop, once the flow holds every section along with its header and footer.
    flow.addTo(*doc);
    return doc;
}

QByteArray ReportPdf::build(const ReportPdfInput& input)
{
    return document(input)->toPdf();
}
