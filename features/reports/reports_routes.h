// The reports section's route: "/reports", without an argument.
#pragma once

#include <QList>

struct SectionRoute;

class ReportsRoutes {
public:
    ReportsRoutes() = delete;

    static constexpr const char* kReports = "/reports";

    static QList<SectionRoute> sectionRoutes();
};
