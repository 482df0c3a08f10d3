#include "test_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testhost {

vst::intptr HostCallback::versionAnswer = vst::kVstVersion;
std::vector<HostCall> HostCallback::calls;

vst::intptr VST_CALL HostCallback::callback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index,
                                            vst::intptr value, void*, float) {
    calls.push_back({effect, opcode, index, value});
    return opcode == vst::audioMasterVersion ? versionAnswer : 0;
}

const std::string& pluginPath() {
    static const std::string path = [] {
        const char* fromEnvironment = std::getenv("TONNERELL3_PLUGIN");
        return std::string(fromEnvironment != nullptr ? fromEnvironment : "");
    }();
    return path;
}

vsthost::PluginLibrary& pluginLibrary() {
    static std::unique_ptr<vsthost::PluginLibrary> library = [] {
        std::string error;
        auto loaded = vsthost::PluginLibrary::open(pluginPath(), error);
        if (!loaded) {
            std::fprintf(stderr, "cannot load plug-in '%s' (set TONNERELL3_PLUGIN): %s\n", pluginPath().c_str(),
                         error.c_str());
            std::abort();
        }
        return loaded;
    }();
    return *library;
}

Effect::Effect(const char* entryName) {
    vsthost::PluginEntry entry = pluginLibrary().entry(entryName);
    if (entry == nullptr) {
        std::fprintf(stderr, "plug-in has no entry %s\n", entryName);
        std::abort();
    }
    effect_ = entry(&HostCallback::callback);
}

Effect::~Effect() {
    if (effect_ != nullptr) close();
}

vst::intptr Effect::dispatch(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void Effect::process(float* inL, float* inR, float* outL, float* outR, vst::int32 frames) const {
    float* inputs[2] = {inL, inR};
    float* outputs[2] = {outL, outR};
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

void Effect::process(double* inL, double* inR, double* outL, double* outR, vst::int32 frames) const {
    double* inputs[2] = {inL, inR};
    double* outputs[2] = {outL, outR};
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
}

std::vector<unsigned char> Effect::textRequest(vst::int32 opcode, vst::int32 index, std::size_t size,
                                               unsigned char fill) const {
    std::vector<unsigned char> buffer(size, fill);
    dispatch(opcode, index, 0, buffer.data());
    return buffer;
}

std::string Effect::text(vst::int32 opcode, vst::int32 index) const {
    const std::vector<unsigned char> buffer = textRequest(opcode, index, 256, 0);
    return std::string(reinterpret_cast<const char*>(buffer.data()));
}

std::vector<unsigned char> Effect::chunk(bool isPreset) const {
    void* block = nullptr;
    const vst::intptr size = dispatch(vst::effGetChunk, isPreset ? 1 : 0, 0, &block);
    if (size <= 0 || block == nullptr) return {};
    const auto* bytes = static_cast<const unsigned char*>(block);
    return std::vector<unsigned char>(bytes, bytes + size);
}

vst::intptr Effect::setChunk(std::vector<unsigned char> bytes, vst::intptr byteCount, bool isPreset) const {
    return dispatch(vst::effSetChunk, isPreset ? 1 : 0, byteCount, bytes.data());
}

vst::intptr Effect::close() {
    const vst::intptr answer = dispatch(vst::effClose);
    effect_ = nullptr;
    return answer;
}

}  // namespace testhost
