#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the engine is started with. The paths are relative to the executable's folder.
struct EngineProject {
    std::u16string assetsPath;
    std::u16string icuDataPath;
    std::u16string appLibraryPath;
    std::string entrypoint; // empty: the library's default entry routine
    std::vector<std::string> entrypointArguments;
};

// The engine's assets folder under the data folder; packaging must use the same name.
inline constexpr std::u16string_view kEngineAssetsFolder = u"assets";

EngineProject ProjectPaths(std::u16string_view dataFolder);
