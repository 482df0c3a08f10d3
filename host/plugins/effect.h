// One effect instance as every command uses it, whatever its plug-in format:
// its channels, parameters by name, whole-state chunk, preparation and the
// replacing process calls. Vst2Effect, Lv2Effect, Vst3Effect and ClapEffect
// map their formats onto it; loadEffect picks the format from what --plugin names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/errors.h"
#include "plugins/listing_text.h"

namespace render {

// The largest chunk the tool takes from a plug-in or a file (16 MiB); a
// plug-in claiming more is refused rather than believed.
inline constexpr std::size_t kLargestChunk = std::size_t{1} << 24;

// The rate an effect is told when no sound file gives one: before a command
// prepares it, for --list and --save-chunk, and for --response without --rate.
inline constexpr float kDefaultSampleRate = 44100.0f;

// The largest block an effect is told when --block-size gives none, and
// before a command prepares it.
inline constexpr std::int32_t kDefaultBlockSize = 512;

// The end of every message about a chunk beyond kLargestChunk: "more than
// the largest chunk the tool takes (16777216 bytes)".
inline std::string beyondLargestChunk() {
    return "more than the largest chunk the tool takes (" + std::to_string(kLargestChunk) + " bytes)";
}

// One name a parameter answers to; a parameter may have several (an LV2
// port: its name and its symbol, which is unique in the plug-in).
struct ParameterName {
    std::int32_t index;
    std::string name;
    bool symbol = false;
};

// Who a plug-in is to the preset files of its format: a VST 2.4 plug-in's
// unique id and version, or a VST3 processor's class identifier as the 32
// upper-case hex digits of its four words (the same text on every platform).
// A CLAP plug-in has its descriptor's id, which names no preset file
// itself but may be a build that shares a VST build's state. An LV2
// plug-in has none.
struct PresetIdentity {
    std::optional<std::int32_t> uniqueId;
    std::int32_t version = 0;
    std::optional<std::string> classId;
    std::optional<std::string> clapId = std::nullopt;
};

// The lowest and highest value setParameter takes for a parameter.
struct ParameterRange {
    float lowest = 0.0f;
    float highest = 1.0f;
};

class Effect {
public:
    virtual ~Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // The plug-in as the user named it, for messages.
    const std::string& path() const { return path_; }
    // The effect's own name, for plot titles.
    virtual std::string effectName() const = 0;
    virtual int numInputs() const = 0;
    virtual int numOutputs() const = 0;
    // Whether it has a replacing process call of that sample width.
    virtual bool processes(bool doublePrecision) const = 0;

    // The names its parameters answer to, in index order (findParameter
    // looks them up).
    virtual std::vector<ParameterName> parameterNames() const = 0;
    virtual void setParameter(std::int32_t index, float value) = 0;
    // The value it has now, as setParameter takes it.
    virtual float parameterValue(std::int32_t index) const = 0;
    // What setParameter takes: 0 to 1 (a host's normalised value) unless
    // the format gives each parameter its own range (LV2).
    virtual ParameterRange parameterRange(std::int32_t) const { return {}; }

    // Its identity for preset files (see PresetIdentity).
    virtual PresetIdentity presetIdentity() const = 0;
    // Applies the named preset its description lists, by label (ignoring
    // case) or URI. Throws RuntimeError when it lists no such preset, or
    // its format lists none.
    virtual void applyPreset(const std::string& labelOrUri) = 0;

    // Why it keeps no whole-state chunk, for messages; nothing when it
    // keeps one.
    virtual std::optional<std::string> noChunkReason() const = 0;
    // The chunk; empty when it has none. Throws RuntimeError when it claims
    // more than kLargestChunk bytes.
    virtual std::vector<unsigned char> chunk() const = 0;
    virtual void setChunk(std::vector<unsigned char> bytes) = 0;

    // Tells it the rate and the largest block before processing; the first
    // call may create the instance itself (LV2). Throws RuntimeError.
    virtual void prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) = 0;
    // Switches it on for processing and off again.
    virtual void start() = 0;
    virtual void stop() = 0;
    // Processes frames (at most the prepared block size) from numInputs()
    // input channels into numOutputs() output channels, replacing them.
    virtual void process(float* const* inputs, float* const* outputs, std::int32_t frames) = 0;
    virtual void process(double* const* inputs, double* const* outputs, std::int32_t frames) = 0;

    // What it tells a host about itself, for --list: its format's fields
    // and tables (printListing prints them).
    virtual Listing listing() = 0;

protected:
    explicit Effect(std::string path) : path_(std::move(path)) {}
    // Throws RuntimeError: what, about the plug-in.
    [[noreturn]] void fail(const std::string& what) const { throw RuntimeError(aboutFile(path_, what)); }

private:
    std::string path_;  // as the user gave it
};

// Loads the plug-in that --plugin names: a VST3 bundle (a folder named
// *.vst3), a CLAP module (*.clap), an LV2 bundle (a folder with a
// manifest.ttl) or an LV2 plug-in URI found on LV2_PATH, else a VST 2.4
// library. Throws RuntimeError naming it when it cannot be loaded.
std::unique_ptr<Effect> loadEffect(const std::string& plugin);

// The files loading that plug-in reads, as far as they can be found without
// loading it: the module file (inside a VST3 bundle, the one loadEffect
// opens), or an LV2 plug-in's Turtle files and binary. Never throws; what
// cannot be found is left for loadEffect to report.
std::vector<std::string> pluginFiles(const std::string& plugin);

// Keeps an effect switched on for processing while it lives.
class ProcessingSession {
public:
    explicit ProcessingSession(Effect& effect) : effect_(effect) { effect_.start(); }
    ~ProcessingSession() { effect_.stop(); }
    ProcessingSession(const ProcessingSession&) = delete;
    ProcessingSession& operator=(const ProcessingSession&) = delete;

private:
    Effect& effect_;
};

}  // namespace render
