// Built twice: into the game of a build tree, which falls back on the source tree's resources, and into the
// installed game, which knows no build tree and looks only beside its own prefix.
#include <filesystem>

#include "app/DataFolder.h"

namespace zumlo {

// An installed binary finds its resources at the same place relative to itself (bin/../share/zumlo), so a
// moved prefix still runs.
std::string DefaultResourcesDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path installed =
        ec ? std::filesystem::path() : (exe.parent_path() / ZUMLO_INSTALLED_RESOURCES).lexically_normal();
#ifdef ZUMLO_BUILD_TREE_RESOURCES
    if (installed.empty() || !std::filesystem::is_regular_file(installed / "TobrekSettings.json", ec))
        return ZUMLO_BUILD_TREE_RESOURCES;
#endif
    return installed.string();
}

// The window's icon: the launcher's 128 px PNG where the package puts it, else (a build tree's game) the one the
// build drew.
std::string DefaultIconPath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path installed =
        ec ? std::filesystem::path() : (exe.parent_path() / ZUMLO_INSTALLED_ICON).lexically_normal();
#ifdef ZUMLO_BUILD_TREE_ICON
    if (installed.empty() || !std::filesystem::is_regular_file(installed, ec)) return ZUMLO_BUILD_TREE_ICON;
#endif
    return installed.string();
}

}  // namespace zumlo
