// What page tests share: the application's look and texts set up once, a root navigator whose
// routes are plain widgets named after them (or the real pages a test hands in), clicks on kit
// buttons, and the pictures of a page for the gallery.
#pragma once

#include "core/state/text_tables.h"
#include "core/state/translation.h"
#include "core/storage/app_storage.h"
#include "ui/kit/i18n/language_follow.h"
#include "ui/nav/navigator.h"
#include "ui/nav/route_table.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_service.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

namespace page_test {

// Texts, fonts and theme as the application sets them up; `motion` off gives end states at once.
inline void setUpLook(bool motion)
{
    AppFonts::ensureLoaded();
    Motion::setReduceMotionProvider([motion] { return !motion; });
    Motion::init();
    Translation::instance().setTables(TextTables::bundled());
    Translation::instance().setLanguage(QStringLiteral("en"));
    relayLanguageChanges();
    ThemeService::I().setMode(QStringLiteral("light"));
    AppTheme::apply(*qApp);
}

inline QWidget* placeholder(const QString& name)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

// The root navigator, shown offscreen at the size of the main window. The routes of `pages` build
// their real pages, without transitions; every other route is a placeholder.
inline std::unique_ptr<Navigator> makeRoot(const QString& first, QList<RouteDef> pages = {})
{
    const std::chrono::milliseconds none(0);
    for (RouteDef& page : pages) {
        page.transition = RouteTransition::None;
        page.forward = page.reverse = none;
    }
    const RouteTable table(pages, RouteDef{QStringLiteral("/404"), {}, RouteTransition::None, none, none});
    auto nav = std::make_unique<Navigator>([table](const RouteSettings& s) {
        if (table.contains(s.name))
            return table.make(s);
        return PageRoute{placeholder(s.name), RouteTransition::None, std::chrono::milliseconds(0),
                         std::chrono::milliseconds(0)};
    });
    nav->makeRoot();
    nav->resize(1100, 720);
    nav->start(first);
    nav->show();
    return nav;
}

// The room between `owner`'s left and right edges and its shown children: where its own
// spacing puts its content.
inline QPair<int, int> sideRoom(const QWidget* owner)
{
    int left = owner->width();
    int right = owner->width();
    for (const QWidget* child : owner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(owner) || child->isWindow())
            continue;
        left = qMin(left, child->geometry().left());
        right = qMin(right, owner->width() - 1 - child->geometry().right());
    }
    return {left, right};
}

// A full press and release in the middle of `w`, as the user gives it.
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Renders what `nav` shows in light (English) and right to left (Arabic) into
// <gallery>/<name>_light.png and <name>_rtl.png; `build` runs after each language is set.
inline void renderGallery(const QString& name, const std::function<std::unique_ptr<Navigator>()>& build, int settleMs)
{
    // Never into the source tree: beside the test program unless the build names a folder.
    const QString dir =
        qEnvironmentVariable("TOLVAREN_PAGE_GALLERY_DIR",
                             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gallery/pages")));
    QVERIFY(QDir().mkpath(dir));
    for (const char* variant : {"light", "rtl"}) {
        const bool rtl = QByteArray(variant) == "rtl";
        Translation::instance().setLanguage(QLatin1String(rtl ? "ar" : "en"));
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        std::unique_ptr<Navigator> nav = build();
        QVERIFY(nav);
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
        QTest::qWait(settleMs);
        const QImage image = nav->grab().toImage();
        const QString file =
            QDir(dir).filePath(name + QLatin1Char('_') + QLatin1String(variant) + QStringLiteral(".png"));
        QVERIFY2(image.save(file), qPrintable(file));
    }
    Translation::instance().setLanguage(QStringLiteral("en"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace page_test
