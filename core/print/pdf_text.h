// The fonts of every PDF the application makes, and the rule that sets Arabic text right to left.
#pragma once

#include "core/print/pdf_theme.h"

#include <QString>
#include <QStringView>
#include <Qt>

class PdfText {
public:
    PdfText() = delete;

    // Noto Sans (regular and bold) with Noto Sans Arabic to fill in, from the application's own
    // resources; held once it loaded. When they cannot be loaded, the builder's default theme,
    // not held, so that a later call tries again.
    static PdfTheme theme();

    // Whether the text holds a character of the Arabic blocks (the main block, its supplement and
    // extended-A, and the presentation forms).
    static bool hasArabic(QStringView text);
    static Qt::LayoutDirection dir(QStringView text);
    // Whether the text holds a character of the main Arabic block alone, U+0600 to U+06FF: the
    // narrower test by which labels, receipts and reports set a line right to left.
    static bool inArabicBlock(QStringView text);
};
