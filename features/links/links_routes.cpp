/*
 * Offers the navigator one section route that ignores its argument and builds a new page each
 * time.
 */
#include "features/links/links_routes.h"

#include "features/links/links_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> LinksRoutes::sectionRoutes()
{
    return {SectionRoute{QString::fromLatin1(kLinks), [](const Json&) { return Json(nullptr); },
                         [](const Json&) -> QWidget* { return new LinksPage; }}};
}
