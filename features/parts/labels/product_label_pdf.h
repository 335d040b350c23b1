// The barcode labels of stock parts as a PDF: each part repeated by its count, one label to a page
// of the label's own size, or 24 to an A4 sheet. A label shows, centred, the shop's name, the
// part's name, its Code 128 barcode, the code line (the barcode and the SKU) and the price, as the
// options ask.
#pragma once

#include "core/print/pdf_document.h"
#include "features/parts/labels/label_options.h"
#include "features/parts/model/part_record.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

// One part and how many labels it gets.
struct LabelItem {
    PartRecord part;
    int count = 0;

    bool operator==(const LabelItem&) const = default;
};

// What a label says of the shop: its name and the currency of its prices.
struct LabelShop {
    QString name;
    QString currency;

    // The signed-in shop's; empty without a session.
    static LabelShop current();
};

class ProductLabelPdf {
public:
    ProductLabelPdf() = delete;

    // The laid-out document, for printing; one with no page when no label is asked for. Throws
    // PdfBuildError when a barcode cannot be written in Code 128.
    static std::shared_ptr<PdfDocument> document(const QList<LabelItem>& items, const LabelOptions& options,
                                                 const LabelShop& shop = LabelShop::current());
    // The finished PDF. Throws PdfBuildError as document() does, and when there is no label.
    static QByteArray build(const QList<LabelItem>& items, const LabelOptions& options,
                            const LabelShop& shop = LabelShop::current());

    // Where label `index` (0 to 23) of a run sits on an A4 sheet, in millimetres from the sheet's
    // top left: column index mod 3, row index div 3, the grid centred on the sheet.
    static QRectF sheetCell(int index);
};
