// The card of one repair: a tinted device square in the status colour, the customer and the
// total, the device, the status chip with the overdue mark and the due date, and the amount
// still owed when there is one. `RepairTileDelegate` paints it in a list from what it prepared
// when the row arrived; `RepairTile` is the same card as a widget for short lists (the
// dashboard, a customer's file), with a tap and an optional long press.
#pragma once

#include "core/utils/json.h"
#include "features/repairs/model/repair_row.h"
#include "ui/kit/lists/paged_item_delegate.h"

#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class Activation;
class QPainter;

// What a tile paints, in the language of the moment.
struct RepairTileLook {
    RepairRow row;
    QString name;
    QString total;
    QString device;
    QString statusText;
    QString overdueText;
    QString due;
    // "Remaining: …", empty when nothing is owed.
    QString remaining;

    // `serviceLabel` false: the status's own name in place of the service's wording (worded
    // for another language).
    static RepairTileLook from(const Json& row, bool serviceLabel = true);
    // Where the third line's pieces go, from `left` to `right` at the start-to-end order of a
    // left-to-right card: the status chip (cut to the line), the overdue mark and the due date
    // with its icon, each null when it does not fit beside the ones before it.
    struct StatusLine {
        QRectF chip;
        QRectF overdue;
        QRectF dueIcon;
        QRectF due;
    };
    StatusLine statusLine(qreal left, qreal right, qreal top) const;
    // `pressed` and `hovered` as the card shows them; `rect` is the card.
    void paint(QPainter& painter, const QRect& rect, Qt::LayoutDirection direction, bool hovered, bool pressed) const;
};
Q_DECLARE_METATYPE(RepairTileLook)

class RepairTileDelegate : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 124;

    // `serviceLabels` tells whether the rows' status wording is in the language shown.
    explicit RepairTileDelegate(std::function<bool()> serviceLabels = {}, QObject* parent = nullptr);

    QVariant prepare(const Json& row) const override;
    void paintTile(QPainter& painter, const QStyleOptionViewItem& option, const QVariant& prepared,
                   int row) const override;
    int tileHeight() const override { return kHeight; }

private:
    std::function<bool()> serviceLabels_;
};

class RepairTile : public QWidget {
    Q_OBJECT
public:
    // No long press when `onLongPress` is empty.
    RepairTile(const Json& row, std::function<void()> onTap, std::function<void()> onLongPress = {},
               QWidget* parent = nullptr);

    const RepairTileLook& look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Json row_;
    RepairTileLook look_;
    Activation* activation_;
    bool hovered_ = false;
};
