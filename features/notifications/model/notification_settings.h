// The records of the notification settings answer, read once when it arrives: the types with
// their flags, and the roles and groups the shop-wide rules name. The service is loose about
// truth values (1, "1", "true"), so every field goes through JsonRead.
#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

struct NotificationType {
    QString type;
    QString label;
    QString desc;
    QString group;
    // The type has a shop-wide rule.
    bool store = false;
    // It can be neither muted nor switched off.
    bool locked = false;
    bool hasRoles = false;
    bool hasTech = false;

    static NotificationType from(const Json& item);
    bool operator==(const NotificationType&) const = default;
};

// A role or a group: its key and the name shown.
struct NamedKey {
    QString key;
    QString label;

    static NamedKey from(const Json& item);
    bool operator==(const NamedKey&) const = default;
};
