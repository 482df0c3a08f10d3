// Drives one build of the plug-in the way a host does and records what it
// does with fixed settings and fixed stimuli, so that the Linux build and the
// two Windows builds can be compared afterwards.
//
//   cross_build_probe [--x87-53-bit] PLUGIN RECORD          settings by setParameter
//   cross_build_probe [--x87-53-bit] PLUGIN RECORD SOURCE   settings restored from SOURCE's chunks
//
// --x87-53-bit (32-bit Windows only) runs with the x87 unit rounding to double
// precision, as hosts built with Microsoft's compiler do; programs built with
// mingw-w64 start with extended precision. The plug-in's own arithmetic is SSE2,
// but the C runtime's 32-bit math functions use the x87 unit.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <float.h>
#endif

#include "aeffect.h"
#include "shared_library.h"
#include "probe_record.h"
#include "vst2_entry.h"

using namespace vst;
using crossbuild::ProbeRecord;
using crossbuild::Rendering;
using crossbuild::SettingsCase;

namespace {

struct Settings {
    float values[3];  // Input, Treble, Bass
    float sampleRate;
};

// Values that are mostly not exact decimals, so that every bit of the chunk
// matters, from the defaults to both ends of every range.
constexpr Settings kSettings[] = {
    {{0.62f, 0.7313f, 0.2871f}, 48000.0f},
    {{0.5f, 0.5f, 0.5f}, 44100.0f},
    {{0.9f, 0.1f, 0.95f}, 96000.0f},
    {{0.35f, 1.0f, 0.0f}, 22050.0f},
    {{0.123f, 0.456f, 0.789f}, 192000.0f},
};

// Seeds the C library's generator before each instance is created, so that
// its noise states are the same on every run of one build.
constexpr unsigned kRandSeed = 20240611;
// Block lengths the stimulus is cut into, in turn: state must carry across calls.
constexpr int kBlockLengths[] = {1, 7, 64, 333, 1024};

intptr VST_CALL hostCallback(AEffect*, int32 opcode, int32, intptr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

intptr dispatch(AEffect* effect, int32 opcode, int32 index = 0, intptr value = 0, void* ptr = nullptr,
                float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// Interleaved stereo noise in [-amplitude, amplitude] for each amplitude in
// turn, built from integers only so that it is the same on every platform.
// The smallest magnitude is amplitude * 2^-32, never zero.
std::vector<double> stimulus(std::initializer_list<double> amplitudes, int framesEach, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<double> samples;
    for (double amplitude : amplitudes)
        for (int i = 0; i < 2 * framesEach; ++i)
            samples.push_back(amplitude * ((double(generator()) + 0.5) / 2147483648.0 - 1.0));
    return samples;
}

// From quiet to far beyond both shapers' limits; nothing the effect treats as tiny.
const std::vector<double> kSignal = stimulus({0.003, 0.2, 0.6, 1.0, 1.5, 4.0}, 1000, 7);
// Silence, values the effect replaces by noise-derived ones, then values just above them.
const std::vector<double> kQuiet = stimulus({0.0, 1e-30, 1e-24, 1e-20}, 400, 11);

struct Instance {
    hostkit::Vst2Entry entry;
    Settings settings;
    std::optional<std::array<unsigned char, 12>> chunk;  // restore this rather than set the values

    // A new instance, started as a host starts one, with the settings applied.
    AEffect* create() const {
        std::srand(kRandSeed);
        AEffect* effect = entry(&hostCallback);
        if (effect == nullptr) return nullptr;
        dispatch(effect, effOpen);
        dispatch(effect, effSetSampleRate, 0, 0, nullptr, settings.sampleRate);
        dispatch(effect, effSetBlockSize, 0, 1024);
        if (chunk) {
            std::array<unsigned char, 12> bytes = *chunk;
            dispatch(effect, effSetChunk, 0, static_cast<intptr>(bytes.size()), bytes.data());
        } else {
            for (int32 i = 0; i < 3; ++i) effect->setParameter(effect, i, settings.values[i]);
        }
        dispatch(effect, effMainsChanged, 0, 1);
        return effect;
    }
};

template <typename Sample>
bool render(const Instance& instance, const std::vector<double>& input, std::vector<Sample>& output) {
    AEffect* effect = instance.create();
    if (effect == nullptr) return false;
    const std::size_t frames = input.size() / 2;
    std::vector<Sample> inL(frames), inR(frames), outL(frames), outR(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        inL[i] = static_cast<Sample>(input[2 * i]);
        inR[i] = static_cast<Sample>(input[2 * i + 1]);
    }
    std::size_t done = 0;
    for (std::size_t block = 0; done < frames; ++block) {
        const std::size_t length =
            std::min<std::size_t>(kBlockLengths[block % std::size(kBlockLengths)], frames - done);
        Sample* inputs[2] = {inL.data() + done, inR.data() + done};
        Sample* outputs[2] = {outL.data() + done, outR.data() + done};
        if constexpr (sizeof(Sample) == sizeof(float))
            effect->processReplacing(effect, inputs, outputs, static_cast<int32>(length));
        else
            effect->processDoubleReplacing(effect, inputs, outputs, static_cast<int32>(length));
        done += length;
    }
    dispatch(effect, effClose);
    output.clear();
    for (std::size_t i = 0; i < frames; ++i) {
        output.push_back(outL[i]);
        output.push_back(outR[i]);
    }
    return true;
}

bool renderBoth(const Instance& instance, const std::vector<double>& input, Rendering& rendering) {
    return render(instance, input, rendering.floatPath) && render(instance, input, rendering.doublePath);
}

// The chunk and parameter values of a freshly set-up instance.
bool saveSettings(const Instance& instance, SettingsCase& result) {
    AEffect* effect = instance.create();
    if (effect == nullptr) return false;
    void* block = nullptr;
    const intptr size = dispatch(effect, effGetChunk, 0, 0, &block);
    const bool ok = size == static_cast<intptr>(result.chunk.size()) && block != nullptr;
    if (ok) std::memcpy(result.chunk.data(), block, result.chunk.size());
    for (int32 i = 0; i < 3; ++i) result.parameters[i] = effect->getParameter(effect, i);
    dispatch(effect, effClose);
    return ok;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "cross_build_probe: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments[0] == "--x87-53-bit") {
#if defined(_WIN32) && !defined(_WIN64)
        _controlfp(_PC_53, _MCW_PC);
#else
        return fail("--x87-53-bit is for 32-bit Windows only");
#endif
        arguments.erase(arguments.begin());
    }
    if (arguments.size() != 2 && arguments.size() != 3)
        return fail("usage: cross_build_probe [--x87-53-bit] PLUGIN RECORD [CHUNK_SOURCE_RECORD]");

    std::string error;
    const auto library = hostkit::SharedLibrary::open(arguments[0], error);
    if (!library) return fail("cannot load " + arguments[0] + ": " + error);
    const auto entry = library->symbol<hostkit::Vst2Entry>("VSTPluginMain");
    if (entry == nullptr) return fail("no entry VSTPluginMain");
    ProbeRecord source;
    if (arguments.size() == 3 && (!crossbuild::readRecord(arguments[2], source) ||
                                  source.cases.size() != std::size(kSettings)))
        return fail("cannot read " + arguments[2]);

    ProbeRecord record;
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        Instance instance{entry, kSettings[i], std::nullopt};
        if (!source.cases.empty()) instance.chunk = source.cases[i].chunk;
        SettingsCase& result = record.cases.emplace_back();
        if (!saveSettings(instance, result)) return fail("no 12-byte chunk");
        if (!renderBoth(instance, kSignal, result.signal) || !renderBoth(instance, kQuiet, result.quiet))
            return fail("the entry returned null");
    }
    if (!crossbuild::writeRecord(arguments[1], record)) return fail("cannot write " + arguments[1]);
    return 0;
}
