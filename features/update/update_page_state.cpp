/*
 * Reads the route argument into plain texts and derives from them the version line and the
 * button's action.
 */
#include "features/update/update_page_state.h"

#include "core/platform/launch.h"
#include "core/session/support_contact.h"
#include "core/utils/json_read.h"
#include "core/version.h"

UpdatePageState UpdatePageState::fromArgument(const Json& argument)
{
    // The values follow the order of the struct's fields; as all four are strings, a swapped pair
    // would still compile.
    return {JsonRead::str(argument, "min"), JsonRead::str(argument, "url"), JsonRead::str(argument, "android"),
            JsonRead::str(argument, "ios")};
}

QString UpdatePageState::versionLine() const
{
    return QStringLiteral("v") + QStringLiteral(TOLVAREN_VERSION_TEXT) + QStringLiteral(" → v") + min;
}

QCoro::Task<> UpdatePageState::act() const
{
    // Copied: the page may go away while the link opens.
    const QString link = url;
    if (!link.isEmpty())
        co_await Launch::url(link);
    else
        co_await contactSupport();
}
