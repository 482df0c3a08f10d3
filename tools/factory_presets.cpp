// Writes Tonnerell3's factory presets for the VST 2.4 and VST3 builds from
// the core's preset table, which the LV2 bundle's presets come from too, so
// that every format ships the same presets: LABEL.fxp made by the VST 2.4
// build into OUT/vst2 and LABEL.vstpreset made by the VST3 build into
// OUT/vst3. Each build is loaded as the render tool loads a plug-in, by file
// and entry only. Run at build time.
//
//   factory_presets VST2_LIBRARY VST3_BUNDLE OUT
#include <cstdio>
#include <exception>
#include <filesystem>

#include "cli/errors.h"
#include "factory_presets.h"
#include "files/safe_output.h"
#include "parameter_table.h"
#include "plugins/effect.h"
#include "plugins/effect_presets.h"
#include "plugins/parameter_names.h"

namespace {

void writePreset(const std::string& plugin, const tonnerell3::core::FactoryPreset& preset,
                 const std::filesystem::path& file) {
    const std::unique_ptr<render::Effect> effect = render::loadEffect(plugin);
    for (std::size_t i = 0; i < tonnerell3::core::kParameters.size(); ++i) {
        const std::int32_t index = render::findParameter(*effect, tonnerell3::core::kParameters[i].name);
        if (index < 0) throw render::RuntimeError(plugin + ": no parameter " + tonnerell3::core::kParameters[i].name);
        effect->setParameter(index, preset.values[i]);
    }
    render::writeFileSafely(file.string(), render::presetFileBytes(*effect, file.string()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: factory_presets VST2_LIBRARY VST3_BUNDLE OUT\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[3];
        std::filesystem::create_directories(out / "vst2");
        std::filesystem::create_directories(out / "vst3");
        for (const tonnerell3::core::FactoryPreset& preset : tonnerell3::core::kFactoryPresets) {
            writePreset(argv[1], preset, out / "vst2" / (std::string(preset.label) + ".fxp"));
            writePreset(argv[2], preset, out / "vst3" / (std::string(preset.label) + ".vstpreset"));
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "factory_presets: %s\n", error.what());
        return 1;
    }
}
