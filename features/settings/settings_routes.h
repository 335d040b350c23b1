// The settings area's routes on the shell's navigator: the route names, and the section pages
// built so far (the repair form's settings); the others are still to come.
#pragma once

#include <QList>

struct SectionRoute;

class SettingsRoutes {
public:
    SettingsRoutes() = delete;

    static constexpr const char* kSettings = "/settings";
    static constexpr const char* kBranches = "/settings/branches";
    static constexpr const char* kFields = "/settings/fields";
    static constexpr const char* kLists = "/settings/lists";
    static constexpr const char* kTemplates = "/settings/templates";
    static constexpr const char* kPresets = "/settings/presets";

    // The pages take no argument.
    static QList<SectionRoute> sectionRoutes();
};
