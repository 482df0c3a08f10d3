// --list for a VST 2.4 plug-in: what the AEffect record and the dispatcher
// tell a host.
#include <cstdio>
#include <iomanip>

#include "plugins/listing_text.h"
#include "plugins/vst2/vst2_effect.h"

namespace render {
namespace {

// Capability texts hosts commonly ask plug-ins about.
constexpr const char* kCapabilities[] = {
    "plugAsChannelInsert",
    "plugAsSend",
    "mixDryWet",
    "x1in1out",
    "x1in2out",
    "x2in1out",
    "x2in2out",
    "2in2out",
    "receiveVstEvents",
    "receiveVstMidiEvent",
    "receiveVstTimeInfo",
    "sendVstEvents",
    "sendVstMidiEvent",
    "offline",
    "bypass",
    "noRealTime",
    "midiProgramNames",
    "conformsToWindowRules",
};

const char* categoryName(vst::intptr category) {
    static constexpr const char* kNames[] = {"unknown",     "effect",          "synth",   "analysis",
                                             "mastering",   "spacializer",     "room fx", "surround fx",
                                             "restoration", "offline process", "shell",   "generator"};
    return category >= 0 && category < static_cast<vst::intptr>(std::size(kNames)) ? kNames[category] : "other";
}

std::string flagNames(vst::int32 flags) {
    static constexpr std::pair<vst::int32, const char*> kFlags[] = {
        {vst::effFlagsHasEditor, "hasEditor"},         {vst::effFlagsCanReplacing, "canReplacing"},
        {vst::effFlagsProgramChunks, "programChunks"}, {vst::effFlagsIsSynth, "isSynth"},
        {vst::effFlagsNoSoundInStop, "noSoundInStop"}, {vst::effFlagsCanDoubleReplacing, "canDoubleReplacing"},
    };
    std::string names;
    vst::int32 known = 0;
    for (const auto& [flag, name] : kFlags) {
        known |= flag;
        if ((flags & flag) != 0) names += std::string(names.empty() ? "" : " ") + name;
    }
    if ((flags & ~known) != 0) names += std::string(names.empty() ? "" : " ") + "others";
    return names.empty() ? "none" : names;
}

std::string fourCharacters(vst::int32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

const char* canDoAnswer(vst::intptr answer) { return answer > 0 ? "yes" : answer < 0 ? "no" : "don't know"; }

void listParameters(const Vst2Effect& effect, std::ostream& out) {
    const vst::AEffect& record = effect.aeffect();
    out << "Parameters (" << record.numParams << "):\n";
    out << "  " << std::setw(4) << "#" << std::setw(12) << "name" << std::setw(12) << "value" << std::setw(12)
        << "display"
        << "label\n";
    for (vst::int32 i = 0; i < record.numParams; ++i) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", effect.getParameter(i));
        out << "  " << std::setw(4) << i << std::setw(12) << effect.text(vst::effGetParamName, i) << std::setw(12)
            << value << std::setw(12) << effect.text(vst::effGetParamDisplay, i)
            << effect.text(vst::effGetParamLabel, i) << "\n";
    }
}

void listChunk(const Vst2Effect& effect, std::ostream& out) {
    if (!effect.hasFlag(vst::effFlagsProgramChunks)) return;
    const std::int64_t claimed = effect.chunkSize();
    if (static_cast<std::uintmax_t>(claimed) > kLargestChunk) {
        out << "Chunk:        " << claimed << " bytes claimed, more than the tool takes (" << kLargestChunk
            << "); not read\n";
        return;
    }
    out << "Chunk:        " << bytesText(effect.chunk()) << "\n";
}

}  // namespace

void Vst2Effect::describe(std::ostream& out) {
    const vst::AEffect& record = *effect_;
    const vst::intptr category = dispatch(vst::effGetPlugCategory);
    out << std::left;
    out << "Plug-in:      " << path() << "\n";
    out << "Format:       VST 2.4\n";
    out << "Effect name:  " << text(vst::effGetEffectName) << "\n";
    out << "Vendor:       " << text(vst::effGetVendorString) << "\n";
    out << "Product:      " << text(vst::effGetProductString) << "\n";
    out << "Version:      " << dispatch(vst::effGetVendorVersion) << " (record version " << record.version << ")\n";
    out << "Unique ID:    '" << fourCharacters(record.uniqueID) << "' ("
        << hex(static_cast<std::uint32_t>(record.uniqueID), 8) << ")\n";
    out << "VST version:  " << dispatch(vst::effGetVstVersion) << "\n";
    out << "Category:     " << categoryName(category) << " (" << category << ")\n";
    out << "Flags:        " << flagNames(record.flags) << " (" << hex(static_cast<std::uint32_t>(record.flags), 4)
        << ")\n";
    out << "Audio:        " << record.numInputs << " inputs, " << record.numOutputs << " outputs, latency "
        << record.initialDelay << " samples, tail " << dispatch(vst::effGetTailSize) << " samples\n";
    out << "Programs:     " << record.numPrograms << " (current name \"" << text(vst::effGetProgramName) << "\")\n";
    listChunk(*this, out);
    listParameters(*this, out);
    out << "Can do:\n";
    for (const char* capability : kCapabilities)
        out << "  " << std::setw(24) << capability << canDoAnswer(canDo(capability)) << "\n";
}

}  // namespace render
