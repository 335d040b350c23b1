// A card (or a form field) alone on a page of the root navigator, as a screen would hold it: 24 px
// from the edges, at the top, at a width of the test's choosing. `make` builds the widget when the
// page is built, so each call gives a fresh one.
#pragma once

#include "tests/support/ui/page_test.h"

#include <QVBoxLayout>

#include <functional>

namespace page_test {

inline std::unique_ptr<Navigator> hostCard(const std::function<QWidget*()>& make, QSize size)
{
    auto root = makeRoot(QStringLiteral("/card"), {RouteDef{QStringLiteral("/card"), [make](const Json&) -> QWidget* {
                                                                auto* page = new QWidget;
                                                                auto* col = new QVBoxLayout(page);
                                                                col->setContentsMargins(24, 24, 24, 24);
                                                                col->addWidget(make());
                                                                col->addStretch(1);
                                                                return page;
                                                            }}});
    root->resize(size);
    if (!QTest::qWaitForWindowExposed(root.get()))
        return nullptr;
    return root;
}

} // namespace page_test
