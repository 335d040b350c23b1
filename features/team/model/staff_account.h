// One account of the staff list, read once from a row of the users_list answer. The id is kept as
// the service sent it, since it goes back unchanged in every write about the account.
#pragma once

#include "core/utils/json.h"

#include <QString>

struct StaffAccount {
    Json id;
    QString name;
    QString email;
    QString phone;
    QString role;
    QString status;
    QString photoUrl;
    bool isMe = false;
    bool canEnter = false;

    static StaffAccount from(const Json& row);
    // Only "active" is active; every other status is shown and treated as blocked.
    bool isActive() const { return status == QLatin1String("active"); }
    // The id as the session's account switch takes it.
    int number() const;
    bool operator==(const StaffAccount&) const = default;
};
