// Content that runs over as many pages as it needs: blocks stacked down the page, a block that does
// not fit on what is left of a page moves to the next, tables break between rows, and a page break
// starts a new page. Every page gets a header and a footer made for its number and the number of
// pages, known only once the content is laid out.
#pragma once

#include "core/print/pdf_document.h"
#include "core/print/pdf_node.h"

#include <QList>

#include <functional>
#include <memory>

class PdfTable;

class PdfFlow {
public:
    // `page` counts from 1. The nodes made for different pages must be as tall as each other.
    using PageBand = std::function<PdfNodePtr(int page, int pages)>;

    PdfFlow(PdfPageFormat format, Qt::LayoutDirection direction);

    void setHeader(PageBand header) { header_ = std::move(header); }
    void setFooter(PageBand footer) { footer_ = std::move(footer); }

    // A block kept in one piece; one taller than a page is clipped at its foot.
    void add(PdfNodePtr node);
    // A table broken between rows where the page ends, its heading repeated when it says so.
    void add(std::shared_ptr<PdfTable> table);
    // Content after it starts on a new page; never leaves an empty page.
    void pageBreak();

    // Lays the content out and appends its pages to `document`.
    void addTo(PdfDocument& document) const;

private:
    struct Item {
        PdfNodePtr node;
        std::shared_ptr<PdfTable> table;
        bool pageBreak = false;
    };

    PdfPageFormat format_;
    Qt::LayoutDirection direction_;
    PageBand header_;
    PageBand footer_;
    QList<Item> items_;
};
