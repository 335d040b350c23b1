/*
 * Supplies the theme for documents and decides a text's direction from its characters. theme()
 * registers four font files with Qt and keeps the result only when each of them gave a family.
 */
#include "core/print/pdf_text.h"

#include <QFontDatabase>
#include <QStringList>

#include <optional>

namespace {

// The family a font resource registers, or empty when it does not load.
QString loadFamily(const QString& resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    if (id < 0)
        return {};
    // The name comes from the font's own data and need not match the file name.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

bool isArabic(char16_t c)
{
    // Tests single UTF-16 units: surrogates lie outside these ranges, so characters above U+FFFF
    // do not count.
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF)
           || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

} // namespace

PdfTheme PdfText::theme()
{
    static std::optional<PdfTheme> held;
    if (held)
        return *held;
    const QString regular = loadFamily(QStringLiteral(":/pdf-fonts/TolPdf-Regular.ttf"));
    const QString bold = loadFamily(QStringLiteral(":/pdf-fonts/TolPdf-Bold.ttf"));
    const QString arabic = loadFamily(QStringLiteral(":/pdf-fonts/TolPdfArabic-Regular.ttf"));
    const QString arabicBold = loadFamily(QStringLiteral(":/pdf-fonts/TolPdfArabic-Bold.ttf"));
    if (regular.isEmpty() || bold.isEmpty() || arabic.isEmpty() || arabicBold.isEmpty())
        return PdfTheme();
    QStringList fallbacks{arabic};
    // Two files may register under one family name, which is then listed once.
    if (arabicBold != arabic)
        fallbacks.append(arabicBold);
    held = PdfTheme(regular, bold, fallbacks);
    return *held;
}

bool PdfText::hasArabic(QStringView text)
{
    for (const QChar c : text) {
        if (isArabic(c.unicode()))
            return true;
    }
    return false;
}

Qt::LayoutDirection PdfText::dir(QStringView text)
{
    // One Arabic character turns the whole text; empty text runs left to right.
    return hasArabic(text) ? Qt::RightToLeft : Qt::LeftToRight;
}

bool PdfText::inArabicBlock(QStringView text)
{
    for (const QChar c : text) {
        // A presentation form such as U+FEFB passes hasArabic() but not this test.
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    }
    return false;
}
