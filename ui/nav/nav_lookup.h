// What the route tables need of the shell's section list: whether a route is a top-level section
// and, for the placeholder page, the section's label and icon. The shell hands over its list
// once it exists; until then no route counts as a section.
#pragma once

#include "ui/theme/tv_icon.h"

#include <QString>

#include <functional>
#include <optional>

struct NavEntry {
    QString route;
    QString labelKey;
    TvIcon icon;
};

class NavLookup {
public:
    NavLookup() = delete;

    using Finder = std::function<std::optional<NavEntry>(const QString& route)>;

    // The first section whose route equals `route` exactly; an empty finder forgets the list.
    static void set(Finder finder);
    static std::optional<NavEntry> find(const QString& route);
};
