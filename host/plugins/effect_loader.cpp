// Which plug-in format --plugin names: a VST3 bundle is a folder named
// *.vst3, a CLAP module is a file named *.clap, an LV2 bundle is a folder
// with a manifest.ttl, an LV2 URI is a word with a scheme that names no
// file, and anything else is taken for a VST 2.4 library.
#include <cctype>
#include <filesystem>

#include "plugins/clap/clap_effect.h"
#include "plugins/effect.h"
#include "plugins/lv2/lv2_effect.h"
#include "plugins/vst2/vst2_effect.h"
#include "plugins/vst3/vst3_effect.h"

namespace render {
namespace {

bool isLv2Bundle(const std::string& plugin) {
    std::error_code error;
    return std::filesystem::is_directory(plugin, error) &&
           std::filesystem::exists(std::filesystem::path(plugin) / "manifest.ttl", error);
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

// A .vst3 bundle folder, or a module file of that extension.
bool isVst3(const std::string& plugin) {
    const std::filesystem::path named = std::filesystem::path(plugin + "/").lexically_normal().parent_path();
    return named.extension() == ".vst3";
}

// A module file named *.clap (CLAP modules are files on Linux).
bool isClap(const std::string& plugin) {
    std::error_code error;
    return std::filesystem::path(plugin).extension() == ".clap" && !std::filesystem::is_directory(plugin, error);
}

}  // namespace

std::unique_ptr<Effect> loadEffect(const std::string& plugin) {
    if (isVst3(plugin)) return Vst3Effect::load(plugin);
    if (isClap(plugin)) return ClapEffect::load(plugin);
    if (isLv2Bundle(plugin)) return Lv2Effect::fromBundle(plugin);
    if (isUri(plugin)) return Lv2Effect::fromUri(plugin);
    return Vst2Effect::load(plugin);
}

}  // namespace render
