// The code scan page's root route name; its page is still to come.
#pragma once

class ScanRoutes {
public:
    ScanRoutes() = delete;

    static constexpr const char* kScan = "/scan";
};
