// A paragraph: wrapped at word boundaries (anywhere when a word is wider than the box), shaped by HarfBuzz,
// in the run direction of its own content (or one given), aligned relative to the page's direction.
#pragma once

#include "core/print/pdf_node.h"

#include <QColor>
#include <QString>

#include <memory>

class QFont;
class QTextLayout;

struct PdfTextStyle {
    double size = 10; // points
    bool bold = false;
    QColor color = Qt::black;
    double letterSpacing = 0; // points
    // 0: as many lines as the text needs; else at most this many, the last one cut with an ellipsis.
    int maxLines = 0;
};

class PdfTextBlock : public PdfNode {
public:
    // `runDirection` Qt::LayoutDirectionAuto: right to left when the text holds Arabic, else left to right.
    PdfTextBlock(QString text, PdfTextStyle style, PdfAlign align = PdfAlign::Start,
                 Qt::LayoutDirection runDirection = Qt::LayoutDirectionAuto);
    ~PdfTextBlock() override;

    const QString& text() const { return text_; }
    Qt::LayoutDirection runDirection() const;

    void paint(QPainter& painter, const QRectF& box) const override;
    double baseline() const override;

protected:
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    // `lineCap` > 0: no more lines than that, the rest of the text in none.
    QSizeF layOut_(const QString& text, const QFont& font, double maxWidth, int lineCap = 0);

    QString text_;
    PdfTextStyle style_;
    PdfAlign align_;
    Qt::LayoutDirection runDirection_;
    std::unique_ptr<QTextLayout> layout_;
};
