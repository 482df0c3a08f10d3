/*
 * Drives the first plug-in of a CLAP module through the tool's effect interface. Loading takes two
 * steps: open loads the module and keeps its descriptor, then createInstance makes the instance
 * and caches the parameter infos and main port channel counts that later calls read. Values set
 * collect in changes_, which a flush empties at once or the next block does while the plug-in
 * processes. Preparing stops the plug-in and activates it afresh, starting activates it only if
 * needed, and both sample widths go through one templated run.
 */
#include "plugins/clap/clap_effect.h"

#include <filesystem>

#include "cli/errors.h"

namespace render {

// The effect is owned before either step runs, so a throw from open or createInstance still
// reaches ~ClapEffect, which then destroys an instance that may not have been created.
std::unique_ptr<ClapEffect> ClapEffect::load(const std::string& plugin) {
    std::unique_ptr<ClapEffect> effect(new ClapEffect(plugin));
    effect->open();
    effect->createInstance();
    return effect;
}


void ClapEffect::open() {
    std::error_code error;
    // With an error_code the query returns false instead of throwing, so an unreadable path and a
    // folder end in the same message as a missing file.
    if (!std::filesystem::is_regular_file(path(), error)) fail("no CLAP module of that name");
    // Absolute: the loader searches its own folders for a bare name, and
    // clap_entry.init is told where the module lies.
    modulePath_ = std::filesystem::absolute(path(), error).lexically_normal().string();
    std::string reason;
    module_ = hostkit::ClapModule::open(modulePath_, reason);
    if (!module_) fail("cannot load CLAP module: " + reason);
    const clap_plugin_factory_t* factory = module_->factory();
    if (factory == nullptr || factory->get_plugin_count == nullptr || factory->get_plugin_descriptor == nullptr ||
        factory->create_plugin == nullptr)
        fail("CLAP module has no plug-in factory");
    if (factory->get_plugin_count(factory) < 1) fail("CLAP module offers no plug-in");
    descriptor_ = factory->get_plugin_descriptor(factory, 0);
    // createInstance passes the id to the factory, so a descriptor without one is refused here.
    if (descriptor_ == nullptr || descriptor_->id == nullptr) fail("CLAP module's first plug-in has no descriptor");
}

void ClapEffect::createInstance() {
    std::string reason;
    if (!instance_.create(*module_->factory(), descriptor_->id, host_.record(), reason)) fail(reason);
    const clap_plugin_t* plugin = instance_.plugin;
    if (const clap_plugin_params_t* params = instance_.params) {
        // A parameter whose info is refused is skipped, so an index here can differ from the
        // plug-in's own: if it refuses 1 of 0, 1 and 2, its parameter 2 becomes index 1. Calls to
        // the plug-in therefore go by info.id.
        for (std::uint32_t i = 0; i < params->count(plugin); ++i) {
            clap_param_info_t info{};
            if (params->get_info(plugin, i, &info)) parameters_.push_back(info);
        }
    }
    const auto channels = [this](bool isInput) {
        const std::optional<clap_audio_port_info_t> port = mainPort(isInput);
        // An effect without a main port in that direction counts as having 0 channels.
        return port ? static_cast<int>(port->channel_count) : 0;
    };
    inputs_ = channels(true);
    outputs_ = channels(false);
}

std::optional<clap_audio_port_info_t> ClapEffect::mainPort(bool isInput) const {
    clap_audio_port_info_t info{};
    const clap_plugin_audio_ports_t* ports = instance_.ports;
    if (ports == nullptr || ports->count(instance_.plugin, isInput) < 1 ||
        !ports->get(instance_.plugin, 0, isInput, &info))
        return std::nullopt;
    return info;
}

ClapEffect::~ClapEffect() {
    instance_.destroy();
    // module_ goes last: deinit, then the unload.
}

bool ClapEffect::processes(bool doublePrecision) const {
    if (!doublePrecision) return true;
    for (bool isInput : {true, false}) {
        const std::optional<clap_audio_port_info_t> port = mainPort(isInput);
        // A direction without a main port does not count against 64-bit, so a plug-in with only a
        // 64-bit output passes.
        if (port && (port->flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS) == 0) return false;
    }
    return true;
}

std::vector<ParameterName> ClapEffect::parameterNames() const {
    std::vector<ParameterName> names;
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        names.push_back({static_cast<std::int32_t>(i), clapText(parameters_[i].name)});
    return names;
}

const clap_param_info_t* ClapEffect::parameterAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= parameters_.size()) return nullptr;
    return &parameters_[static_cast<std::size_t>(index)];
}

void ClapEffect::setParameter(std::int32_t index, float value) {
    const clap_param_info_t* info = parameterAt(index);
    if (info == nullptr) return;
    changes_.value(0, info->id, static_cast<double>(value));
    // Outside processing the plug-in takes it now, so that its state shows it.
    if (instance_.processing()) return;
    // An info exists only if createInstance found the params extension, so instance_.params is not
    // null here. The list is cleared after the flush, or the next block would hand the same value
    // over again.
    hostkit::ClapOutputEvents ignored;
    instance_.params->flush(instance_.plugin, changes_.list(), &ignored.output);
    changes_.clear();
}

float ClapEffect::parameterValue(std::int32_t index) const {
    const clap_param_info_t* info = parameterAt(index);
    double value = 0.0;
    // The index is tested first, so an unknown one never reaches the plug-in; it reads as 0, as
    // does a value the plug-in does not give.
    const bool known = info != nullptr && instance_.params->get_value(instance_.plugin, info->id, &value);
    return known ? static_cast<float>(value) : 0.0f;
}

ParameterRange ClapEffect::parameterRange(std::int32_t index) const {
    const clap_param_info_t* info = parameterAt(index);
    if (info == nullptr) return {};
    return {static_cast<float>(info->min_value), static_cast<float>(info->max_value)};
}

void ClapEffect::applyPreset(const std::string& labelOrUri) {
    fail("--preset '" + labelOrUri + "': CLAP plug-ins list no named presets the tool can apply");
}

std::optional<std::string> ClapEffect::noChunkReason() const {
    if (instance_.stateExtension == nullptr) return std::string("the CLAP plug-in has no state extension");
    return std::nullopt;
}

std::vector<unsigned char> ClapEffect::chunk() const {
    if (instance_.stateExtension == nullptr) return {};
    hostkit::ClapOutputStream stream;
    stream.capacity = kLargestChunk;
    const bool saved = instance_.saveState(stream);
    // Overflow is tested before saved: a save cut off at the capacity may report failure as well,
    // and the size is the more exact reason.
    if (stream.overflowed) fail("plug-in's state is " + beyondLargestChunk());
    if (!saved) fail("CLAP plug-in did not save its state");
    return stream.bytes;
}

void ClapEffect::setChunk(std::vector<unsigned char> bytes) {
    hostkit::ClapInputStream stream(std::move(bytes));
    if (!instance_.loadState(stream)) fail("CLAP plug-in refused the state");
}

void ClapEffect::prepare(float sampleRate, std::int32_t blockSize, bool /*doublePrecision*/) {
    // activate() leaves an active plug-in alone, so without this stop a new rate or block size
    // would be stored but not reach the plug-in.
    stop();
    // The rate as a VST 2.4 host hands it: a 32-bit float, widened.
    sampleRate_ = static_cast<double>(sampleRate);
    blockSize_ = static_cast<std::uint32_t>(blockSize);
    activate();
}

void ClapEffect::activate() {
    if (!instance_.active() && !instance_.activate(sampleRate_, 1, blockSize_))
        fail("CLAP plug-in refused to activate at " + std::to_string(static_cast<long>(sampleRate_)) + " Hz");
}

void ClapEffect::start() {
    // After a stop without a new prepare, this activates again at the stored rate and block size.
    activate();
    if (!instance_.processing() && !instance_.startProcessing()) fail("CLAP plug-in refused to start processing");
}

void ClapEffect::stop() { instance_.deactivate(); }

template <typename Sample>
void ClapEffect::run(Sample* const* inputs, Sample* const* outputs, std::int32_t frames) {
    hostkit::ClapOutputEvents ignored;
    const clap_process_status status =
        instance_.process(inputs, static_cast<std::uint32_t>(inputs_), outputs, static_cast<std::uint32_t>(outputs_),
                          static_cast<std::uint32_t>(frames), *changes_.list(), ignored.output);
    // Cleared before the status is tested, so a failed block's values are not sent a second time.
    changes_.clear();
    if (status == CLAP_PROCESS_ERROR) fail("CLAP plug-in failed to process a block");
}

void ClapEffect::process(float* const* inputs, float* const* outputs, std::int32_t frames) {
    run(inputs, outputs, frames);
}

void ClapEffect::process(double* const* inputs, double* const* outputs, std::int32_t frames) {
    run(inputs, outputs, frames);
}

}  // namespace render
