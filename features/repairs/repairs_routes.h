// The repairs area's routes: the list and detail sections, the full-screen print page, and the
// intake form for a new repair and for an edit.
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
    // "/repairs", its argument handed on as it came; "/repairs/detail", its argument the repair id
    // as an integer (0 when missing).
    static QList<SectionRoute> sectionRoutes();
};
