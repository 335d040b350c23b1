// The row of one customer: the avatar, the name, the phone read left to right, the pills of the
// repair count and the last visit, and at the end what is still owed in the warning colour or a
// chevron. `CustomerTileDelegate` paints it from what it prepared when the row arrived.
#pragma once

#include "core/utils/json.h"
#include "ui/kit/lists/paged_item_delegate.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

class QPainter;

// What a row paints, in the language of the moment.
struct CustomerTileLook {
    QString initial;
    QString name;
    QString phone;
    QStringList pills;
    // The amount owed; empty when nothing is, and the chevron shows.
    QString remaining;

    static CustomerTileLook from(const Json& row);
    // `rect` is the card.
    void paint(QPainter& painter, const QRect& rect, Qt::LayoutDirection direction, qreal hover, bool pressed) const;
};
Q_DECLARE_METATYPE(CustomerTileLook)

class CustomerTileDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 74;

    using PagedItemDelegate::PagedItemDelegate;

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                   int row) const override;
    int tileHeight() const override { return kHeight; }
};
