/*
 * Cuts, places and draws a single line, settling its side of the box before the text's own
 * direction reaches the painter.
 */
#include "ui/kit/paint/data_text.h"

#include "core/utils/bidi.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

void paintDataText(QPainter& p, const QRectF& box, const QString& text, Qt::LayoutDirection screen, Qt::Alignment align,
                   Qt::LayoutDirection own)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    const Qt::LayoutDirection dir = own == Qt::LayoutDirectionAuto ? textDirection(text, screen) : own;
    // The cut is made at the logical end, which the text's own direction then shows at its end.
    const QString shown = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, box.width());
    Qt::Alignment vertical = align & Qt::AlignVertical_Mask;
    if (!vertical)
        vertical = Qt::AlignVCenter;
    // In a right-to-left screen AlignLeading becomes AlignRight here. AlignAbsolute below then
    // keeps Qt from mirroring it a second time when the text itself runs right to left.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(screen, align & Qt::AlignHorizontal_Mask) & Qt::AlignHorizontal_Mask;
    QTextOption option(horizontal | vertical | Qt::AlignAbsolute);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(box, shown, option);
}
