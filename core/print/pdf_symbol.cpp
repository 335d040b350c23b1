/*
 * Turns text into a barcode once, at creation, and afterwards only scales the result. Both
 * factories go through encode(), which checks the arguments, runs zint and copies out two views of
 * the symbol: a module matrix for isDark() and rectangles in unit coordinates for paint(). The
 * zint object is freed on return, so a finished symbol holds nothing that points into it. Layout
 * settles the size, and paint() multiplies the stored rectangles by it.
 */
#include "core/print/pdf_symbol.h"

#include "core/print/pdf_build_error.h"

#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Lets the unique_ptr in encode() free the zint symbol on every way out, the throwing ones
// included.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

bool positive(double v)
{
    // Infinity is above zero and needs the finite test; NaN would fail the comparison by itself.
    return std::isfinite(v) && v > 0;
}

} // namespace

PdfSymbol::PdfSymbol(QString content, double width, double height, bool square)
    : content_(std::move(content)), width_(width), height_(height), square_(square)
{}

std::shared_ptr<PdfSymbol> PdfSymbol::qr(const QString& content, double side, QrLevel level)
{
    return encode(BARCODE_QRCODE, content, side, side, int(level), QStringLiteral("QR"));
}

std::shared_ptr<PdfSymbol> PdfSymbol::code128(const QString& content, double width, double height)
{
    // The 0 leaves option_1 as ZBarcode_Create() set it.
    return encode(BARCODE_CODE128, content, width, height, 0, QStringLiteral("Code 128"));
}

std::shared_ptr<PdfSymbol> PdfSymbol::encode(int symbology, const QString& content, double width, double height,
                                             int option1, const QString& name)
{
    if (!positive(width) || !positive(height))
        throw PdfBuildError::build(QStringLiteral("A %1 symbol needs a size above zero.").arg(name));
    if (content.isEmpty())
        throw PdfBuildError::build(QStringLiteral("A %1 symbol needs content.").arg(name));

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw PdfBuildError::build(QStringLiteral("The %1 encoder is not available.").arg(name));
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    // Without text, whitespace or border the vector's extent is that of the bars, so dividing by
    // it below spreads them over the whole unit square.
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->whitespace_height = 0;
    symbol->border_width = 0;
    if (option1 > 0)
        symbol->option_1 = option1;

    const QByteArray utf8 = content.toUtf8();
    const int rc =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    // Codes below ZINT_ERROR are warnings, with which zint still makes a symbol.
    if (rc >= ZINT_ERROR) {
        throw PdfBuildError::symbol(name, content,
                                    QStringLiteral("%1 cannot encode \u201C%2\u201D: %3")
                                        .arg(name, content, QString::fromUtf8(symbol->errtxt)));
    }
    // Empty extents are refused here because the rectangles are divided by them below.
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0
        || symbol->vector->height <= 0)
        throw PdfBuildError::build(
            QStringLiteral("%1 could not be drawn: %2").arg(name, QString::fromUtf8(symbol->errtxt)));

    auto out = std::make_shared<PdfSymbol>(content, width, height, symbology == BARCODE_QRCODE);
    out->modules_ = symbol->width;
    out->rows_ = symbol->rows;
    out->matrix_.reserve(qsizetype(out->rows_) * out->modules_);
    // Column 10, for example, is bit 2 (10 & 7) of byte 1 (10 >> 3).
    for (int row = 0; row < out->rows_; ++row) {
        // zint keeps eight modules to a byte, the first module in the lowest bit.
        for (int column = 0; column < out->modules_; ++column)
            out->matrix_.append(((symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0);
    }
    const double vw = symbol->vector->width;
    const double vh = symbol->vector->height;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        // Colour 1..7 are inks, 8 is white; foreground is -1.
        if (r->colour == 8 || r->width <= 0 || r->height <= 0)
            continue;
        // Each axis is divided by its own extent: x 20 and width 10 in a symbol 200 wide become
        // 0.1 and 0.05.
        out->bars_.append(QRectF(r->x / vw, r->y / vh, r->width / vw, r->height / vh));
    }
    return out;
}

bool PdfSymbol::isDark(int row, int column) const
{
    // Without the column test, a column past the right edge would read a module of the next row.
    if (row < 0 || column < 0 || row >= rows_ || column >= modules_)
        return false;
    // With 21 modules to a row, row 2, column 3 is entry 45.
    return matrix_.at(qsizetype(row) * modules_ + column);
}

QSizeF PdfSymbol::measure(const PdfLayoutContext&, double maxWidth)
{
    if (width_ <= maxWidth)
        return QSizeF(width_, height_);
    if (square_)
        return QSizeF(maxWidth, maxWidth);
    // Only the width gives way: 200 × 50 points in a width of 120 becomes 120 × 50, while a square
    // of 80 in a width of 60 becomes 60 × 60.
    return QSizeF(maxWidth, height_);
}

void PdfSymbol::paint(QPainter& painter, const QRectF& box) const
{
    // The measured size counts, not the box, so a wider box does not stretch the symbol. Before
    // layout() the size is invalid (-1 by -1) and nothing is painted.
    const QSizeF s = size();
    if (s.width() <= 0 || s.height() <= 0 || bars_.isEmpty())
        return;
    // One filled path: neighbouring modules join without hairline seams in viewers.
    QPainterPath path;
    // Under the default odd-even rule, places where two rectangles overlap would stay unfilled.
    path.setFillRule(Qt::WindingFill);
    for (const QRectF& r : bars_)
        path.addRect(QRectF(box.left() + r.x() * s.width(), box.top() + r.y() * s.height(), r.width() * s.width(),
                            r.height() * s.height()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, color_);
    painter.restore();
}
