// --list for a VST 2.4 plug-in: what the AEffect record and the dispatcher
// tell a host.
#include <cstdio>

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

// Both ends are checked before indexing: 11 gives "generator", while 12 and -1 give "other".
const char* categoryName(vst::intptr category) {
    // The position in this table is the category number, so entries must not be reordered.
    static constexpr const char* kNames[] = {"unknown",     "effect",          "synth",   "analysis",
                                             "mastering",   "spacializer",     "room fx", "surround fx",
                                             "restoration", "offline process", "shell",   "generator"};
    return category >= 0 && category < static_cast<vst::intptr>(std::size(kNames)) ? kNames[category] : "other";
}

// The AEffect flags --list names; any other bit shows as "others".
constexpr FlagName kFlags[] = {
    {vst::effFlagsHasEditor, "hasEditor"},         {vst::effFlagsCanReplacing, "canReplacing"},
    {vst::effFlagsProgramChunks, "programChunks"}, {vst::effFlagsIsSynth, "isSynth"},
    {vst::effFlagsNoSoundInStop, "noSoundInStop"}, {vst::effFlagsCanDoubleReplacing, "canDoubleReplacing"},
};

// The digit count is a minimum, padded with zeros: 0x11 with 4 digits gives "0x0011", and a larger
// value still prints in full. "0x", eight digits and the terminator take 11 of the 16 characters.
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Only the sign counts: positive is yes, negative is no, and zero means the plug-in did not say.
const char* canDoAnswer(vst::intptr answer) { return answer > 0 ? "yes" : answer < 0 ? "no" : "don't know"; }

// Makes one row per parameter from its current value and the plug-in's own display text, without
// setting anything. The widths cover the first four columns; the label comes last and has none.
ListingTable parameters(const Vst2Effect& effect) {
    ListingTable table{"Parameters", true, {4, 12, 12, 12}, {"#", "name", "value", "display", "label"}, {}};
    for (vst::int32 i = 0; i < effect.aeffect().numParams; ++i) {
        char value[32];
        // %g drops trailing zeros, so a half shows as 0.5 and not 0.500000.
        std::snprintf(value, sizeof value, "%g", effect.getParameter(i));
        table.rows.push_back({std::to_string(i), effect.text(vst::effGetParamName, i), value,
                              effect.text(vst::effGetParamDisplay, i), effect.text(vst::effGetParamLabel, i)});
    }
    return table;
}

// The chunk of a plug-in that keeps one; a claimed size beyond the largest
// the tool takes is shown, not read.
std::string chunkText(const Vst2Effect& effect) {
    const std::int64_t claimed = effect.chunkSize();
    // Checking the size first keeps chunk() from throwing, which would lose the whole listing
    // because of one field. The unsigned cast would send a negative size down this branch too.
    if (static_cast<std::uintmax_t>(claimed) > kLargestChunk)
        return std::to_string(claimed) + " bytes claimed, more than the tool takes (" + std::to_string(kLargestChunk) +
               "); not read";
    return bytesText(effect.chunk());
}

}  // namespace

// Queries the open effect field by field, then adds the parameter table and the capability table.
// Some facts come from the AEffect record and others from the dispatcher, so a plug-in can give
// two different answers on the same subject.
Listing Vst2Effect::listing() {
    const vst::AEffect& record = aeffect();
    const vst::intptr category = dispatch(vst::effGetPlugCategory);
    Listing listing;
    listing.field("Format", "VST 2.4");
    listing.field("Effect name", text(vst::effGetEffectName));
    listing.field("Vendor", text(vst::effGetVendorString));
    listing.field("Product", text(vst::effGetProductString));
    // The dispatcher's version and the record's are separate answers that need not agree, so both
    // are shown.
    listing.field("Version", std::to_string(dispatch(vst::effGetVendorVersion)) + " (record version " +
                                 std::to_string(record.version) + ")");
    listing.field("Unique ID", uniqueIdText(record.uniqueID));
    listing.field("VST version", std::to_string(dispatch(vst::effGetVstVersion)));
    listing.field("Category", std::string(categoryName(category)) + " (" + std::to_string(category) + ")");
    // Viewed as unsigned so that a set top bit prints as a hex digit and not as a negative number.
    const auto flags = static_cast<std::uint32_t>(record.flags);
    listing.field("Flags", flagNames(flags, kFlags, "others") + " (" + hex(flags, 4) + ")");
    // The latency is read from the record, but the tail has to be asked for through the
    // dispatcher.
    listing.field("Audio", std::to_string(record.numInputs) + " inputs, " + std::to_string(record.numOutputs) +
                               " outputs, latency " + std::to_string(record.initialDelay) + " samples, tail " +
                               std::to_string(dispatch(vst::effGetTailSize)) + " samples");
    listing.field("Programs",
                  std::to_string(record.numPrograms) + " (current name \"" + text(vst::effGetProgramName) + "\")");
    // Without the flag the plug-in is not asked for a chunk, and the field is left out.
    if (hasFlag(vst::effFlagsProgramChunks)) listing.field("Chunk", chunkText(*this));
    listing.tables.push_back(parameters(*this));
    ListingTable canDos{"Can do", false, {24}, {}, {}};
    // Each capability is a separate effCanDo call, so the answers are the plug-in's own at this
    // moment.
    for (const char* capability : kCapabilities) canDos.rows.push_back({capability, canDoAnswer(canDo(capability))});
    listing.tables.push_back(std::move(canDos));
    return listing;
}

}  // namespace render
