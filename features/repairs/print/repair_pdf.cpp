/*
 * Turns the print answer into a document: the settings are read, the logo is fetched if wanted,
 * the blocks become one column, and that column goes on one page for each copy. `build` awaits
 * `document` and converts the result to bytes, so a preview, a print and a file share the same
 * layout.
 */
#include "features/repairs/print/repair_pdf.h"

#include "core/print/pdf_image_loader.h"
#include "core/print/pdf_text.h"
#include "core/print/pdf_units.h"
#include "core/utils/json_read.h"
#include "features/repairs/print/repair_pdf_blocks.h"
#include "features/repairs/print/repair_print_settings.h"

#include <QUrl>

// Both parameters are taken by value because the coroutine may suspend at the logo fetch, and a
// reference could outlive the caller's object.
QCoro::Task<std::shared_ptr<PdfDocument>> RepairPdf::document(Json payload, QString profile)
{
    const PdfTheme theme = PdfText::theme();
    const RepairPrintSettings settings = RepairPrintSettings::read(payload, profile);
    // A malformed order fails before anything is fetched.
    RepairPdfBlocks::order(payload, settings);
    const Json repair = JsonRead::mapv(payload, "repair");
    const Json store = JsonRead::mapv(payload, "store");
    const Json labels = JsonRead::mapv(payload, "labels");

    // Stays empty when the layout hides the logo, which saves the request.
    std::optional<QImage> logoImage;
    if (settings.shows(QStringLiteral("logo"))) {
        auto fetch = PdfImageLoader::fetchOnce(QUrl(JsonRead::str(store, "logo_url")));
        logoImage = co_await fetch;
    }

    // Laid out once; every copy paints the same content.
    const PdfNodePtr content = RepairPdfBlocks::column(payload, profile, settings, logoImage);
    auto doc = std::make_shared<PdfDocument>(theme);
    doc->setTitle(JsonRead::str(labels, "doc_title") + QStringLiteral(" #") + JsonRead::str(repair, "track"));
    doc->setAuthor(JsonRead::str(store, "name"));
    PdfPage page;
    page.format = PdfPageFormat::millimetres(settings.widthMm, settings.heightMm, settings.marginMm);
    // Only the exact text "rtl" turns the page; a missing or different value means left to right.
    page.direction = JsonRead::str(payload, "dir") == QLatin1String("rtl") ? Qt::RightToLeft : Qt::LeftToRight;
    page.content = content;
    page.shrinkToFit = settings.smallPage;
    page.offset = QPointF(pdfMm(settings.offsetXMm), pdfMm(settings.offsetYMm));
    for (int i = 0; i < settings.copies; ++i)
        doc->addPage(page);
    co_return doc;
}

QCoro::Task<QByteArray> RepairPdf::build(Json payload, QString profile)
{
    auto making = document(std::move(payload), std::move(profile));
    const std::shared_ptr<PdfDocument> doc = co_await making;
    co_return doc->toPdf();
}
