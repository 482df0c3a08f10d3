// The WebAssembly module's C interface, the only names it exports (with
// memory, malloc and free): instances by handle, their parameters and
// settings chunk, both processing widths, and the identity and parameter
// table that pages, the worklet and the WAM plug-in describe themselves
// from. Every function only forwards to TonePlugin or the core's tables;
// a null handle does nothing and answers 0.
#include <cstdint>
#include <new>

#include "identity.h"
#include "parameter_table.h"
#include "settings_chunk.h"
#include "tone_plugin.h"

#define TONNERELL3_EXPORT(name) extern "C" __attribute__((export_name(#name)))

using tonnerell3::web_shell::TonePlugin;
namespace core = tonnerell3::core;

namespace {

const core::ParameterInfo* rowAt(std::int32_t index) {
    return core::isParameterIndex(index) ? &core::kParameters[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// A new instance for sampleRate (noise seeded from the module's rand), or 0
// when memory runs out. Not on the audio path: it allocates.
TONNERELL3_EXPORT(tonnerell3_create) TonePlugin* create(double sampleRate) {
    return new (std::nothrow) TonePlugin(sampleRate);
}

// Frees an instance from tonnerell3_create. Not on the audio path.
TONNERELL3_EXPORT(tonnerell3_destroy) void destroy(TonePlugin* instance) { delete instance; }

// Stores a normalised value (limited to 0..1; not finite: the default); 1
// when index is a parameter's. Any time; used from the next process call.
TONNERELL3_EXPORT(tonnerell3_set_parameter) int setParameter(TonePlugin* instance, std::int32_t index, double value) {
    return instance != nullptr && instance->setParameter(index, value) ? 1 : 0;
}

// The stored value at index; 0 outside the table.
TONNERELL3_EXPORT(tonnerell3_get_parameter) float getParameter(const TonePlugin* instance, std::int32_t index) {
    return instance != nullptr ? instance->parameter(index) : 0.0f;
}

// The settings chunk's size in bytes (12).
TONNERELL3_EXPORT(tonnerell3_chunk_size) std::int32_t chunkSize() { return static_cast<std::int32_t>(core::kChunkSize); }

// Writes the settings chunk to out (tonnerell3_chunk_size bytes).
TONNERELL3_EXPORT(tonnerell3_get_chunk) void getChunk(const TonePlugin* instance, unsigned char* out) {
    if (instance != nullptr && out != nullptr) instance->saveChunk(out);
}

// Restores the settings from size bytes at bytes; 1 when restored, 0 (nothing
// changed) for a block shorter than a chunk.
TONNERELL3_EXPORT(tonnerell3_set_chunk) int setChunk(TonePlugin* instance, const unsigned char* bytes, std::uint32_t size) {
    return instance != nullptr && instance->restoreChunk(bytes, size) ? 1 : 0;
}

// One processing call on the 32-bit path (dithered): frames frames (a render
// quantum is 1 to 128) of both channels; outputs may be the inputs.
// Allocates, locks and throws nothing.
TONNERELL3_EXPORT(tonnerell3_process)
void process(TonePlugin* instance, const float* inL, const float* inR, float* outL, float* outR, std::int32_t frames) {
    if (instance != nullptr) instance->process(inL, inR, outL, outR, frames);
}

// The same on the 64-bit path.
TONNERELL3_EXPORT(tonnerell3_process_double)
void processDouble(TonePlugin* instance, const double* inL, const double* inR, double* outL, double* outR,
                   std::int32_t frames) {
    if (instance != nullptr) instance->process(inL, inR, outL, outR, frames);
}

// Identity texts, NUL-terminated in the module's memory.
TONNERELL3_EXPORT(tonnerell3_name) const char* name() { return core::kEffectName; }
TONNERELL3_EXPORT(tonnerell3_vendor) const char* vendor() { return core::kVendor; }
TONNERELL3_EXPORT(tonnerell3_version) const char* version() { return core::kVersionString; }

// The parameter table, row by row; texts NUL-terminated, null and 0 outside it.
TONNERELL3_EXPORT(tonnerell3_parameter_count) std::int32_t parameterCount() { return core::kNumParameters; }
TONNERELL3_EXPORT(tonnerell3_parameter_name) const char* parameterName(std::int32_t index) {
    return rowAt(index) != nullptr ? rowAt(index)->name : nullptr;
}
TONNERELL3_EXPORT(tonnerell3_parameter_symbol) const char* parameterSymbol(std::int32_t index) {
    return rowAt(index) != nullptr ? rowAt(index)->symbol : nullptr;
}
TONNERELL3_EXPORT(tonnerell3_parameter_default) float parameterDefault(std::int32_t index) {
    return rowAt(index) != nullptr ? rowAt(index)->defaultValue : 0.0f;
}
TONNERELL3_EXPORT(tonnerell3_parameter_minimum) float parameterMinimum(std::int32_t index) {
    return rowAt(index) != nullptr ? rowAt(index)->minValue : 0.0f;
}
TONNERELL3_EXPORT(tonnerell3_parameter_maximum) float parameterMaximum(std::int32_t index) {
    return rowAt(index) != nullptr ? rowAt(index)->maxValue : 0.0f;
}
