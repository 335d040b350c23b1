// One notification of the inbox, read once from the service's row: the service is loose about
// types (ids as text, truth values as 1 or "true"), so every field goes through JsonRead.
#pragma once

#include "core/utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct NotificationItem {
    qint64 id = 0;
    QString type;
    QString level;
    QString title;
    QString body;
    QString image;
    std::optional<QDateTime> created;
    bool read = false;
    // What opening it shows (`go` or `route`, `id`, `url`); an empty object when it opens nothing.
    Json data = Json::object();

    static NotificationItem from(const Json& row);

    // Only a web address is a picture the tile shows.
    bool hasPicture() const { return image.startsWith(QLatin1String("http")); }
    bool opensSomething() const { return data.is_object() && !data.empty(); }
};

// The day heading of a notification created at `created` as seen at `now`: "Today", "Yesterday"
// or its date, by calendar days of the local clock (a day of 23 or 25 hours is still one day);
// empty without a time.
QString notificationDay(const std::optional<QDateTime>& created, const QDateTime& now);
