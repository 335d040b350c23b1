// Looks at finished PDFs with the poppler and zbar command-line tools, the way a reader would:
// extracted text, page sizes, embedded fonts, images, and the barcodes decoded from a rendering.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

struct PdfWord {
    QString text;
    QRectF box; // points, y down
};

class PdfTools {
public:
    // Runs a tool to its end; fails the calling test (QFAIL-style, through qFatal) when it cannot start.
    static QByteArray run(const QString& program, const QStringList& arguments, int* exitCode = nullptr);

    static QString text(const QByteArray& pdf);
    // Words with their boxes on the first page (pdftotext -bbox).
    static QList<PdfWord> words(const QByteArray& pdf);
    static QList<QSizeF> pageSizes(const QByteArray& pdf);
    // pdffonts lines below its header.
    static QStringList fonts(const QByteArray& pdf);
    static int imageCount(const QByteArray& pdf);
    // zbarimg's "TYPE:content" lines for the first page rendered at `dpi`.
    static QStringList symbols(const QByteArray& pdf, int dpi = 300);
    // The first page rendered to a PNG file at `path`.
    static bool renderPng(const QByteArray& pdf, const QString& path, int dpi);

    // Text as a reader compares it: Arabic presentation forms folded to their letters (text extraction
    // reports the shaped glyphs' forms), bidi marks dropped, every run of blanks and line breaks one blank.
    static QString normalised(const QString& text);
    // Only the letters and digits, in order: what a comparison of extracted right-to-left text can rely on,
    // since extraction places the neutral punctuation of a right-to-left line, and the zero-width vowel
    // marks with the blanks beside them, by its own guesses from glyph positions.
    static QString letters(const QString& text);
    // The pieces occur in the text in the order given.
    static bool inOrder(const QString& text, const QStringList& pieces);

    // A file holding `pdf`, removed with the process's temporary folder.
    static QString file(const QByteArray& pdf);
    // Keeps `pdf` as `name` in the folder TOLVAREN_PRINT_SAMPLES names, for people to look at;
    // false when it is named but the file cannot be written.
    static bool keepSample(const QByteArray& pdf, const QString& name);
};
