/*
 * Reduces the service's maintenance object to two display values; a time that cannot be parsed
 * becomes none, and the standard text is looked up on each call rather than stored.
 */
#include "features/maintenance/maintenance_info.h"

#include "core/state/translation.h"
#include "core/utils/json_read.h"

#include <QDateTime>

namespace {

std::optional<QString> localTime(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Second try for "yyyy-MM-dd HH:mm": the date fills indexes 0 to 9, so its space sits at 10.
    if (!when.isValid() && text.size() > 10 && text[10] == u' ') {
        text[10] = u'T';
        when = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    if (!when.isValid())
        return std::nullopt;
    return when.toLocalTime().toString(QStringLiteral("HH:mm"));
}

} // namespace

MaintenanceInfo MaintenanceInfo::from(const Json& object)
{
    return MaintenanceInfo{JsonRead::str(object, "message").trimmed(), localTime(JsonRead::str(object, "until"))};
}

QString MaintenanceInfo::shownMessage() const
{
    return message.isEmpty() ? tx(QStringLiteral("mnt.text")) : message;
}
