// What the sign-in screen tests share: a root navigator over the real sign-in routes (every
// other route a plain widget named after it), a session service and the look of the app.
#pragma once

#include "core/api/api_client.h"
#include "core/session/session_service.h"
#include "core/state/locator.h"
#include "features/auth/auth_routes.h"
#include "tests/support/backoffice_fixture.h"
#include "tests/support/temp_store.h"
#include "tests/support/ui/page_test.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"

#include <QTest>

#include <memory>

namespace auth_test {

inline RouteTable routes()
{
    const auto none = RouteTransition::None;
    const std::chrono::milliseconds zero(0);
    QList<RouteDef> defs = AuthRoutes::routes();
    for (RouteDef& def : defs) {
        def.transition = none;
        def.forward = zero;
        def.reverse = zero;
    }
    return RouteTable(defs, RouteDef{QStringLiteral("/404"), {}, none, zero, zero});
}

inline std::unique_ptr<Navigator> makeRoot(const QString& first, QSize size = QSize(800, 760))
{
    const RouteTable table = routes();
    auto nav = std::make_unique<Navigator>([table](const RouteSettings& s) {
        if (table.contains(s.name))
            return table.make(s);
        return PageRoute{page_test::placeholder(s.name), RouteTransition::None, std::chrono::milliseconds(0),
                         std::chrono::milliseconds(0)};
    });
    nav->makeRoot();
    nav->resize(size);
    nav->start(first);
    nav->show();
    return nav;
}

template <class P>
P* pageOf(Navigator* nav)
{
    return qobject_cast<P*>(nav->currentPage());
}

// Waits until `done` holds, at most `ms`.
template <class F>
bool waitUntil(F done, int ms = 5000)
{
    return QTest::qWaitFor(done, ms);
}

inline void ensureSession()
{
    if (!SessionService::I())
        Locator::put(std::make_unique<SessionService>());
}

// A fresh store, the test back office with the application's client pointed at it, and a
// session service; setUp() in init(), tearDown() in cleanup().
struct Fixture {
    BackofficeFixture bo;
    std::unique_ptr<TempStore> store;

    void setUp()
    {
        store = std::make_unique<TempStore>();
        bo.reset();
        ApiClient::I().setApiBase(bo.baseUrl().toString());
        ensureSession();
    }

    void tearDown()
    {
        Locator::reset();
        store.reset();
    }
};

} // namespace auth_test
