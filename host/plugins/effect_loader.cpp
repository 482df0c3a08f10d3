// Which plug-in format --plugin names: a VST3 bundle is a folder named
// *.vst3, a CLAP module is a file named *.clap (extensions in any case), an
// LV2 bundle is a folder with a manifest.ttl, an LV2 URI is a word with a
// scheme that names no file, and any other file is taken for a VST 2.4
// library.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "cli/errors.h"
#include "plugins/clap/clap_effect.h"
#include "plugins/effect.h"
#include "plugins/lv2/lv2_effect.h"
#include "plugins/vst2/vst2_effect.h"
#include "plugins/vst3/vst3_effect.h"

namespace render {
namespace {

bool isFolder(const std::string& plugin) {
    std::error_code error;
    return std::filesystem::is_directory(plugin, error);
}

bool isLv2Bundle(const std::string& plugin) {
    std::error_code error;
    return isFolder(plugin) && std::filesystem::exists(std::filesystem::path(plugin) / "manifest.ttl", error);
}

// "urn:...", "http://...": letters, then a colon, and no file of that name.
bool isUri(const std::string& plugin) {
    const std::size_t colon = plugin.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalpha(static_cast<unsigned char>(plugin[i]))) return false;
    std::error_code error;
    return !std::filesystem::exists(plugin, error);
}

// Whether the name plugin ends in (a trailing slash or "/." aside) has that
// extension, in any case.
bool hasExtension(const std::string& plugin, const std::string& extension) {
    std::string named = std::filesystem::path(plugin + "/").lexically_normal().parent_path().extension().string();
    std::transform(named.begin(), named.end(), named.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return named == extension;
}

// A loop of symbolic links names no file at all; each format would
// otherwise call it a missing module.
void refuseLinkLoop(const std::string& plugin) {
    struct stat status {};
    if (::stat(plugin.c_str(), &status) != 0 && errno == ELOOP)
        throw RuntimeError(aboutFile(plugin, "cannot load plug-in: is a loop of symbolic links (or a chain of more than 40)"));
}

}  // namespace

std::unique_ptr<Effect> loadEffect(const std::string& plugin) {
    refuseLinkLoop(plugin);
    if (hasExtension(plugin, ".vst3")) return Vst3Effect::load(plugin);
    if (hasExtension(plugin, ".clap")) {
        if (isFolder(plugin))
            throw RuntimeError(aboutFile(plugin, "is a folder, not a CLAP module (on Linux a CLAP module is a file)"));
        return ClapEffect::load(plugin);
    }
    if (isLv2Bundle(plugin)) return Lv2Effect::fromBundle(plugin);
    if (isFolder(plugin)) {
        throw RuntimeError(aboutFile(plugin, "is a folder but no plug-in bundle: neither a VST3 bundle (named *.vst3) "
                                             "nor an LV2 bundle (holding a manifest.ttl)"));
    }
    if (isUri(plugin)) return Lv2Effect::fromUri(plugin);
    return Vst2Effect::load(plugin);
}

std::vector<std::string> pluginFiles(const std::string& plugin) {
    if (isLv2Bundle(plugin) && !hasExtension(plugin, ".vst3") && !hasExtension(plugin, ".clap"))
        return Lv2Effect::filesRead(plugin, false);
    if (isUri(plugin)) return Lv2Effect::filesRead(plugin, true);
    if (!hasExtension(plugin, ".vst3")) return {plugin};
    try {
        return {Vst3Effect::moduleOf(plugin)};
    } catch (const RuntimeError&) {
        return {};  // loading reports it
    }
}

}  // namespace render
