// An LV2 plug-in instance, found and driven through lilv the way an LV2 host
// does it: from its bundle or its URI, with its audio ports as the effect's
// channels and its control input ports as its parameters. It is given no
// host feature, so a plug-in that requires one is refused.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/effect.h"
#include "plugins/lv2/lv2_nodes.h"

namespace render {

class Lv2Effect final : public Effect {
public:
    // The plug-in of the bundle folder bundlePath (its only one), or the one
    // with that URI on LV2_PATH. Throw RuntimeError naming what was given
    // when there is none (or more than one in the bundle), its description
    // is invalid, it requires a host feature, or it has a port of a kind
    // the tool cannot connect.
    static std::unique_ptr<Lv2Effect> fromBundle(const std::string& bundlePath);
    static std::unique_ptr<Lv2Effect> fromUri(const std::string& uri);
    // The files loading the plug-in of the bundle folder (or of the URI,
    // byUri) reads: the bundle's Turtle files, the plug-in's data files and
    // its binary; those lilv finds. Never throws.
    static std::vector<std::string> filesRead(const std::string& plugin, bool byUri);
    // Deactivates and frees the instance, then the world.
    ~Lv2Effect() override;

    std::string effectName() const override;
    int numInputs() const override { return static_cast<int>(audioInputs_.size()); }
    int numOutputs() const override { return static_cast<int>(audioOutputs_.size()); }
    // LV2 audio ports carry 32-bit floats only.
    bool processes(bool doublePrecision) const override { return !doublePrecision; }
    // Each control input port, by its name and by its symbol.
    std::vector<ParameterName> parameterNames() const override;
    void setParameter(std::int32_t index, float value) override;
    float parameterValue(std::int32_t index) const override;
    // The port's minimum and maximum (unbounded where none is given).
    ParameterRange parameterRange(std::int32_t index) const override;
    PresetIdentity presetIdentity() const override { return {}; }
    // Sets the control input ports the preset gives values for (each in
    // its range), passing over values it holds for output ports.
    void applyPreset(const std::string& labelOrUri) override;
    std::optional<std::string> noChunkReason() const override;
    std::vector<unsigned char> chunk() const override { return {}; }
    void setChunk(std::vector<unsigned char>) override {}
    // Instantiates at sampleRate (kept as a 32-bit float, as a VST 2.4 host
    // hands it) on the first call. Throws RuntimeError.
    void prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) override;
    void start() override;
    void stop() override;
    void process(float* const* inputs, float* const* outputs, std::int32_t frames) override;
    void process(double* const* inputs, double* const* outputs, std::int32_t frames) override;
    Listing listing() override;

private:
    struct Preset {
        std::string label;
        std::string uri;
    };
    // The presets related to the plug-in, sorted by label (then URI).
    std::vector<Preset> presets() const;
    // The one of all that labelOrUri names: by URI, then by label as
    // written, then by label in any case. Throws RuntimeError when none or
    // several are left to choose from.
    const Preset& findPreset(const std::vector<Preset>& all, const std::string& labelOrUri) const;

    enum class PortKind { AudioIn, AudioOut, ControlIn, ControlOut, Unconnected };
    struct Port {
        PortKind kind;
        std::string symbol;
        std::string name;
        float minimum, maximum, fallback;  // NaN where the description gives none
    };

    Lv2Effect(std::string path, LilvWorld* world, const LilvPlugin* plugin);
    // Checks the plug-in found in world (its description, required features
    // and binary) and makes the effect of it, which then owns the world.
    static std::unique_ptr<Lv2Effect> create(const std::string& plugin, World world, const LilvPlugin* found);
    void readPorts();

    LilvWorld* world_;
    const LilvPlugin* plugin_;
    LilvInstance* instance_ = nullptr;
    bool active_ = false;
    std::vector<Port> ports_;
    std::vector<float> values_;  // one per port, connected to the control ports
    std::vector<std::uint32_t> audioInputs_, audioOutputs_;
};

}  // namespace render
