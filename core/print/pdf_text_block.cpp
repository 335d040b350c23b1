#include "core/print/pdf_text_block.h"

#include "core/print/pdf_text.h"
#include "core/print/pdf_text_metrics.h"
#include "core/print/pdf_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace {

// QTextLayout breaks lines only at the Unicode line separator.
QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace

PdfTextBlock::PdfTextBlock(QString text, PdfTextStyle style, PdfAlign align, Qt::LayoutDirection runDirection)
    : text_(std::move(text)), style_(std::move(style)), align_(align), runDirection_(runDirection)
{}

PdfTextBlock::~PdfTextBlock() = default;

Qt::LayoutDirection PdfTextBlock::runDirection() const
{
    return runDirection_ == Qt::LayoutDirectionAuto ? PdfText::dir(text_) : runDirection_;
}

QSizeF PdfTextBlock::measure(const PdfLayoutContext& context, double maxWidth)
{
    constexpr double k = PdfTextMetrics::kUnitsPerPoint;
    const QFont font = context.theme.font(std::max(style_.size, 0.1), style_.bold, style_.letterSpacing);
    const QString text = withLineSeparators(text_);
    QSizeF size = layOut_(text, font, maxWidth);
    const int most = style_.maxLines;
    if (most <= 0 || layout_->lineCount() <= most)
        return size;
    // The lines before the last kept one stay as they broke; the rest of the text is cut to one line.
    QString kept;
    for (int i = 0; i + 1 < most; ++i) {
        const QTextLine line = layout_->lineAt(i);
        kept += text.mid(line.textStart(), line.textLength());
        if (!kept.endsWith(QChar::LineSeparator))
            kept += QChar::LineSeparator;
    }
    // One line holds far fewer characters than this: what lies beyond it is cut anyway.
    constexpr qsizetype kOneLineAtMost = 2048;
    QString rest = text.mid(layout_->lineAt(most - 1).textStart(), kOneLineAtMost);
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    const QFontMetricsF metrics(font, PdfTextMetrics::device());
    // Measured without the layout's design metrics: a cut that still wraps is made a little
    // shorter, a few times at most.
    double room = maxWidth * k;
    for (int tries = 0; tries < 8; ++tries, room *= 0.9) {
        size = layOut_(kept + metrics.elidedText(rest, Qt::ElideRight, room), font, maxWidth);
        if (layout_->lineCount() <= most)
            return size;
    }
    // Lines that wrap whatever the cut (a column narrower than a letter): only the first are laid
    // out, the rest of the text is left out.
    return layOut_(text, font, maxWidth, most);
}

QSizeF PdfTextBlock::layOut_(const QString& text, const QFont& font, double maxWidth, int lineCap)
{
    constexpr double k = PdfTextMetrics::kUnitsPerPoint;
    layout_ = std::make_unique<QTextLayout>(text, font, PdfTextMetrics::device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(runDirection());
    // Lines are placed by paint(); Qt's own alignment would flip under a right-to-left run.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setUseDesignMetrics(true);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);

    double y = 0;
    double widest = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(maxWidth * k);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        if (lineCap > 0 && layout_->lineCount() >= lineCap)
            break;
    }
    layout_->endLayout();
    return QSizeF(std::min(widest / k, maxWidth), y / k);
}

double PdfTextBlock::baseline() const
{
    if (!layout_ || layout_->lineCount() == 0)
        return size().height();
    const QTextLine first = layout_->lineAt(0);
    return (first.y() + first.ascent()) / PdfTextMetrics::kUnitsPerPoint;
}

void PdfTextBlock::paint(QPainter& painter, const QRectF& box) const
{
    if (!layout_ || text_.isEmpty())
        return;
    constexpr double k = PdfTextMetrics::kUnitsPerPoint;
    painter.save();
    painter.setPen(style_.color);
    for (int i = 0; i < layout_->lineCount(); ++i) {
        const QTextLine line = layout_->lineAt(i);
        const double x = pdfAlignedX(box, line.naturalTextWidth() / k, align_, direction());
        painter.save();
        painter.translate(x, box.top());
        painter.scale(1 / k, 1 / k);
        line.draw(&painter, QPointF(0, 0));
        painter.restore();
    }
    painter.restore();
}
