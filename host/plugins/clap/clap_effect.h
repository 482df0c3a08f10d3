// A CLAP plug-in instance, created the way a CLAP host does it: the module
// loaded and initialised by the host kit (clap_entry), and the plug-in
// factory's first plug-in made a host kit ClapInstance with the tool's host
// record. The main audio ports are the effect's channels, the params
// extension (by name) its parameters, and the state extension its chunk. A
// value set is handed over at once through params.flush, or with the next
// block while it processes. A refused activation, start or block stops the
// command.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clap_instance.h"
#include "clap_module.h"
#include "plugins/clap/clap_host_objects.h"
#include "plugins/effect.h"

namespace render {

class ClapEffect final : public Effect {
public:
    // Loads the module file at plugin. Throws RuntimeError naming it when the
    // module does not load or initialise, offers no plug-in, or the plug-in
    // does not create or initialise.
    static std::unique_ptr<ClapEffect> load(const std::string& plugin);
    // Stops, deactivates and destroys the plug-in, then leaves the module.
    ~ClapEffect() override;

    std::string effectName() const override { return clapText(descriptor_->name); }
    int numInputs() const override { return inputs_; }
    int numOutputs() const override { return outputs_; }
    bool processes(bool doublePrecision) const override;
    std::vector<ParameterName> parameterNames() const override;
    void setParameter(std::int32_t index, float value) override;
    float parameterValue(std::int32_t index) const override;
    // A CLAP parameter's value is in its own range, as the plug-in declares it.
    ParameterRange parameterRange(std::int32_t index) const override;
    // Its descriptor's id: a build sharing a VST build's state takes that
    // build's .fxp, .fxb and .vstpreset files through its state.
    PresetIdentity presetIdentity() const override { return {std::nullopt, 0, std::nullopt, clapText(descriptor_->id)}; }
    void applyPreset(const std::string& labelOrUri) override;
    std::optional<std::string> noChunkReason() const override;
    std::vector<unsigned char> chunk() const override;
    void setChunk(std::vector<unsigned char> bytes) override;
    // Activates it at that rate and largest block (deactivating it first);
    // throws RuntimeError naming the plug-in when it refuses.
    void prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) override;
    // Activates it if needed and starts processing; throws RuntimeError
    // naming the plug-in when it refuses either.
    void start() override;
    void stop() override;
    // Throws RuntimeError naming the plug-in when it fails the block.
    void process(float* const* inputs, float* const* outputs, std::int32_t frames) override;
    void process(double* const* inputs, double* const* outputs, std::int32_t frames) override;
    Listing listing() override;

private:
    explicit ClapEffect(std::string path) : Effect(std::move(path)) {}
    void open();
    void createInstance();
    // The info of the parameter at index, or null for an index it has not.
    const clap_param_info_t* parameterAt(std::int32_t index) const;
    // The main (first) port's info of a direction, or nothing.
    std::optional<clap_audio_port_info_t> mainPort(bool isInput) const;
    // Activates it unless it is active; throws RuntimeError naming the
    // plug-in when it refuses.
    void activate();
    // The latency --list shows.
    std::string latencyText();
    template <typename Sample>
    void run(Sample* const* inputs, Sample* const* outputs, std::int32_t frames);

    std::string modulePath_;  // absolute, as the module was loaded
    std::unique_ptr<hostkit::ClapModule> module_;  // left last, once the plug-in is destroyed
    const clap_plugin_descriptor_t* descriptor_ = nullptr;
    ToolClapHost host_;
    hostkit::ClapInstance instance_;  // destroyed before the host record goes
    std::vector<clap_param_info_t> parameters_;
    hostkit::ClapEventList changes_;  // the values set while it processes, for the next block
    int inputs_ = 0, outputs_ = 0;
    double sampleRate_ = kDefaultSampleRate;
    std::uint32_t blockSize_ = 0;
};

}  // namespace render
