// What the site card reads of the "site_info" answer: strict about the flags, forgiving about
// the address and the bookings count.
#pragma once

#include "core/utils/json.h"

#include <QString>

struct SiteInfo {
    bool available = false;
    QString url;
    bool published = false;
    qint64 newBookings = 0;

    static SiteInfo from(const Json& answer);

    // Only a boolean true counts as available, and there must be an address to show.
    bool shown() const { return available && !url.isEmpty(); }
    // The address without a leading lower-case "http://" or "https://".
    QString shownAddress() const;
    // Where "Edit site" leads on the web site at `base`.
    QString editUrl(const QString& base) const;
};
