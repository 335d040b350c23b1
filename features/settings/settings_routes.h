// The settings area's route names on the shell's navigator; their pages are still to come.
#pragma once

class SettingsRoutes {
public:
    SettingsRoutes() = delete;

    static constexpr const char* kSettings = "/settings";
    static constexpr const char* kBranches = "/settings/branches";
};
