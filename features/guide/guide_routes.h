// The fault guide's route: "/guide" among the shell's sections, with the fault to open at once.
#pragma once

#include "core/utils/json.h"

#include <QList>

struct SectionRoute;

class GuideRoutes {
public:
    GuideRoutes() = delete;

    static constexpr const char* kGuide = "/guide";

    // The route's argument: the `id` of a map as an integer, none otherwise; an id that is not a
    // number is the caller's error (std::invalid_argument).
    static Json argument(const Json& argument);
    static QList<SectionRoute> sectionRoutes();
};
