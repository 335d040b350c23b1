// The settings area's route names on the shell's navigator, and the section routes of its pages
// built so far.
#pragma once

#include <QList>

struct SectionRoute;

class SettingsRoutes {
public:
    SettingsRoutes() = delete;

    static constexpr const char* kSettings = "/settings";
    static constexpr const char* kBranches = "/settings/branches";
    static constexpr const char* kCatalog = "/settings/catalog";

    // "/settings/catalog", without an argument.
    static QList<SectionRoute> sectionRoutes();
};
