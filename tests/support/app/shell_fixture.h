// What the tests of signed-in screens in the shell share: a root navigator whose "/app" is the
// real shell page (every other root route a plain widget named after it), shown offscreen, and a
// fixture that adds a signed-in session against the test back office and opens a section in the
// shell. ShellFixture: setUp() in init(), tearDown() in cleanup().
#pragma once

#include "app/routes/section_routes.h"
#include "core/data/scoped.h"
#include "features/shell/shell_controller.h"
#include "features/shell/shell_page.h"
#include "tests/support/signed_in_fixture.h"
#include "tests/support/ui/page_test.h"
#include "ui/nav/app_nav.h"
#include "ui/nav/navigator.h"

#include <QTest>

#include <memory>

namespace shell_test {

inline std::unique_ptr<Navigator> openShell(int width, int height = 760)
{
    auto root = std::make_unique<Navigator>([](const RouteSettings& s) {
        QWidget* page = s.name == QLatin1String("/app") ? static_cast<QWidget*>(new ShellPage(SectionRoutes::factory()))
                                                        : page_test::placeholder(s.name);
        return PageRoute{page, RouteTransition::None, std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    });
    root->makeRoot();
    root->resize(width, height);
    root->start(QStringLiteral("/app"));
    root->show();
    if (!QTest::qWaitForWindowExposed(root.get()))
        return nullptr;
    // The shell controller's ready hook runs on the turn after the shell was built.
    QTest::qWait(30);
    return root;
}

} // namespace shell_test

class ShellFixture {
public:
    void setUp() { signedIn_.setUp(); }
    // Every request answered first, a change tick's reload too, so that none reaches the next test.
    void tearDown()
    {
        const bool settled = signedIn_.bo().settleWithTick();
        root.reset();
        signedIn_.tearDown();
        QVERIFY2(settled, "a request of the test was still unanswered at its end");
    }

    SignedInFixture& signedIn() { return signedIn_; }

    // The shell at `width` × `height` in `root`, once every request it asked has been answered.
    ShellPage* openShell(int width, int height = 760)
    {
        root = shell_test::openShell(width, height);
        if (!root || !signedIn_.bo().settle())
            return nullptr;
        return qobject_cast<ShellPage*>(root->currentPage());
    }

    // The shell with the section `route` open in it, once its page is a `Page` and every request
    // it asked has been answered; null otherwise.
    template <class Page>
    Page* openSection(const QString& route, int width, int height = 760)
    {
        if (!openShell(width, height))
            return nullptr;
        Scoped::find<ShellController>()->go(route);
        Page* page = nullptr;
        // The page change runs in the event loop; on a busy machine it takes more than a moment.
        const bool shown = QTest::qWaitFor(
            [&] {
                page = qobject_cast<Page*>(AppNav::shell()->currentPage());
                return page != nullptr;
            },
            5000);
        return shown && signedIn_.bo().settle() ? page : nullptr;
    }

    std::unique_ptr<Navigator> root;

private:
    SignedInFixture signedIn_;
};
