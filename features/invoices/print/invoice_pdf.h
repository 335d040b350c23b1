// The printed invoice: one A4 page with the shop's block, the title block, the customer, the one
// line of the invoice, the totals and a line of thanks, right to left when the interface is in
// Arabic. It carries no void stamp, whatever the record says. The same document paints on a
// printer and is written as a PDF to share.
#pragma once

#include "core/print/pdf_document.h"
#include "features/invoices/model/invoice_record.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class InvoicePdf {
public:
    InvoicePdf() = delete;

    // A4 in points, its margins, and the totals box at the end side.
    static constexpr double kPageWidth = 595.2756;
    static constexpr double kPageHeight = 841.8898;
    static constexpr double kMargin = 36;
    static constexpr double kTotalsWidth = 240;

    // The shop's logo comes through the documents' shared cache; one that cannot be had leaves the
    // page without it. Throws PdfBuildError only when the document cannot be written.
    static QCoro::Task<std::shared_ptr<PdfDocument>> document(InvoiceRecord record);
    static QCoro::Task<QByteArray> build(InvoiceRecord record);

    // The page for `record` with `logo` as it is, without fetching anything.
    static std::shared_ptr<PdfDocument> laidOut(const InvoiceRecord& record, const std::optional<QImage>& logo);
};
