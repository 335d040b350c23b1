// The customers area's routes: "/customers" among the shell's sections, without an argument; the
// customer file is "/customers/detail", its argument the customer id.
#pragma once

#include <QList>

struct SectionRoute;

class CustomersRoutes {
public:
    CustomersRoutes() = delete;

    static constexpr const char* kList = "/customers";
    static constexpr const char* kDetail = "/customers/detail";

    static QList<SectionRoute> sectionRoutes();
};
