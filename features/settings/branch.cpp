/*
 * Reads a branch from the session's JSON and runs the switch through SessionService, turning each
 * outcome into a notice, so callers may start it without handling exceptions.
 */
#include "features/settings/branch.h"

#include "core/api/api_exception.h"
#include "core/session/session_service.h"
#include "core/state/notices.h"
#include "core/state/translation.h"
#include "core/utils/json_read.h"

Branch Branch::from(const Json& branch)
{
    return Branch{int(JsonRead::intv(branch, "s_code")), JsonRead::str(branch, "name"),
                  JsonRead::str(branch, "logo_url"), JsonRead::boolv(branch, "current")};
}

QCoro::Task<> switchBranch(Branch branch)
{
    SessionService* session = SessionService::I();
    // Without a session there is nothing to switch, and no notice appears.
    if (!session)
        co_return;
    try {
        auto switching = session->switchBranch(branch.code);
        co_await switching;
    } catch (const ApiException& error) {
        // An API error has a code with its own text; other failures share the generic one.
        Notices::error(ApiException::errorText(error.code()));
        co_return;
    } catch (...) {
        Notices::error(tx(QStringLiteral("err.generic")));
        co_return;
    }
    Notices::success(tx(QStringLiteral("branches.switched"), {{QStringLiteral("name"), branch.name}}));
}
