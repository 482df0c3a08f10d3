/*
 * Finds the default plug-in by joining each build-time relative place to the running executable's
 * folder and taking the first that is a regular file.
 */
#include "cli/default_plugin.h"

#include <array>
#include <filesystem>

#include "cli/errors.h"

namespace render {
namespace {

// Relative to the executable's folder; set by the build (host/CMakeLists.txt).
constexpr std::array<const char*, 2> kPlaces{TONNERELL3_PLUGIN_FROM_BUILD_TREE, TONNERELL3_PLUGIN_FROM_INSTALL};

std::filesystem::path executableFolder() {
    std::error_code error;
    // The link gives the real binary, so neither the working directory nor a symbolic link to the
    // tool changes the folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw RuntimeError("cannot find the default plug-in: /proc/self/exe: " + error.message());
    return self.parent_path();
}

}  // namespace

DefaultPluginPlaces defaultPluginPlaces() { return {kPlaces[0], kPlaces[1]}; }

std::string findDefaultPlugin() {
    const std::filesystem::path folder = executableFolder();
    std::string looked;
    for (const char* place : kPlaces) {
        const std::filesystem::path candidate = (folder / place).lexically_normal();
        std::error_code error;
        // With the error_code form, a place that cannot be examined counts as absent and the
        // search goes on.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
        looked.append(looked.empty() ? "" : ", ").append(candidate.string());
    }
    throw RuntimeError("no plug-in given and none beside the tool (looked for " + looked + "); name one with --plugin");
}

}  // namespace render
