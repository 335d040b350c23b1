// The dashboard's route: "/dashboard", the shell's home section, without an argument.
#pragma once

#include <QList>

struct SectionRoute;

class DashboardRoutes {
public:
    DashboardRoutes() = delete;

    static constexpr const char* kDashboard = "/dashboard";

    static QList<SectionRoute> sectionRoutes();
};
