// One part of the stock list: a ring showing the stock against three times its alert level in the
// part's status colour with the quantity inside, its name, condition, category and price, the
// low-stock line, and for those who may edit the stock the take-out and put-in buttons and the
// menu button. `PartTileDelegate` paints it from what it prepared once when the row arrived; the
// products page shows the same row.
#pragma once

#include "core/utils/json.h"
#include "features/parts/model/part_record.h"
#include "ui/kit/lists/paged_item_delegate.h"

#include <QColor>
#include <QMetaType>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

struct PartTileLook {
    // The targets inside a row, as `PagedListView::rowActivated` reports them.
    enum Part {
        row = 0,
        minus = 1,
        plus = 2,
        menu = 3
    };
    enum class Status {
        out,
        low,
        ok
    };

    PartRecord part;
    Status status = Status::ok;
    // Filled part of the ring, 0..1.
    qreal ring = 1;
    QString quantity;
    // Condition, category and price, joined with " · ".
    QString subtitle;
    // "Low — alert at n" or "Out of stock"; empty when the stock is not low.
    QString lowLine;
    QString publicTip;
    // Whether the row carries the stock buttons and the menu.
    bool editable = false;
    bool canTakeOut() const { return editable && part.quantity >= 1; }

    // `editable` as the signed-in role allows; the price in `currency`.
    static PartTileLook from(const Json& row, bool editable, const QString& currency);
    static qreal ringOf(qint64 quantity, qint64 threshold);
    QColor statusColor() const;

    // The button `which` (minus, plus, menu) inside the card `rect`; empty when the row has none.
    QRectF partRect(Part which, const QRectF& rect, Qt::LayoutDirection direction) const;
    Part partAt(const QRectF& rect, Qt::LayoutDirection direction, const QPointF& point) const;
    // `ringShare` of the ring's fill is drawn (the fill grows in when the list first shows).
    void paint(QPainter& painter, const QRect& rect, Qt::LayoutDirection direction, qreal hover, bool pressed,
               qreal ringShare = 1.0) const;
};
Q_DECLARE_METATYPE(PartTileLook)

class PartTileDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 92;
    static constexpr int kRingFillMs = 900;

    // Both are read as each row is prepared: the role and the currency of the moment.
    PartTileDelegate(std::function<bool()> editable, std::function<QString()> currency, QObject* parent = nullptr);

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                   int row) const override;
    int tileHeight() const override { return kHeight; }
    int partAt(const QStyleOptionViewItem& option, const QVariant& prepared, const QPoint& point) const override;

    // How much of each ring's fill is drawn, 0..1; the list repaints itself after a change.
    qreal ringFill() const { return ringFill_; }
    void setRingFill(qreal share) { ringFill_ = share; }

private:
    qreal ringFill_ = 1.0;
    std::function<bool()> editable_;
    std::function<QString()> currency_;
};
