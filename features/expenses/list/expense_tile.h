// The row of one expense: an icon tile in the category's colour, the title, one muted line of the
// category, the employee, the date and the notes, and the amount at the end in the danger colour.
// `ExpenseTileDelegate` paints it in the month view from what it prepared when the row arrived.
#pragma once

#include "core/utils/json.h"
#include "features/expenses/model/expense_row.h"
#include "ui/kit/lists/paged_item_delegate.h"

#include <QMetaType>
#include <QString>

class QPainter;

// What a row paints, in the language of the moment.
struct ExpenseTileLook {
    ExpenseRow row;
    // The category's label, the employee, the date and the notes, joined with " · ".
    QString line;
    QString amount;

    static ExpenseTileLook from(const Json& row);
    // `rect` is the card.
    void paint(QPainter& painter, const QRect& rect, Qt::LayoutDirection direction, qreal hover, bool pressed) const;
};
Q_DECLARE_METATYPE(ExpenseTileLook)

class ExpenseTileDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 68;

    using PagedItemDelegate::PagedItemDelegate;

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                   int row) const override;
    int tileHeight() const override { return kHeight; }
};
