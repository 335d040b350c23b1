/*
 * Gives text layout one fixed device to measure on and finds, from a sample letter, how Qt scales
 * absolute letter spacing there.
 */
#include "core/print/pdf_text_metrics.h"

#include <QFont>
#include <QImage>
#include <QTextLayout>

QPaintDevice* PdfTextMetrics::device()
{
    static QImage* reference = [] {
        auto* image = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        // QImage takes whole dots per metre: 1200 / 0.0254 is about 47244.09 and becomes 47244.
        const int dotsPerMeter = int(kDpi / 0.0254 + 0.5);
        image->setDotsPerMeterX(dotsPerMeter);
        image->setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return reference;
}

namespace {

double naturalWidth(const QFont& font)
{
    QTextLayout layout(QStringLiteral("x"), font, PdfTextMetrics::device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

} // namespace

double PdfTextMetrics::letterSpacingScale()
{
    static const double scale = [] {
        constexpr double probe = 100;
        QFont plain;
        plain.setPointSizeF(10);
        QFont spaced = plain;
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, probe);
        // The letter's own width cancels out: growth of 1250 units for a probe of 100 gives 12.5.
        const double measured = (naturalWidth(spaced) - naturalWidth(plain)) / probe;
        // PdfTheme::font() divides by this, so it must not be zero.
        return measured > 0 ? measured : 1.0;
    }();
    return scale;
}
