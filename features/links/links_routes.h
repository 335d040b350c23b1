// The saved links' route on the shell's navigator.
#pragma once

#include <QList>

struct SectionRoute;

class LinksRoutes {
public:
    LinksRoutes() = delete;

    static constexpr const char* kLinks = "/links";

    static QList<SectionRoute> sectionRoutes();
};
