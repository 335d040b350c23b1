/*
 * Sets up a session service on top of the client fixture and takes both down again. The service's
 * hooks count into this object, and signIn() stores a token first, because loading the profile
 * depends on it.
 */
#include "tests/support/signed_in_fixture.h"

#include "core/data/scoped.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "core/state/notices.h"
#include "core/storage/app_storage.h"
#include "tests/support/task_runner.h"

void SignedInFixture::setUp()
{
    client_.setUp();
    session_ = Locator::put(std::make_unique<SessionService>(), {}, true);
    restarts_ = 0;
    signOuts_ = 0;
    session_->setRestartHook([this] { ++restarts_; });
    session_->setSignedOutHook([this] { ++signOuts_; });
}

void SignedInFixture::tearDown()
{
    Notices::clear();
    Scoped::clear();
    Locator::reset();
    // The service was handed to the Locator, so this borrowed pointer must not outlive the reset.
    session_ = nullptr;
    client_.tearDown();
}

bool SignedInFixture::signIn(const QString& role, std::optional<Json> permissions)
{
    AppStorage::setToken(client_.bo().tokenFor(role));
    if (!runTask(session_->refreshMe()).value.has_value())
        return false;
    // Done after the profile is loaded, on a copy that is set back whole, so its other fields stay
    // as they came.
    if (permissions) {
        Json profile = session_->profile.get();
        profile["permissions"] = *permissions;
        session_->profile.set(profile);
    }
    return true;
}
