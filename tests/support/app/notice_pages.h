// What the notice page tests share: the real notice and diagnostic pages on a root navigator, a
// fresh store, the test back office with the application's client pointed at it, a recording URL
// launcher, the support contact set to open WhatsApp on the web without asking, and the root
// navigator on "/app". setUp() in init(), tearDown() in cleanup().
#pragma once

#include "core/storage/app_storage.h"
#include "features/diagnostics/diagnostics_routes.h"
#include "features/maintenance/maintenance_routes.h"
#include "features/update/update_routes.h"
#include "tests/support/client_fixture.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/ui/page_test.h"

#include <memory>

namespace page_test {

// The update, maintenance and connection check pages, as the application builds them.
inline QList<RouteDef> noticePages()
{
    return UpdateRoutes::routes() + MaintenanceRoutes::routes() + DiagnosticsRoutes::routes();
}

} // namespace page_test

struct NoticePageFixture {
    ClientFixture client;
    BackofficeFixture& bo = client.bo();
    std::unique_ptr<LauncherRegistry> launcher;
    std::unique_ptr<Navigator> root;

    void setUp()
    {
        client.setUp();
        launcher = std::make_unique<LauncherRegistry>();
        AppStorage::setWaMode(QStringLiteral("web"));
        root = page_test::makeRoot(QStringLiteral("/app"), page_test::noticePages());
    }

    void tearDown()
    {
        root.reset();
        launcher.reset();
        client.tearDown();
    }
};
