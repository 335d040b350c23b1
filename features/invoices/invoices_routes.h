// The invoices area's routes: the search section and the view of one invoice. The areas an invoice
// comes from (repairs, trading) open the view through this header, so the view names their detail
// routes here rather than including them.
#pragma once

#include "core/utils/json.h"

#include <QList>

struct SectionRoute;

class InvoicesRoutes {
public:
    InvoicesRoutes() = delete;

    static constexpr const char* kList = "/invoices";
    static constexpr const char* kView = "/invoices/view";
    // Where the edit action of an invoice leads, by its type.
    static constexpr const char* kRepairDetail = "/repairs/detail";
    static constexpr const char* kTradingDetail = "/trading/detail";

    // The view's argument as the shell hands it on: {"type": its "type" as text, "repair" when
    // missing; "id": its "id" as an integer, 0 when missing}; anything but a map counts as an
    // empty one. An id that is not a number is the caller's error.
    static Json viewArgument(const Json& argument);
    // The argument that opens the view on an invoice of `type` ("repair" or "sale").
    static Json viewOf(const QString& type, qint64 id);

    // "/invoices" without an argument; "/invoices/view" with the view's argument.
    static QList<SectionRoute> sectionRoutes();
};
