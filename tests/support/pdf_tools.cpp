/*
 * Hands PDF bytes to command-line programs and parses what they print. The methods that inspect a
 * PDF write it to a new file through file(), start a program through run() and pick their answer
 * out of its output; symbols() chains two programs, one drawing the page and one reading the
 * barcodes in the picture. The files share one temporary folder, where running counters keep their
 * names apart. normalised(), letters() and inOrder() work on strings alone and make extracted text
 * comparable.
 */
#include "tests/support/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QString PdfTools::file(const QByteArray& pdf)
{
    static int n = 0;
    const QString path = scratch().filePath(QStringLiteral("doc-%1.pdf").arg(++n));
    QFile f(path);
    // A short write counts as a failure too: a truncated PDF would show up later as a puzzling
    // answer from a tool.
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

bool PdfTools::keepSample(const QByteArray& pdf, const QString& name)
{
    const QString dir = qEnvironmentVariable("TOLVAREN_PRINT_SAMPLES");
    // With no folder named there is nothing to keep, which is a success.
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size();
}

QByteArray PdfTools::run(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(5000))
        qFatal("%s did not start", qPrintable(program));
    // A program that reads its standard input sees the end of it instead of waiting for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        qFatal("%s did not finish", qPrintable(program));
    // A nonzero exit code does not stop the test; a caller learns of it only by passing
    // `exitCode`.
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

QString PdfTools::text(const QByteArray& pdf)
{
    return QString::fromUtf8(run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file(pdf), QStringLiteral("-")}));
}

QList<PdfWord> PdfTools::words(const QByteArray& pdf)
{
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), file(pdf), QStringLiteral("-")}));
    // The groups are the left, top, right and bottom edges and then the text. Edges 72, 90.5,
    // 101.2 and 104 give a box 29.2 wide and 13.5 high.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        out.append({normalised(t), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return out;
}

QList<QSizeF> PdfTools::pageSizes(const QByteArray& pdf)
{
    // Given a page range, pdfinfo prints one numbered size line per page, which the pattern below
    // relies on. Pages after the 1000th are not reported.
    const QString info =
        QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("1000"), file(pdf)}));
    static const QRegularExpression size(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
    QList<QSizeF> out;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        out.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return out;
}

QStringList PdfTools::fonts(const QByteArray& pdf)
{
    QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdffonts"), {file(pdf)})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column titles and a row of dashes. A shorter output gives an
    // empty list.
    return lines.mid(2);
}

int PdfTools::imageCount(const QByteArray& pdf)
{
    const QStringList lines = QString::fromUtf8(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file(pdf)}))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The same two header lines are taken off: five lines mean three images, and no output at all
    // means 0 instead of -2.
    return int(std::max<qsizetype>(0, lines.size() - 2));
}

bool PdfTools::renderPng(const QByteArray& pdf, const QString& path, int dpi)
{
    QString stem = path;
    // pdftoppm adds ".png" by itself, so "page-3.png" is passed as "page-3"; `path` must therefore
    // end in ".png". With -singlefile no page number is added to the name.
    stem.chop(4);
    int rc = -1;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), file(pdf), stem},
        &rc);
    return rc == 0 && QFile::exists(path);
}

QStringList PdfTools::symbols(const QByteArray& pdf, int dpi)
{
    static int n = 0;
    const QString png = scratch().filePath(QStringLiteral("page-%1.png").arg(++n));
    // A failed rendering gives the same empty list as a page without barcodes.
    if (!renderPng(pdf, png, dpi))
        return {};
    const QString out = QString::fromUtf8(run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}));
    QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted, so that a comparison does not depend on the order in which the barcodes were found.
    lines.sort();
    return lines;
}

QString PdfTools::normalised(const QString& text)
{
    QString t = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(QStringLiteral("[\u200E\u200F\u202A-\u202E\u2066-\u2069]"));
    // The marks go before the blanks are merged: a mark standing between two blanks would
    // otherwise keep them apart and leave two.
    t.remove(marks);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    t.replace(blanks, QStringLiteral(" "));
    return t.trimmed();
}

QString PdfTools::letters(const QString& text)
{
    QString out;
    for (const QChar c : normalised(text)) {
        // Combining vowel marks are neither letters nor numbers, so they drop out with blanks and
        // punctuation: "No. 12-B" becomes "No12B".
        if (c.isLetterOrNumber())
            out.append(c);
    }
    return out;
}

bool PdfTools::inOrder(const QString& text, const QStringList& pieces)
{
    qsizetype from = 0;
    for (const QString& piece : pieces) {
        const qsizetype at = text.indexOf(piece, from);
        if (at < 0)
            return false;
        // The next search starts behind this piece, so pieces cannot overlap and a repeated piece
        // must occur twice. In "aba", "ab" followed by "ba" fails, since only the last "a" is left
        // to search. An empty list of pieces holds.
        from = at + piece.size();
    }
    return true;
}
