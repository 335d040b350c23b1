/*
 * Copies settings rows into plain value records, so the controller and page work with typed fields
 * and never go back to the JSON for a flag or a label.
 */
#include "features/notifications/model/notification_settings.h"

#include "core/utils/json_read.h"

NotificationType NotificationType::from(const Json& item)
{
    NotificationType t;
    t.type = JsonRead::str(item, "type");
    t.label = JsonRead::str(item, "label");
    t.desc = JsonRead::str(item, "desc");
    t.group = JsonRead::str(item, "group");
    t.store = JsonRead::boolv(item, "store");
    t.locked = JsonRead::boolv(item, "locked");
    t.hasRoles = JsonRead::boolv(item, "has_roles");
    t.hasTech = JsonRead::boolv(item, "has_tech");
    return t;
}

NamedKey NamedKey::from(const Json& item)
{
    // Filled by position: the key must come before the label, as the struct declares them.
    return NamedKey{JsonRead::str(item, "key"), JsonRead::str(item, "label")};
}
