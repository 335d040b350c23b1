// A row of the notification inbox, painted: the day heading when the day changes, then the card
// with the type's icon in the level's colour, the title with its time, the body, and at the end
// the unread dot or, for a read row that opens something, a chevron.
#pragma once

#include "features/notifications/model/notification_item.h"
#include "ui/kit/lists/paged_item_delegate.h"

#include <QMetaType>
#include <QString>

#include <functional>

// What a row paints, read once when the row arrives.
struct NotificationLook {
    NotificationItem item;
    QString day;
    QString when;

    static NotificationLook from(const Json& row);
};

Q_DECLARE_METATYPE(NotificationLook)

class NotificationTile : public PagedItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeadingBand = 30;
    // The unread dot fades to 45 % and back, this long each way.
    static constexpr int kPulseMs = 1100;
    static constexpr int kCardHeight = 88;

    QVariant prepare(const Json& row) const override;
    int tileHeight() const override { return kHeadingBand + kCardHeight; }
    void paintTile(QPainter& p, const QStyleOptionViewItem& option, const QVariant& prepared, int row) const override;

    // The unread dot's opacity now; fully shown unless set.
    void setDotOpacity(std::function<qreal()> opacity) { dotOpacity_ = std::move(opacity); }

    // The heading row `row` shows: its day when the row before is of another day; empty otherwise.
    static QString headingOf(const QStyleOptionViewItem& option, const QVariant& prepared, int row);

private:
    std::function<qreal()> dotOpacity_;
};
