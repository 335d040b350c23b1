/*
 * Flattens the nested profile into the few values the shell shows; an empty branch list counts the
 * same as having no branches.
 */
#include "features/shell/profile_card.h"

#include "core/utils/json_read.h"

ProfileCard ProfileCard::from(const Json& profile)
{
    const Json user = JsonRead::mapv(profile, "user");
    const Json store = JsonRead::mapv(profile, "store");
    return ProfileCard{JsonRead::str(user, "name"), JsonRead::str(user, "photo_url"), JsonRead::str(user, "role"),
                       JsonRead::str(store, "name"), !JsonRead::listv(profile, "branches").isEmpty()};
}
