// Rows and columns. A column stacks its children and gives each the full width; a row places its children
// side by side from the start of the page's direction (from the right in a right-to-left page).
#pragma once

#include "core/print/pdf_node.h"

#include <QList>

class PdfColumn : public PdfNode {
public:
    explicit PdfColumn(QList<PdfNodePtr> children, double spacing = 0);

    void paint(QPainter& painter, const QRectF& box) const override;
    double baseline() const override;

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    QList<PdfNodePtr> children_;
    double spacing_;
};

struct PdfRowItem {
    PdfNodePtr node;
    // 0: as wide as its content; otherwise a share of the width the fixed items leave.
    int flex = 0;
};

class PdfRow : public PdfNode {
public:
    // Baseline lines up the first baselines of the items, so a label and its value in different
    // scripts (and so fonts of different heights) read as one line.
    enum class Cross {
        Top,
        Center,
        Baseline
    };

    explicit PdfRow(QList<PdfRowItem> items, double spacing = 0, Cross cross = Cross::Top);

    void paint(QPainter& painter, const QRectF& box) const override;
    double baseline() const override;

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    QList<PdfRowItem> items_;
    double spacing_;
    Cross cross_;
    QList<double> widths_; // each item's box width from the last layout
    double baseline_ = 0;  // of the row, for Baseline
};
