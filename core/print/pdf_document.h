// A document of pages, laid out once and painted on whatever asks: the PDF writer (toPdf), a printer the
// user chose (paint) or an image for the preview (renderPage). Sizes are PDF points.
#pragma once

#include "core/print/pdf_node.h"
#include "core/print/pdf_theme.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

struct PdfPageFormat {
    double width = 0;
    double height = 0; // 0: the page is exactly as tall as its content
    QMarginsF margins{};

    static PdfPageFormat millimetres(double width, double height, double margin);
};

struct PdfPage {
    PdfPageFormat format{};
    Qt::LayoutDirection direction = Qt::LeftToRight;
    PdfNodePtr content{}; // stretched to the printable width
    // Scales the content down, never up, to fit the printable area, anchored at the top centre.
    bool shrinkToFit = false;
    QPointF offset{}; // shifts the content right and down; negative values shift it left and up
};

class PdfDocument {
public:
    explicit PdfDocument(PdfTheme theme);

    void setTitle(const QString& title) { title_ = title; }
    void setAuthor(const QString& author) { author_ = author; }
    const QString& title() const { return title_; }
    const QString& author() const { return author_; }
    const PdfTheme& theme() const { return theme_; }

    // Lays the page's content out now (measure), so its height is known before anything is drawn.
    void addPage(PdfPage page);

    int pageCount() const { return int(pages_.size()); }
    // The page as the PDF has it: whole points, since PDF writers size pages in whole points.
    QSizeF pageSize(int index) const;
    // The laid-out content of a page, before any shrinking.
    QSizeF contentSize(int index) const;
    double contentScale(int index) const;

    // The finished PDF; throws PdfBuildError when there is no page or the writer fails.
    QByteArray toPdf() const;
    // Paints every page on a printer or another paged device, each page at its own size.
    bool paint(QPagedPaintDevice& device) const;
    // One page as an image, `pixelsPerPoint` pixels to the point, on white.
    QImage renderPage(int index, double pixelsPerPoint) const;
    // Paints one page with the painter in points, its origin at the page's top left.
    void paintPage(QPainter& painter, int index) const;

private:
    struct Laid {
        PdfPage page;
        QSizeF content;
        QSizeF pageSize; // whole points
        double scale = 1;
    };

    PdfTheme theme_;
    QString title_;
    QString author_;
    QList<Laid> pages_;
};
