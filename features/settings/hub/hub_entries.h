// The tiles of the settings hub: which settings pages the signed-in user may open, in three
// groups (the shop, the team, the user's own account), made afresh from the profile each time
// the hub is built, so that a changed profile shows on the next build.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

class SessionService;

struct HubEntry {
    QString route;
    QString titleKey;
    QString subtitleKey;

    bool operator==(const HubEntry&) const = default;
};

struct HubGroup {
    QString headingKey;
    // Never empty: a group the user may use nothing of is left out.
    QList<HubEntry> entries;
};

// What decides the tiles.
struct HubAccess {
    // The profile's permission map; only the JSON value true grants a key.
    Json permissions = Json::object();
    QString role;
    // The owner is acting as a staff account.
    bool acting = false;

    static HubAccess of(const SessionService& session);
    bool can(const char* key) const;
};

QList<HubGroup> hubGroups(const HubAccess& access);

// The legal pages' keys, in the order of the legal card.
QList<QString> legalPageKeys();
