// One stock movement: a badge with the signed change (green when stock came in, red otherwise), the
// reason, the note, and when, who and for which repair. A movement booked on a repair opens it.
#pragma once

#include "core/utils/json.h"
#include "ui/kit/lists/paged_item_delegate.h"

#include <QColor>
#include <QMetaType>
#include <QString>

class QPainter;

struct PartLogRowLook {
    qint64 change = 0;
    QString badge;
    QString reason;
    QString note;
    // When, by whom, and "#id" of the repair when there is one.
    QString meta;
    // The repair the movement belongs to; 0 for none.
    qint64 repairId = 0;

    static PartLogRowLook from(const Json& row);
    QColor color() const;
    bool opensRepair() const { return repairId >= 1; }
    void paint(QPainter& painter, const QRect& rect, Qt::LayoutDirection direction, qreal hover, bool pressed) const;
};
Q_DECLARE_METATYPE(PartLogRowLook)

class PartLogRowDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 84;

    using PagedItemDelegate::PagedItemDelegate;

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                   int row) const override;
    int tileHeight() const override { return kHeight; }
};
