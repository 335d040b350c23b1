// A grid of cells with lines around and between them, painted with QPainter: column 0 sits at the
// start of the page's direction (the right in a right-to-left page). Columns take a share of the
// width or, with a weight of 0, the width of their content; a flow breaks a table between rows and
// may repeat its heading rows at the top of each page it runs onto.
#pragma once

#include "core/print/pdf_node.h"

#include <QColor>
#include <QList>
#include <QMarginsF>

#include <optional>

struct PdfTableRow {
    QList<PdfNodePtr> cells; // a missing or null cell stays empty
    std::optional<QColor> fill;
};

struct PdfTableStyle {
    double lineWidth = 0.5;
    QColor lineColor = Qt::black;
    QMarginsF cellPadding{4, 3, 4, 3};
};

class PdfTable : public PdfNode {
public:
    // `weights`: one per column; 0 sizes the column to its content. Columns sized to their content
    // share out what the weighted ones leave in proportion to their widths, so the table always
    // spans the full width. The first `headingRows` rows are the heading.
    PdfTable(QList<double> weights, QList<PdfTableRow> rows, PdfTableStyle style, int headingRows = 0,
             bool repeatHeading = false);

    int rowCount() const { return int(rows_.size()); }
    int headingRows() const { return headingRows_; }
    bool repeatsHeading() const { return repeatHeading_; }
    // After layout.
    double rowHeight(int row) const { return heights_.value(row); }
    const QList<double>& columnWidths() const { return widths_; }

    void paint(QPainter& painter, const QRectF& box) const override;
    // Rows [first, last) under the heading rows when `withHeading`, from the top of `box`.
    void paintRows(QPainter& painter, const QRectF& box, int first, int last, bool withHeading) const;

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    QList<double> weights_;
    QList<PdfTableRow> rows_;
    PdfTableStyle style_;
    int headingRows_;
    bool repeatHeading_;
    QList<double> widths_;
    QList<double> heights_;
};
