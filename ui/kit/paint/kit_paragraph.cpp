/*
 * Refills a text document from scratch with pieces that share one font and block format but carry
 * their own colour, weight, underline and link.
 */
#include "ui/kit/paint/kit_paragraph.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

void fillParagraph(QTextDocument& doc, const QList<ParagraphPiece>& pieces, const QFont& font, qreal lineHeight,
                   Qt::Alignment align, Qt::LayoutDirection direction)
{
    doc.clear();
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);

    QTextCursor cursor(&doc);
    QTextBlockFormat block;
    // Leading and trailing keep their meaning in right-to-left; only the centre is absolute.
    block.setAlignment(align);
    block.setLayoutDirection(direction);
    // ProportionalHeight takes a percentage, so a lineHeight of 1.4 is passed as 140.
    block.setLineHeight(lineHeight * 100.0, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    for (const ParagraphPiece& piece : pieces) {
        QTextCharFormat f;
        // The font has to come first: setFont overwrites the font properties of the format, so a
        // bold or underline set before it would be lost.
        f.setFont(font);
        f.setForeground(piece.color);
        if (piece.bold)
            f.setFontWeight(QFont::Bold);
        if (piece.underline) {
            f.setFontUnderline(true);
            f.setUnderlineColor(piece.color);
        }
        if (!piece.anchor.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(piece.anchor);
        }
        cursor.insertText(piece.text, f);
    }
}
