#include "plugins/vst2/vst2_effect.h"

#include <filesystem>

#include "cli/errors.h"

namespace render {
namespace {

// Plug-ins write at most a few dozen bytes of text; hosts hand out more.
constexpr std::size_t kTextBufferSize = 256;

}  // namespace

std::unique_ptr<Vst2Effect> Vst2Effect::load(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) throw RuntimeError(aboutFile(path, "cannot load plug-in: no such file"));
    // Without a slash the system loader would search its library folders
    // instead of taking the file the user named.
    const std::string loadPath = path.find('/') == std::string::npos ? "./" + path : path;
    std::string reason;
    std::unique_ptr<vsthost::PluginLibrary> library = vsthost::PluginLibrary::open(loadPath, reason);
    if (!library) throw RuntimeError(aboutFile(path, "cannot load plug-in: " + reason));
    const vsthost::PluginEntry entry = library->mainEntry();
    if (entry == nullptr && library->entry("GetPluginFactory") != nullptr)
        throw RuntimeError(aboutFile(path, "a VST3 module, not a VST 2.4 plug-in: name its .vst3 bundle"));
    if (entry == nullptr) throw RuntimeError(aboutFile(path, "not a VST 2.4 plug-in: no VSTPluginMain or main entry"));
    vst::AEffect* effect = entry(&hostCallback);
    if (effect == nullptr) throw RuntimeError(aboutFile(path, "plug-in entry returned no effect"));
    if (effect->magic != vst::kEffectMagic)
        throw RuntimeError(aboutFile(path, "plug-in entry returned a record without the VST effect magic"));
    return std::unique_ptr<Vst2Effect>(new Vst2Effect(path, std::move(library), effect));
}

Vst2Effect::Vst2Effect(std::string path, std::unique_ptr<vsthost::PluginLibrary> library, vst::AEffect* effect)
    : path_(std::move(path)), library_(std::move(library)), effect_(effect) {
    effect_->user = &context_;
    dispatch(vst::effOpen);
}

Vst2Effect::~Vst2Effect() {
    // The effect frees itself on effClose; the library goes after it.
    dispatch(vst::effClose);
}

vst::intptr Vst2Effect::dispatch(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string Vst2Effect::text(vst::int32 opcode, vst::int32 index) const {
    char buffer[kTextBufferSize] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[kTextBufferSize - 1] = '\0';
    return std::string(buffer);
}

vst::intptr Vst2Effect::canDo(const char* capability) const {
    return dispatch(vst::effCanDo, 0, 0, const_cast<char*>(capability));
}

bool Vst2Effect::processes(bool doublePrecision) const {
    if (doublePrecision) return hasFlag(vst::effFlagsCanDoubleReplacing) && effect_->processDoubleReplacing != nullptr;
    return hasFlag(vst::effFlagsCanReplacing) && effect_->processReplacing != nullptr;
}

std::vector<ParameterName> Vst2Effect::parameterNames() const {
    std::vector<ParameterName> names;
    for (vst::int32 index = 0; index < effect_->numParams; ++index)
        names.push_back({index, text(vst::effGetParamName, index)});
    return names;
}

void Vst2Effect::applyPreset(const std::string& labelOrUri) {
    throw RuntimeError(aboutFile(path_, "--preset '" + labelOrUri +
                                            "': VST 2.4 plug-ins list no named presets (load a file with --load-preset)"));
}

std::optional<std::string> Vst2Effect::noChunkReason() const {
    if (hasFlag(vst::effFlagsProgramChunks)) return std::nullopt;
    return "plug-in does not keep its settings in a chunk";
}

std::int64_t Vst2Effect::chunkSize() const {
    void* data = nullptr;
    const vst::intptr size = dispatch(vst::effGetChunk, 0, 0, &data);
    return data == nullptr || size <= 0 ? 0 : static_cast<std::int64_t>(size);
}

std::vector<unsigned char> Vst2Effect::chunk() const {
    void* data = nullptr;
    const vst::intptr size = dispatch(vst::effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    if (static_cast<std::uintmax_t>(size) > kLargestChunk) {
        throw RuntimeError(
            aboutFile(path_, "plug-in claims a chunk of " + std::to_string(size) + " bytes, " + beyondLargestChunk()));
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

void Vst2Effect::setChunk(std::vector<unsigned char> bytes) {
    dispatch(vst::effSetChunk, 0, static_cast<vst::intptr>(bytes.size()), bytes.data());
}

void Vst2Effect::prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) {
    context_.sampleRate = sampleRate;
    context_.blockSize = blockSize;
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
    dispatch(vst::effSetProcessPrecision, 0,
             doublePrecision ? vst::kVstProcessPrecision64 : vst::kVstProcessPrecision32);
}

void Vst2Effect::start() {
    dispatch(vst::effMainsChanged, 0, 1);
    dispatch(vst::effStartProcess);
}

void Vst2Effect::stop() {
    dispatch(vst::effStopProcess);
    dispatch(vst::effMainsChanged, 0, 0);
}

void Vst2Effect::process(float* const* inputs, float* const* outputs, std::int32_t frames) {
    effect_->processReplacing(effect_, const_cast<float**>(inputs), const_cast<float**>(outputs), frames);
}

void Vst2Effect::process(double* const* inputs, double* const* outputs, std::int32_t frames) {
    effect_->processDoubleReplacing(effect_, const_cast<double**>(inputs), const_cast<double**>(outputs), frames);
}

}  // namespace render
