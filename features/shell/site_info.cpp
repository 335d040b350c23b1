/*
 * Turns the answer into plain fields and derives the displayed address and the edit link from
 * them. A missing or mistyped flag reads as false, and a non-object answer yields the defaults, so
 * `shown()` is false for it.
 */
#include "features/shell/site_info.h"

#include "core/utils/json_read.h"

SiteInfo SiteInfo::from(const Json& answer)
{
    SiteInfo info;
    if (!answer.is_object())
        return info;
    const auto flag = [&](const char* key) {
        const auto it = answer.find(key);
        return it != answer.end() && it->is_boolean() && it->get<bool>();
    };
    info.available = flag("available");
    info.published = flag("published");
    info.url = JsonRead::str(answer, "url");
    // A count that is no number shows no badge.
    const auto n = answer.find("new_bookings");
    if (n != answer.end() && n->is_number())
        info.newBookings = JsonRead::intv(answer, "new_bookings");
    return info;
}

QString SiteInfo::shownAddress() const
{
    for (const char* scheme : {"https://", "http://"})
        if (url.startsWith(QLatin1String(scheme), Qt::CaseSensitive))
            return url.mid(int(qstrlen(scheme)));
    return url;
}

QString SiteInfo::editUrl(const QString& base) const
{
    QString out = base + QStringLiteral("/app/store/site");
    // With 3 new bookings the link gets the tab query; with 0 or a negative count it stays plain.
    if (newBookings >= 1)
        out += QStringLiteral("?tab=bookings");
    return out;
}
