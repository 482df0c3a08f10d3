// The preset files hosts save, as bytes: VST 2.4 programs (.fxp) and banks
// (.fxb), and VST3 presets (.vstpreset). Pure encoders and decoders; which
// plug-in a file is for is checked by the caller, which knows the effect.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace render::presets {

using Bytes = std::vector<unsigned char>;

// A file that is not a preset file of the kind its decoder reads.
struct PresetFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The longest program name a .fxp holds (28 bytes with the closing zero).
inline constexpr std::size_t kLongestProgramName = 27;

// One VST 2.4 program: the plug-in's settings either as the opaque chunk the
// plug-in returns (a file of the chunk form, FPCh) or as its parameter values
// (the parameter form, FxCk).
struct Vst2Program {
    std::int32_t uniqueId = 0;
    std::int32_t pluginVersion = 0;
    std::string name;
    bool chunkForm = true;
    Bytes chunk;                    // the chunk form's bytes
    std::vector<float> parameters;  // the parameter form's values
};

// The .fxp bytes of a program; the name is cut to kLongestProgramName bytes,
// between UTF-8 characters. Pure.
Bytes encodeProgram(const Vst2Program& program);
// The program a .fxp holds. Throws PresetFormatError on anything else.
Vst2Program decodeProgram(std::span<const unsigned char> file);

// The .fxb bytes of a bank holding one program: the chunk form (FBCh) for a
// chunk program, else the parameter form (FxBk). Pure.
Bytes encodeBank(const Vst2Program& program);
// The first program of a .fxb (of either form); a chunk bank's chunk is
// returned as that program's chunk. Throws PresetFormatError.
Vst2Program decodeBank(std::span<const unsigned char> file);

// A VST3 preset: the processor's class identifier as 32 hex digits and the
// states the component and, when present, the controller wrote.
struct Vst3Preset {
    std::string classId;
    Bytes componentState;
    std::optional<Bytes> controllerState;
};

// The .vstpreset bytes, laid out as hosts write them: header, the component
// state, the controller state when present, then the chunk list. The class
// identifier is written in upper case. Pure.
Bytes encodeVst3Preset(const Vst3Preset& preset);
// The class identifier (upper case) and states a .vstpreset holds. Throws
// PresetFormatError when the header, the chunk list or an entry's range is
// damaged, or when no component state is listed.
Vst3Preset decodeVst3Preset(std::span<const unsigned char> file);

}  // namespace render::presets
