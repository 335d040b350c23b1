/*
 * Holds a document's font families and builds fonts from them, with size and letter spacing given
 * in points.
 */
#include "core/print/pdf_theme.h"

#include "core/print/pdf_text_metrics.h"

#include <utility>

PdfTheme::PdfTheme(QString regularFamily, QString boldFamily, QStringList fallbackFamilies)
    : regular_(std::move(regularFamily)), bold_(std::move(boldFamily)), fallbacks_(std::move(fallbackFamilies))
{}

QFont PdfTheme::font(double sizePt, bool bold, double letterSpacingPt) const
{
    QFont f;
    if (!isDefault()) {
        // Without a bold family the regular one is used, still with bold weight. The fallbacks
        // follow because Qt searches families in order.
        QStringList families{bold && !bold_.isEmpty() ? bold_ : regular_};
        families += fallbacks_;
        f.setFamilies(families);
    }
    f.setPointSizeF(sizePt);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Unhinted outlines keep a layout the same on paper, in the PDF and in the preview.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    // At a scale of 12.5, 2 points are 33.3 device units, so QFont is given 2.67.
    if (letterSpacingPt != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing,
                           letterSpacingPt * PdfTextMetrics::kUnitsPerPoint / PdfTextMetrics::letterSpacingScale());
    return f;
}
