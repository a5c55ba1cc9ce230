// Built twice: into the game of a build tree, which falls back on the source tree's resources, and into the
// installed game, which knows no build tree and looks only beside its own prefix.
#include <filesystem>

#include "app/DataFolder.h"

namespace zumlo {

namespace {
// `relative` (from the binary's folder) as an installed binary finds it; empty when the binary's path is unknown.
std::filesystem::path BesideBinary(const char* relative) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : (exe.parent_path() / relative).lexically_normal();
}
}  // namespace

// An installed binary finds its resources at the same place relative to itself (bin/../share/zumlo), so a
// moved prefix still runs.
std::string DefaultResourcesDir() {
    const std::filesystem::path installed = BesideBinary(ZUMLO_INSTALLED_RESOURCES);
#ifdef ZUMLO_BUILD_TREE_RESOURCES
    std::error_code ec;
    if (installed.empty() || !std::filesystem::is_regular_file(installed / "TobrekSettings.json", ec))
        return ZUMLO_BUILD_TREE_RESOURCES;
#endif
    return installed.string();
}

// The window's icon: the launcher's 128 px PNG where the package puts it, else (a build tree's game) the one the
// build drew.
std::string DefaultIconPath() {
    const std::filesystem::path installed = BesideBinary(ZUMLO_INSTALLED_ICON);
#ifdef ZUMLO_BUILD_TREE_ICON
    std::error_code ec;
    if (installed.empty() || !std::filesystem::is_regular_file(installed, ec)) return ZUMLO_BUILD_TREE_ICON;
#endif
    return installed.string();
}

}  // namespace zumlo
