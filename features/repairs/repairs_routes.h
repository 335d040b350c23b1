// The repairs area's routes: the list section with the detail's name (its page is still to
// come), the full-screen print page, and the intake form for a new repair and for an edit.
#pragma once

#include <QList>

struct RouteDef;
struct SectionRoute;

class RepairsRoutes {
public:
    RepairsRoutes() = delete;

    static constexpr const char* kList = "/repairs";
    static constexpr const char* kDetail = "/repairs/detail";
    static constexpr const char* kPrint = "/repairs/print";
    static constexpr const char* kAdd = "/repairs/add";
    static constexpr const char* kEdit = "/repairs/edit";

    static QList<RouteDef> routes();
    // "/repairs", its argument handed on as it came.
    static QList<SectionRoute> sectionRoutes();
};
