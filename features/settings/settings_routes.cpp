#include "features/settings/settings_routes.h"

#include "features/settings/catalog/catalog_page.h"
#include "ui/nav/route_table.h"

QList<SectionRoute> SettingsRoutes::sectionRoutes()
{
    return {
        SectionRoute{QString::fromLatin1(kCatalog), nullptr, [](const Json&) -> QWidget* { return new CatalogPage; }}};
}
