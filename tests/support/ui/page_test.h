// What page tests share: the application's look and texts set up once, a root navigator whose
// routes are plain widgets named after them (or the real pages a test hands in), a shell section's
// page shown on such a root, clicks on kit buttons, and the pictures of a page for the gallery.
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
#include <QScopeGuard>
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

// The root navigator, shown offscreen at `size` (by default that of the main window), on `first`
// with `argument`. The routes of `pages` build their real pages, without transitions; every other
// route is a placeholder.
inline std::unique_ptr<Navigator> makeRoot(const QString& first, QList<RouteDef> pages = {},
                                           const Json& argument = nullptr, QSize size = QSize(1100, 720))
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
    nav->resize(size);
    nav->start(first, argument);
    nav->show();
    return nav;
}

// The page of a shell section as its feature declares it, on a root navigator of its own (see
// `makeRoot`), without the shell's frame: `argument` goes through the route's reader, as the
// shell's navigator hands it on, and the page is built from what was read. Every route of
// `sections` is on the root; it opens on `name`.
inline std::unique_ptr<Navigator> showSection(const QList<SectionRoute>& sections, const QString& name,
                                              const Json& argument = nullptr, QSize size = QSize(1100, 720))
{
    QList<RouteDef> pages;
    for (const SectionRoute& section : sections) {
        pages << RouteDef{section.name, [section](const Json& a) -> QWidget* {
                              return section.page(section.argument ? section.argument(a) : Json(nullptr));
                          }};
    }
    return makeRoot(name, pages, argument, size);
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

// Renders what `build` shows in light and dark (English) and in right to left (Arabic, light) into
// <gallery>/<name>_light.png, <name>_dark.png and <name>_rtl.png; `build` runs anew after the
// language, the direction and the theme of each picture are set. The theme in force before comes
// back at the end.
inline void renderGallery(const QString& name, const std::function<std::unique_ptr<Navigator>()>& build, int settleMs)
{
    // Never into the source tree: beside the test program unless the build names a folder.
    const QString dir =
        qEnvironmentVariable("TOLVAREN_PAGE_GALLERY_DIR",
                             QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gallery/pages")));
    QVERIFY(QDir().mkpath(dir));
    // The application lays its look again on every flip of the dark flag; so does each picture.
    const auto useTheme = [](const QString& mode) {
        ThemeService::I().setMode(mode);
        AppTheme::apply(*qApp);
    };
    // Also after a failed picture: the next test starts in English, left to right, its own theme.
    const auto restore = qScopeGuard([useTheme, mode = ThemeService::I().mode()] {
        Translation::instance().setLanguage(QStringLiteral("en"));
        QApplication::setLayoutDirection(Qt::LeftToRight);
        useTheme(mode);
    });
    struct Variant {
        const char* suffix;
        const char* language;
        const char* theme;
    };
    for (const Variant& v :
         {Variant{"light", "en", "light"}, Variant{"dark", "en", "dark"}, Variant{"rtl", "ar", "light"}}) {
        const bool rtl = QByteArray(v.language) == "ar";
        Translation::instance().setLanguage(QLatin1String(v.language));
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        useTheme(QLatin1String(v.theme));
        std::unique_ptr<Navigator> nav = build();
        QVERIFY2(nav, qPrintable(name + QLatin1Char('_') + QLatin1String(v.suffix)));
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
        // A picture, not a check: the page's entrance and first images are given time to land.
        QTest::qWait(settleMs);
        const QImage image = nav->grab().toImage();
        const QString file =
            QDir(dir).filePath(name + QLatin1Char('_') + QLatin1String(v.suffix) + QStringLiteral(".png"));
        QVERIFY2(image.save(file), qPrintable(file));
    }
}

} // namespace page_test
