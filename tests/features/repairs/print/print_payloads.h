// repairs_print answers for the layout tests, built by hand so each case changes one thing.
#pragma once

#include "core/utils/json.h"

#include <QString>

class PrintPayloads {
public:
    // An English answer with every block filled and one layout "regular" (80 mm roll) holding `layout`
    // merged over its defaults.
    static Json ticket(const Json& layout = Json::object());
    // The same with every text block an Arabic speaker would see, "dir" "rtl".
    static Json arabicTicket(const Json& layout = Json::object());
    // Every block key the layouts know, in the service's order.
    static Json allFieldsOn();
};
