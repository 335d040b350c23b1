// Barcode symbols, encoded by libzint when they are made and painted as filled vector rectangles, so they
// stay sharp at any size. Content a symbology cannot carry fails at once with a PdfBuildError.
#pragma once

#include "core/print/pdf_node.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>

class PdfSymbol : public PdfNode {
public:
    enum class QrLevel {
        L = 1,
        M = 2,
        Q = 3,
        H = 4
    };

    // A QR symbol `side` points square, without a quiet zone.
    static std::shared_ptr<PdfSymbol> qr(const QString& content, double side, QrLevel level = QrLevel::L);
    // A Code 128 symbol (sets A, B and C chosen by the encoder), `width` × `height` points, bars only:
    // a human-readable line is a text block of the caller's.
    static std::shared_ptr<PdfSymbol> code128(const QString& content, double width, double height);

    const QString& content() const { return content_; }
    // Symbol width in modules and, for a QR symbol, its rows.
    int modules() const { return modules_; }
    int rows() const { return rows_; }
    // Whether the module at `row`, `column` is dark, as the encoder set it; false outside the symbol.
    // Screens draw QR codes from this (round data modules need the matrix, not the merged bars).
    bool isDark(int row, int column) const;

    void paint(QPainter& painter, const QRectF& box) const override;

    // Made only through qr() and code128(); public for std::make_shared.
    PdfSymbol(QString content, double width, double height, bool square);

protected:
    // Narrower boxes shrink the symbol to fit (a square one on both axes).
    QSizeF measure(const PdfLayoutContext& context, double maxWidth) override;

private:
    static std::shared_ptr<PdfSymbol> encode(int symbology, const QString& content, double width, double height,
                                             int option1, const QString& name);

    QString content_;
    double width_;
    double height_;
    bool square_;
    int modules_ = 0;
    int rows_ = 0;
    QList<QRectF> bars_; // in the unit square, y down
    QList<bool> matrix_; // rows_ × modules_, row by row
    QColor color_ = Qt::black;
};
