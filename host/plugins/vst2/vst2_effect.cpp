/*
 * Turns a plug-in library into an open VST 2.4 effect and passes the host's requests on to it
 * through its instance. Loading checks the path, the library, the entry and the returned record in
 * turn, and only then is the effect wrapped and opened. Rendering goes through prepare, start,
 * process for each block and stop. The sample rate and block size go both to the effect and into
 * the context from which hostCallback answers it.
 */
#include "plugins/vst2/vst2_effect.h"

#include <filesystem>

#include "cli/errors.h"
#include "vst2_entry.h"

namespace render {

std::unique_ptr<Vst2Effect> Vst2Effect::load(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw RuntimeError(aboutFile(path, "cannot load plug-in: no such file"));
    std::string reason;
    std::unique_ptr<hostkit::SharedLibrary> library = hostkit::SharedLibrary::open(path, reason);
    if (!library) throw RuntimeError(aboutFile(path, "cannot load plug-in: " + reason));
    const hostkit::Vst2Entry entry = hostkit::vst2MainEntry(*library);
    // Has to come before the general test below, which would also catch a VST3 module but could
    // not tell the user what to name instead.
    if (entry == nullptr && library->address("GetPluginFactory") != nullptr)
        throw RuntimeError(aboutFile(path, "a VST3 module, not a VST 2.4 plug-in: name its .vst3 bundle"));
    if (entry == nullptr) throw RuntimeError(aboutFile(path, "not a VST 2.4 plug-in: no VSTPluginMain or main entry"));
    // The effect may call back from inside its entry, before the constructor has set the user
    // field; while that field is null, hostCallback answers with the default sample rate and block
    // size.
    vst::AEffect* effect = entry(&hostCallback);
    if (effect == nullptr) throw RuntimeError(aboutFile(path, "plug-in entry returned no effect"));
    if (effect->magic != vst::kEffectMagic)
        throw RuntimeError(aboutFile(path, "plug-in entry returned a record without the VST effect magic"));
    return std::unique_ptr<Vst2Effect>(new Vst2Effect(path, std::move(library), effect));
}

Vst2Effect::Vst2Effect(std::string path, std::unique_ptr<hostkit::SharedLibrary> library, vst::AEffect* effect)
    : Effect(std::move(path)), library_(std::move(library)), instance_(effect) {
    // Set before effOpen, so that an effect calling back while it opens already finds this
    // context. The address stays good because load creates the object on the heap and hands out
    // only its owner.
    effect->user = &context_;
    dispatch(vst::effOpen);
}

// The instance sends effClose, on which the effect frees itself; the
// library goes after it.
Vst2Effect::~Vst2Effect() = default;

vst::intptr Vst2Effect::canDo(const char* capability) const {
    return dispatch(vst::effCanDo, 0, 0, const_cast<char*>(capability));
}

bool Vst2Effect::processes(bool doublePrecision) const {
    // The flag and the function pointer must agree: an effect that claims a precision but leaves
    // the pointer null counts as unable to process it.
    if (doublePrecision) return hasFlag(vst::effFlagsCanDoubleReplacing) && aeffect().processDoubleReplacing != nullptr;
    return hasFlag(vst::effFlagsCanReplacing) && aeffect().processReplacing != nullptr;
}

std::vector<ParameterName> Vst2Effect::parameterNames() const {
    std::vector<ParameterName> names;
    for (vst::int32 index = 0; index < aeffect().numParams; ++index)
        names.push_back({index, text(vst::effGetParamName, index)});
    return names;
}

void Vst2Effect::applyPreset(const std::string& labelOrUri) {
    fail("--preset '" + labelOrUri + "': VST 2.4 plug-ins list no named presets (load a file with --load-preset)");
}

// No value means that the effect does keep a chunk; a text is the reason it does not.
std::optional<std::string> Vst2Effect::noChunkReason() const {
    if (hasFlag(vst::effFlagsProgramChunks)) return std::nullopt;
    return "plug-in does not keep its settings in a chunk";
}

std::int64_t Vst2Effect::chunkSize() const { return static_cast<std::int64_t>(instance_.chunkBlock().size()); }

std::vector<unsigned char> Vst2Effect::chunk() const {
    // The block stays the effect's: its claimed size is checked before a byte is read.
    const std::span<const unsigned char> block = instance_.chunkBlock();
    // A block of exactly kLargestChunk bytes is still copied; one byte more is refused.
    if (block.size() > kLargestChunk) {
        throw RuntimeError(aboutFile(
            path(), "plug-in claims a chunk of " + std::to_string(block.size()) + " bytes, " + beyondLargestChunk()));
    }
    return std::vector<unsigned char>(block.begin(), block.end());
}

void Vst2Effect::setChunk(std::vector<unsigned char> bytes) {
    // The bytes live only until this call returns, as the vector belongs to this method.
    instance_.setChunk(bytes, static_cast<vst::intptr>(bytes.size()));
}

void Vst2Effect::prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) {
    // The context changes first, so that an effect asking for the rate or block size while it
    // handles the requests below gets the new values. The rate travels in the float argument, the
    // block size and precision in the integer one.
    context_.sampleRate = sampleRate;
    context_.blockSize = blockSize;
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
    dispatch(vst::effSetProcessPrecision, 0,
             doublePrecision ? vst::kVstProcessPrecision64 : vst::kVstProcessPrecision32);
}

void Vst2Effect::start() {
    // Switched on before processing is announced; stop undoes the two steps in reverse order.
    dispatch(vst::effMainsChanged, 0, 1);
    dispatch(vst::effStartProcess);
}

void Vst2Effect::stop() {
    dispatch(vst::effStopProcess);
    dispatch(vst::effMainsChanged, 0, 0);
}

void Vst2Effect::process(float* const* inputs, float* const* outputs, std::int32_t frames) {
    instance_.process(inputs, outputs, frames);
}

void Vst2Effect::process(double* const* inputs, double* const* outputs, std::int32_t frames) {
    instance_.process(inputs, outputs, frames);
}

}  // namespace render
