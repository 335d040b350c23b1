/*
 * Turns one service row into a notification record and works out the day heading it is listed
 * under.
 */
#include "features/notifications/model/notification_item.h"

#include "core/format/fmt.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

NotificationItem NotificationItem::from(const Json& row)
{
    NotificationItem n;
    n.id = JsonRead::intv(row, "id");
    n.type = JsonRead::str(row, "type");
    n.level = JsonRead::str(row, "level");
    n.title = JsonRead::str(row, "title");
    n.body = JsonRead::str(row, "body");
    n.image = JsonRead::str(row, "image");
    // The key is checked first because indexing a const object by an absent key is not allowed;
    // without it the time stays unset and the heading is empty.
    if (row.is_object() && row.contains("created"))
        n.created = Fmt::parse(row["created"]);
    n.read = JsonRead::boolv(row, "read");
    n.data = JsonRead::mapv(row, "data");
    return n;
}

QString notificationDay(const std::optional<QDateTime>& created, const QDateTime& now)
{
    if (!created)
        return {};
    // Dates are compared, not hours: 23:50 to 00:10 is one day. A time after today gives a
    // negative count and shows its date.
    const qint64 days = created->toLocalTime().date().daysTo(now.toLocalTime().date());
    if (days == 0)
        return tx(QStringLiteral("notif.today"));
    if (days == 1)
        return tx(QStringLiteral("notif.yesterday"));
    return Fmt::date(*created);
}
