// Small boxes: space around a node, a node placed at the start, centre or end of a wider box, and a rule.
#pragma once

#include "core/print/pdf_node.h"

#include <QColor>
#include <QMarginsF>

class PdfPadding : public PdfNode {
public:
    // Left and right are the page's start and end sides in a right-to-left page as well.
    PdfPadding(PdfNodePtr child, QMarginsF insets);
    static PdfNodePtr vertical(PdfNodePtr child, double top, double bottom);

    void paint(QPainter& painter, const QRectF& box) const override;
    double baseline() const override;

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    PdfNodePtr child_;
    QMarginsF insets_;
};

class PdfAligned : public PdfNode {
public:
    PdfAligned(PdfNodePtr child, PdfAlign align);
    static PdfNodePtr centred(PdfNodePtr child);

    void paint(QPainter& painter, const QRectF& box) const override;
    double baseline() const override { return child_ ? child_->baseline() : 0; }

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    PdfNodePtr child_;
    PdfAlign align_;
};

// A horizontal line across the whole box.
class PdfRule : public PdfNode {
public:
    explicit PdfRule(double thickness, QColor color = Qt::black);

    void paint(QPainter& painter, const QRectF& box) const override;

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    double thickness_;
    QColor color_;
};
