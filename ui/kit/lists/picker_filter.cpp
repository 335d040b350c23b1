/*
 * Filters picker rows by a plain substring search and builds the painters for what stands before a
 * row's text. Filtering yields indices rather than copies, so a result is valid only for the list
 * it was made from.
 */
#include "ui/kit/lists/picker_filter.h"

#include "ui/theme/app_text_styles.h"

#include <QPainter>

bool pickerMatches(const PickerRow& row, const QString& query)
{
    if (query.isEmpty())
        return true;
    // Plain lower-casing, the same in every locale; nothing else is folded.
    const QString haystack = (row.label + QLatin1Char(' ') + row.subtitle + QLatin1Char(' ') + row.code).toLower();
    return haystack.contains(query.toLower());
}

QList<int> filterPickerRows(const QList<PickerRow>& rows, const QString& query)
{
    QList<int> out;
    out.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        if (pickerMatches(rows.at(i), query))
            out.append(i);
    return out;
}

PickerLeading PickerLeading::glyph(TvIcon icon, TvColor color, int size)
{
    // The painter runs after this call has returned, so it captures its values by copy. At size 36
    // the icon is drawn at 18.
    return PickerLeading{QSize(size, size),
                         [icon, color, size](QPainter& p, const QRectF& box, Qt::LayoutDirection dir) {
                             p.setPen(Qt::NoPen);
                             p.setBrush(color.withOpacity(0.12));
                             p.drawEllipse(box);
                             icon.paint(p, box, qRound(size * 0.5), color.color(), dir);
                         }};
}

PickerLeading PickerLeading::text(const QString& text, int size)
{
    return PickerLeading{QSize(size, size), [text, size](QPainter& p, const QRectF& box, Qt::LayoutDirection) {
                             p.setPen(Qt::NoPen);
                             p.setBrush(AppColors::tint.color());
                             p.drawEllipse(box);
                             // The text fills the same share of the disc at every size.
                             p.setFont(AppTextStyles::fitted(size * 0.45, QFont::Bold));
                             // Text is drawn with the pen, which was switched off for the disc's
                             // outline; without this line nothing would appear.
                             p.setPen(AppColors::ink.color());
                             p.drawText(box, Qt::AlignCenter, text);
                         }};
}
