// A picture scaled to fit a height and the width it is given, keeping its proportions.
#pragma once

#include "core/print/pdf_node.h"

#include <QImage>

class PdfImageBox : public PdfNode {
public:
    PdfImageBox(QImage image, double maxHeight);

    void paint(QPainter& painter, const QRectF& box) const override;

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    QImage image_;
    double maxHeight_;
};
