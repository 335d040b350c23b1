// The signed-in application as the shell tests need it: a root navigator whose "/app" is the real
// shell page (every other root route a plain widget named after it), shown offscreen.
#pragma once

#include "app/routes/section_routes.h"
#include "features/shell/shell_page.h"
#include "tests/support/ui/page_test.h"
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
    QTest::qWait(30);
    return root;
}

} // namespace shell_test
