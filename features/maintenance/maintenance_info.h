// What the maintenance page shows of the service's maintenance object: its message and the time
// the service expects to be back.
#pragma once

#include "core/utils/json.h"

#include <QString>

#include <optional>

struct MaintenanceInfo {
    // Trimmed; empty when the service gave none.
    QString message;
    // The local "HH:MM" of the object's "until", or none when that is not a date-time.
    std::optional<QString> until;

    // Anything but an object gives an empty record.
    static MaintenanceInfo from(const Json& object);

    // The service's message, or the standard text when it gave none.
    QString shownMessage() const;
};
