// What the settings pages' tests share: a language switch as the application makes it.
#pragma once

#include "core/state/translation.h"
#include "ui/kit/layout/page_scaffold.h"
#include "ui/kit/paint/text_line.h"

#include <QApplication>
#include <QTest>

namespace settings_page_test {

// Switches the language and the direction, waited for until the page shows both.
inline bool switchLanguage(const QString& language, const PageScaffold* page)
{
    Translation::instance().setLanguage(language);
    QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    return QTest::qWaitFor([&] { return page->titleLine()->text() == page->titleLine()->source().text(); }, 3000)
           && QTest::qWaitFor([&] { return page->layoutDirection() == QApplication::layoutDirection(); }, 3000);
}

} // namespace settings_page_test
