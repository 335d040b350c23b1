// An invoices_get answer of any shape read as an invoice, its logo's address worked out, and its
// page made: the oracle is one A4 page, or a PdfBuildError when the document cannot be written.
// Nothing is fetched: the page is made without a logo.
#include "core/print/pdf_build_error.h"
#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/utils/json_limits.h"
#include "features/invoices/model/invoice_logo.h"
#include "features/invoices/print/invoice_pdf.h"
#include "tests/fuzz/fuzz_support.h"

#include <QGuiApplication>

#include <cmath>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::useOwnHome("invoice");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and the PDF writer need the application's font database. It lives until the process
    // ends: destroyed among the statics, it would outlive the font cache it clears.
    new QGuiApplication(*argc, *argv);
    Translation::instance().setTables(TextTables::bundled());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    // The first byte picks the language: the page runs right to left in Arabic.
    Translation::instance().setLanguage(size > 0 && data[0] % 2 ? QStringLiteral("ar") : QStringLiteral("en"));
    const std::optional<Json> json = JsonLimits::parse(std::string_view(input.constData(), size_t(input.size())));
    if (!json)
        return 0;
    const InvoiceRecord record = InvoiceRecord::from(*json);
    if (!std::isfinite(record.total) || (record.paid && !std::isfinite(*record.paid))
        || (record.due && !std::isfinite(*record.due)) || !std::isfinite(record.line.amount))
        fuzz::broken("an amount that is not a finite number");

    const QUrl logo = InvoiceLogo::address(record.store.logo, QStringLiteral("http://shop.test:8080"));
    if (!logo.isEmpty()) {
        const QString scheme = logo.scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            fuzz::broken("a logo address that is not on the web");
        if (!record.store.logo.trimmed().startsWith(QLatin1String("http"), Qt::CaseInsensitive)
            && logo.host() != QLatin1String("shop.test"))
            fuzz::broken("a logo path that leaves the site");
    }

    const std::shared_ptr<PdfDocument> doc = InvoicePdf::laidOut(record, std::nullopt);
    if (doc->pageCount() != 1)
        fuzz::broken("an invoice of more or less than one page");
    try {
        const QByteArray pdf = doc->toPdf();
        if (!pdf.startsWith("%PDF"))
            fuzz::broken("a document that is no PDF");
    } catch (const PdfBuildError&) {
        // A document that cannot be written is told this way.
    }
    return 0;
}
