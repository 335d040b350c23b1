// What the shell shows of the signed-in profile: the user's name, photo and role, the store's
// name and whether the shop has branches to switch between. Made once per profile change.
#pragma once

#include "core/utils/json.h"

#include <QString>

struct ProfileCard {
    QString name;
    QString photoUrl;
    QString role;
    QString storeName;
    bool hasBranches = false;

    // `profile` is the session's profile; missing parts give empty texts.
    static ProfileCard from(const Json& profile);
};
