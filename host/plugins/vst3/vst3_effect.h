// A VST3 plug-in instance, created the way a VST3 host does it: the module
// binary of a bundle (Name.vst3/Contents/x86_64-linux/Name.so) loaded and
// entered by the host kit, and the factory's first audio effect class made
// a host kit Vst3Instance (component, processor, controller). The main
// audio buses are the effect's channels, the controller's parameters (by
// title) its parameters, and the component's state its chunk. A refused
// set-up, activation, start or block stops the command.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_parameter_changes.h"
#include "plugin_factory.h"
#include "plugins/effect.h"
#include "plugins/vst3/vst3_host_objects.h"
#include "vst3_instance.h"
#include "vst3_module.h"

namespace render {

class Vst3Effect final : public Effect {
public:
    // Loads the bundle folder or module file at plugin. Throws RuntimeError
    // naming it when the module does not load or enter, has no audio effect
    // class, or the class does not create, initialize or offer a processor.
    static std::unique_ptr<Vst3Effect> load(const std::string& plugin);
    // The module file loading plugin opens: plugin itself unless it is a
    // bundle folder, else Contents/<this machine>/<bundle name>.so or the
    // one .so there. Throws RuntimeError naming what the folder holds when
    // there is neither.
    static std::string moduleOf(const std::string& plugin);
    // Stops, terminates and releases everything, then leaves the module.
    ~Vst3Effect() override;

    std::string effectName() const override { return classInfo_.name; }
    int numInputs() const override { return inputs_; }
    int numOutputs() const override { return outputs_; }
    bool processes(bool doublePrecision) const override;
    std::vector<ParameterName> parameterNames() const override;
    // Tells the controller, and the processor with the next block.
    void setParameter(std::int32_t index, float value) override;
    // The controller's normalised value.
    float parameterValue(std::int32_t index) const override;
    PresetIdentity presetIdentity() const override;
    // VST3 plug-ins list no named presets the tool can apply.
    void applyPreset(const std::string& labelOrUri) override;
    std::optional<std::string> noChunkReason() const override { return std::nullopt; }
    std::vector<unsigned char> chunk() const override;
    // The component's setState, then the controller's setComponentState.
    void setChunk(std::vector<unsigned char> bytes) override;
    // Throws RuntimeError naming the plug-in when the processor refuses the
    // set-up.
    void prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) override;
    // setActive and setProcessing; throws RuntimeError naming the plug-in
    // when it refuses either.
    void start() override;
    void stop() override;
    // Throws RuntimeError naming the plug-in when it refuses the block (its
    // outputs then hold nothing of this block).
    void process(float* const* inputs, float* const* outputs, std::int32_t frames) override;
    void process(double* const* inputs, double* const* outputs, std::int32_t frames) override;
    Listing listing() override;

private:
    explicit Vst3Effect(std::string path) : Effect(std::move(path)) {}
    void open(const std::string& modulePath);
    void createInstance();
    // The info of the parameter at index, or null for an index it has not.
    const vst3::ParameterInfo* parameterAt(std::int32_t index) const;
    int mainChannels(vst3::BusDirection direction) const;
    template <typename Sample>
    void run(Sample* const* inputs, Sample* const* outputs, std::int32_t frames);

    std::string modulePath_;
    std::unique_ptr<hostkit::Vst3Module> module_;  // left last, once everything is released
    vst3::IPluginFactory* factory_ = nullptr;
    vst3::PFactoryInfo factoryInfo_{};
    vst3::PClassInfo classInfo_{};
    hostkit::HostApplication host_ = toolHostContext();
    hostkit::Vst3Instance instance_;  // closed before the host context goes
    hostkit::ParameterChanges changes_;  // the values set since the last block
    std::vector<vst3::ParameterInfo> parameters_;
    int inputs_ = 0, outputs_ = 0;
};

}  // namespace render
