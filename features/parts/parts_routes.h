// The parts and stock area's routes: the stock list and the stock history of one part. The stock
// list also answers "/products" until the products page comes, so that the stock is reachable.
#pragma once

#include "core/utils/json.h"

#include <QList>

struct SectionRoute;

class PartsRoutes {
public:
    PartsRoutes() = delete;

    static constexpr const char* kParts = "/parts";
    static constexpr const char* kLog = "/parts/log";
    static constexpr const char* kProducts = "/products";
    static constexpr const char* kRepairDetail = "/repairs/detail";

    // "/parts/log" takes the part's map: a copy of a map, an empty map for anything else.
    static Json logArgument(const Json& argument);

    static QList<SectionRoute> sectionRoutes();
};
