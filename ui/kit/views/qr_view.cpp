/*
 * Encodes a text into a QR symbol when the content or the level changes, and paints from that
 * stored symbol. Painting sorts the dark modules into two paths, squares for the finder patterns
 * and dots for the rest, and fills each in one go.
 */
#include "ui/kit/views/qr_view.h"

#include "core/print/pdf_build_error.h"
#include "core/print/pdf_symbol.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kFinder = 7;
// The dots leave a little of each module free, so they read as dots and still scan.
constexpr qreal kDotShare = 0.86;

// Three corners of 7 by 7 modules count; the bottom right one has no finder. With n = 21 the right
// and bottom ones start at 14.
bool inFinder(int row, int column, int n)
{
    const bool top = row < kFinder;
    const bool left = column < kFinder;
    const bool right = column >= n - kFinder;
    const bool bottom = row >= n - kFinder;
    return (top && left) || (top && right) || (bottom && left);
}

} // namespace

QrView::QrView(const QString& content, int side, QColor color, QWidget* parent) : QWidget(parent), color_(color)
{
    setFixedSize(side, side);
    setContent(content);
}

QrView::~QrView() = default;

void QrView::setContent(const QString& content)
{
    content_ = content;
    // Dropped before encoding, so refused or empty content leaves no symbol and the old code does
    // not stay on screen.
    symbol_.reset();
    if (!content.isEmpty()) {
        try {
            symbol_ = PdfSymbol::qr(content, 1.0, level_);
        } catch (const PdfBuildError& e) {
            qDebug().noquote() << QStringLiteral("[QR] ") + e.message();
        }
    }
    update();
}

void QrView::setLevel(PdfSymbol::QrLevel level)
{
    if (level == level_)
        return;
    level_ = level;
    // The symbol is bound to its level, so the same content is encoded again.
    setContent(content_);
}

int QrView::modules() const
{
    return symbol_ ? symbol_->modules() : 0;
}

void QrView::paintEvent(QPaintEvent*)
{
    if (!symbol_ || symbol_->modules() <= 0)
        return;
    const int n = symbol_->modules();
    const qreal cell = qreal(qMin(width(), height())) / n;
    const QPointF origin((width() - cell * n) / 2, (height() - cell * n) / 2);
    QPainterPath squares;
    QPainterPath dots;
    squares.setFillRule(Qt::WindingFill);
    dots.setFillRule(Qt::WindingFill);
    // The free share is split between both sides: a 10 px cell gets 0.7 px on each and an 8.6 px
    // dot.
    const qreal inset = cell * (1 - kDotShare) / 2;
    for (int row = 0; row < symbol_->rows(); ++row) {
        for (int column = 0; column < n; ++column) {
            if (!symbol_->isDark(row, column))
                continue;
            const QRectF box(origin.x() + column * cell, origin.y() + row * cell, cell, cell);
            if (inFinder(row, column, n))
                squares.addRect(box);
            else
                dots.addEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
    }
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    // Smoothed edges would leave faint seams between touching squares; the round dots need the
    // smoothing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawPath(squares);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawPath(dots);
}
