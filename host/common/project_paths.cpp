/*
 * Builds the engine's start paths by joining fixed names to the data folder; the entry routine's
 * name and arguments stay empty.
 */
#include "host/common/project_paths.h"

namespace {
#ifdef _WIN32
constexpr char16_t kSeparator = u'\\';
#else
constexpr char16_t kSeparator = u'/';
#endif

// The separator is always added, so pass the folder without a trailing one.
std::u16string join(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    path += kSeparator;
    path += name;
    return path;
}
} // namespace

EngineProject ProjectPaths(std::u16string_view dataFolder)
{
    EngineProject project;
    project.assetsPath = join(dataFolder, kEngineAssetsFolder);
    project.icuDataPath = join(dataFolder, u"icudtl.dat");
    project.appLibraryPath = join(dataFolder, u"app.so");
    return project;
}
