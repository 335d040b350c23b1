// The route names of the staff and HR pages on the shell's navigator, which the HR pieces lead
// to; the pages themselves are still to come.
#pragma once

class HrRoutes {
public:
    HrRoutes() = delete;

    // The staff list, the team section the HR chips share.
    static constexpr const char* kTeam = "/employees";
    // The HR board; its argument {tab} names the tab it opens on.
    static constexpr const char* kBoard = "/employees/hr";
    // The signed-in worker's own attendance.
    static constexpr const char* kMine = "/employees/hr/me";
    // One worker's file.
    static constexpr const char* kEmployee = "/employees/hr/employee";
};
