// A wrapped paragraph as a text document, built from plain pieces (never from markup, so
// translated texts cannot inject any), with the kit's line heights.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextDocument>

#include <memory>

struct ParagraphPiece {
    QString text{};
    QColor color{};
    bool bold = false;
    bool underline = false;
    // An anchor name makes the piece a link (see QAbstractTextDocumentLayout::anchorAt).
    QString anchor{};
};

// Fills `doc` with one paragraph: `lineHeight` as a multiple of the font size, aligned to
// `align` (leading, centre or trailing) in `direction`.
void fillParagraph(QTextDocument& doc, const QList<ParagraphPiece>& pieces, const QFont& font, qreal lineHeight,
                   Qt::Alignment align, Qt::LayoutDirection direction);
