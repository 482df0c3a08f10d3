/*
 * Drives one CLAP plug-in through its life cycle behind the Effect interface. load opens the
 * module, creates the plug-in and reads its extensions, parameters and channel counts; prepare
 * then activates it, start begins processing, process runs blocks and stop undoes both steps. The
 * flags active_ and processing_ record how far the plug-in has come, so that calls and the
 * destructor undo just what was done. They also decide whether a new parameter value is flushed at
 * once or waits in changes_ for the next block.
 */
#include "plugins/clap/clap_effect.h"

#include <filesystem>
#include <type_traits>

#include "cli/errors.h"

namespace render {

std::unique_ptr<ClapEffect> ClapEffect::load(const std::string& plugin) {
    // The constructor is private, which rules out make_unique. Ownership starts before open, so a
    // throw from either step below still runs the destructor.
    std::unique_ptr<ClapEffect> effect(new ClapEffect(plugin));
    effect->open();
    effect->createInstance();
    return effect;
}

void ClapEffect::open() {
    const auto fail = [this](const std::string& what) { throw RuntimeError(aboutFile(path_, what)); };
    std::error_code error;
    // The error_code overload does not throw, so a missing or unreadable path also ends in this
    // message.
    if (!std::filesystem::is_regular_file(path_, error)) fail("no CLAP module of that name");
    // Absolute: the loader searches its own folders for a bare name, and
    // clap_entry.init is told where the module lies.
    modulePath_ = std::filesystem::absolute(path_, error).lexically_normal().string();
    std::string reason;
    module_ = hostkit::ClapModule::open(modulePath_, reason);
    if (!module_) fail("cannot load CLAP module: " + reason);
    const clap_plugin_factory_t* factory = module_->factory();
    if (factory == nullptr || factory->get_plugin_count == nullptr || factory->get_plugin_descriptor == nullptr ||
        factory->create_plugin == nullptr)
        fail("CLAP module has no plug-in factory");
    if (factory->get_plugin_count(factory) < 1) fail("CLAP module offers no plug-in");
    // Points into the module's own memory, so it is valid just as long as module_ stays loaded.
    descriptor_ = factory->get_plugin_descriptor(factory, 0);
    if (descriptor_ == nullptr || descriptor_->id == nullptr) fail("CLAP module's first plug-in has no descriptor");
}

void ClapEffect::createInstance() {
    const auto fail = [this](const std::string& what) { throw RuntimeError(aboutFile(path_, what)); };
    const clap_plugin_factory_t* factory = module_->factory();
    // The plug-in keeps using the host record, so host_ is a member that outlives the destroy
    // call.
    plugin_ = factory->create_plugin(factory, host_.record(), descriptor_->id);
    if (plugin_ == nullptr) fail("CLAP factory did not create the plug-in " + clapText(descriptor_->id));
    // CLAP allows get_extension only once init has been called, so the lookups follow it. If init
    // fails, the destructor still destroys the plug-in.
    if (!plugin_->init(plugin_)) fail("CLAP plug-in did not initialise");
    const auto extension = [this](const char* id) { return plugin_->get_extension(plugin_, id); };
    params_ = static_cast<const clap_plugin_params_t*>(extension(CLAP_EXT_PARAMS));
    state_ = static_cast<const clap_plugin_state_t*>(extension(CLAP_EXT_STATE));
    ports_ = static_cast<const clap_plugin_audio_ports_t*>(extension(CLAP_EXT_AUDIO_PORTS));
    latency_ = static_cast<const clap_plugin_latency_t*>(extension(CLAP_EXT_LATENCY));
    if (params_ != nullptr) {
        // A parameter whose info cannot be read is skipped, so an index in parameters_ may differ
        // from the plug-in's own. The other methods therefore address the plug-in by info.id.
        for (std::uint32_t i = 0; i < params_->count(plugin_); ++i) {
            clap_param_info_t info{};
            if (params_->get_info(plugin_, i, &info)) parameters_.push_back(info);
        }
    }
    const auto channels = [this](bool isInput) {
        const std::optional<clap_audio_port_info_t> port = mainPort(isInput);
        return port ? static_cast<int>(port->channel_count) : 0;
    };
    inputs_ = channels(true);
    outputs_ = channels(false);
}

std::optional<clap_audio_port_info_t> ClapEffect::mainPort(bool isInput) const {
    clap_audio_port_info_t info{};
    // The tests run left to right, so get is reached only when the extension exists and lists a
    // port in this direction.
    if (ports_ == nullptr || ports_->count(plugin_, isInput) < 1 || !ports_->get(plugin_, 0, isInput, &info))
        return std::nullopt;
    return info;
}

ClapEffect::~ClapEffect() {
    // Null when loading failed before the plug-in was created. CLAP wants processing stopped
    // before deactivate, and deactivate before destroy.
    if (plugin_ != nullptr) {
        if (processing_) plugin_->stop_processing(plugin_);
        if (active_) plugin_->deactivate(plugin_);
        plugin_->destroy(plugin_);
    }
    // module_ goes last: deinit, then the unload.
}

bool ClapEffect::processes(bool doublePrecision) const {
    if (!doublePrecision) return true;
    for (bool isInput : {true, false}) {
        const std::optional<clap_audio_port_info_t> port = mainPort(isInput);
        // A direction without a port does not count against 64-bit support; each main port that
        // exists must carry the flag.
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
    // Time 0 places the change at the first frame of the block that receives it.
    changes_.value(0, info->id, static_cast<double>(value));
    // Outside processing the plug-in takes it now, so that its state shows it.
    if (processing_) return;
    hostkit::ClapOutputEvents ignored;
    // params_ cannot be null here: parameterAt found an entry, and parameters_ is filled only
    // through that extension.
    params_->flush(plugin_, changes_.list(), &ignored.output);
    // Without this the next block would deliver the same change a second time.
    changes_.clear();
}

float ClapEffect::parameterValue(std::int32_t index) const {
    const clap_param_info_t* info = parameterAt(index);
    double value = 0.0;
    // An unknown index and a failed get_value both read as 0, so the caller cannot tell them from
    // a real 0.
    return info != nullptr && params_->get_value(plugin_, info->id, &value) ? static_cast<float>(value) : 0.0f;
}

ParameterRange ClapEffect::parameterRange(std::int32_t index) const {
    const clap_param_info_t* info = parameterAt(index);
    if (info == nullptr) return {};
    return {static_cast<float>(info->min_value), static_cast<float>(info->max_value)};
}

void ClapEffect::applyPreset(const std::string& labelOrUri) {
    throw RuntimeError(aboutFile(path_, "--preset '" + labelOrUri +
                                            "': CLAP plug-ins list no named presets the tool can apply"));
}

std::optional<std::string> ClapEffect::noChunkReason() const {
    if (state_ == nullptr) return std::string("the CLAP plug-in has no state extension");
    return std::nullopt;
}

std::vector<unsigned char> ClapEffect::chunk() const {
    if (state_ == nullptr) return {};
    return savedState(*plugin_, *state_, path_);
}

void ClapEffect::setChunk(std::vector<unsigned char> bytes) {
    if (state_ == nullptr || !loadState(*plugin_, *state_, std::move(bytes)))
        throw RuntimeError(aboutFile(path_, "CLAP plug-in refused the state"));
}

// CLAP fixes rate and block size at activation, so an active plug-in has to be stopped first. The
// precision needs no preparation, since the process overload called decides it.
void ClapEffect::prepare(float sampleRate, std::int32_t blockSize, bool /*doublePrecision*/) {
    stop();
    // The rate as a VST 2.4 host hands it: a 32-bit float, widened.
    sampleRate_ = static_cast<double>(sampleRate);
    blockSize_ = static_cast<std::uint32_t>(blockSize);
    activate();
}

void ClapEffect::activate() {
    if (active_) return;
    // The range from 1 to blockSize_ frames lets a block, such as the last one of a file, be
    // shorter than the rest.
    active_ = plugin_->activate(plugin_, sampleRate_, 1, blockSize_);
    if (!active_) {
        throw RuntimeError(aboutFile(path_, "CLAP plug-in refused to activate at " +
                                                std::to_string(static_cast<long>(sampleRate_)) + " Hz"));
    }
}

// Right after prepare the activation is already done and is skipped; after stop it is repeated
// with the stored rate and block size.
void ClapEffect::start() {
    activate();
    if (!processing_) processing_ = plugin_->start_processing(plugin_);
    if (!processing_) throw RuntimeError(aboutFile(path_, "CLAP plug-in refused to start processing"));
}

void ClapEffect::stop() {
    if (processing_) plugin_->stop_processing(plugin_);
    processing_ = false;
    if (active_) plugin_->deactivate(plugin_);
    active_ = false;
}

template <typename Sample>
void ClapEffect::run(Sample* const* inputs, Sample* const* outputs, std::int32_t frames) {
    clap_audio_buffer_t in{};
    clap_audio_buffer_t out{};
    in.channel_count = static_cast<std::uint32_t>(inputs_);
    out.channel_count = static_cast<std::uint32_t>(outputs_);
    // Sets one of the two pointer kinds and leaves the other null, which tells the plug-in the
    // sample width. The casts drop the const on the pointer arrays, which CLAP's struct does not
    // have.
    if constexpr (std::is_same_v<Sample, float>) {
        in.data32 = const_cast<float**>(inputs);
        out.data32 = const_cast<float**>(outputs);
    } else {
        in.data64 = const_cast<double**>(inputs);
        out.data64 = const_cast<double**>(outputs);
    }
    hostkit::ClapOutputEvents ignored;
    clap_process_t data{};
    // In CLAP, -1 means that no steady time is available.
    data.steady_time = -1;
    data.frames_count = static_cast<std::uint32_t>(frames);
    data.audio_inputs = &in;
    data.audio_outputs = &out;
    // Without channels the port count is 0, so the plug-in is not offered an empty buffer.
    data.audio_inputs_count = inputs_ > 0 ? 1 : 0;
    data.audio_outputs_count = outputs_ > 0 ? 1 : 0;
    data.in_events = changes_.list();
    data.out_events = &ignored.output;
    const clap_process_status status = plugin_->process(plugin_, &data);
    // Cleared before the status is looked at, so even a failed block leaves no old changes for the
    // next one.
    changes_.clear();
    if (status == CLAP_PROCESS_ERROR) throw RuntimeError(aboutFile(path_, "CLAP plug-in failed to process a block"));
}

void ClapEffect::process(float* const* inputs, float* const* outputs, std::int32_t frames) {
    run(inputs, outputs, frames);
}

void ClapEffect::process(double* const* inputs, double* const* outputs, std::int32_t frames) {
    run(inputs, outputs, frames);
}

}  // namespace render
