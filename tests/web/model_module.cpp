// The tests' model as a WebAssembly module of its own, built with the same
// toolchain and musl math as tonnerell3.wasm: the reference the node tests
// compare the module's outputs with, bit for bit. Written from the model's
// headers only; it shares no code with the plug-in. The names mirror the
// module's interface under a model_ prefix.
#include <cstdint>
#include <cstring>
// The model's range-for over braced lists needs it; libc++ brings it with
// none of the model's own headers.
#include <initializer_list>

#include "host_value_rules.h"
#include "settings_chunk_model.h"
#include "tone_model.h"

#define MODEL_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

struct ModelInstance {
    model::State state;
    model::Settings settings;
};

}  // namespace

// A new instance: its noise drawn from rand exactly as a new effect instance
// draws it, so a fresh model module and a fresh effect module agree.
MODEL_EXPORT(model_create) ModelInstance* create(double sampleRate) {
    auto* instance = new ModelInstance;
    model::seedFromRand(instance->state);
    instance->settings.sampleRate = static_cast<float>(sampleRate);
    return instance;
}

MODEL_EXPORT(model_destroy) void destroy(ModelInstance* instance) { delete instance; }

// A value from the web interface, taken as a normalised value.
MODEL_EXPORT(model_set_parameter) int setParameter(ModelInstance* instance, std::int32_t index, double value) {
    if (index < 0 || index > 2) return 0;
    model::settingAt(instance->settings, index) = model::fromNormalizedValue(value);
    return 1;
}

MODEL_EXPORT(model_get_parameter) float getParameter(ModelInstance* instance, std::int32_t index) {
    return index < 0 || index > 2 ? 0.0f : model::settingAt(instance->settings, index);
}

MODEL_EXPORT(model_get_chunk) void getChunk(ModelInstance* instance, unsigned char* out) {
    const model::Settings& s = instance->settings;
    const auto bytes = model::chunkOf({s.input, s.treble, s.bass});
    std::memcpy(out, bytes.data(), bytes.size());
}

MODEL_EXPORT(model_set_chunk) int setChunk(ModelInstance* instance, const unsigned char* bytes, std::uint32_t size) {
    if (size < 12) return 0;
    for (std::int32_t index = 0; index < 3; ++index)
        model::settingAt(instance->settings, index) = model::fromSavedSettings(model::floatAt(bytes + 4 * index));
    return 1;
}

MODEL_EXPORT(model_process)
void process(ModelInstance* instance, const float* inL, const float* inR, float* outL, float* outR, std::int32_t frames) {
    model::process(instance->state, instance->settings, inL, inR, outL, outR, frames);
}

MODEL_EXPORT(model_process_double)
void processDouble(ModelInstance* instance, const double* inL, const double* inR, double* outL, double* outR,
                   std::int32_t frames) {
    model::process(instance->state, instance->settings, inL, inR, outL, outR, frames);
}
