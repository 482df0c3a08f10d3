/*
 * Finds and enters a VST3 module, creates its first audio effect class and drives it through
 * component, processor and controller. Loading runs moduleOf, open and createInstance in that
 * order, each needing what the one before found; the parameter list and channel counts are read
 * once there and reused afterwards. Rendering goes through prepare, start, process for each block
 * and stop. A parameter value reaches the controller at once but waits in changes_ until the next
 * block takes it to the processor.
 */
#include "plugins/vst3/vst3_effect.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "cli/errors.h"
#include "plugins/vst3/vst3_class_id.h"

namespace render {
namespace {

// The bundle's folder for this machine's modules.
#if defined(__aarch64__)
constexpr const char* kArchitecture = "aarch64-linux";
#elif defined(__arm__)
constexpr const char* kArchitecture = "armv7l-linux";
#elif defined(__i386__)
constexpr const char* kArchitecture = "i386-linux";
#else
// Any machine not named above is taken to be x86_64.
constexpr const char* kArchitecture = "x86_64-linux";
#endif

// The names in folder whose extension is extension (any when empty), sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code given, a folder that is missing or cannot be opened yields no entries
    // instead of a throw, so the caller sees an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (extension.empty() || entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the error messages the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    // The separator goes before each name but the first: "a.so" and "b.so" give "a.so, b.so".
    for (const std::string& name : names) text.append(text.empty() ? "" : ", ").append(name);
    return text.empty() ? "nothing" : text;
}

}  // namespace

// Anything that is not a folder, even a path that does not exist, comes back unchanged, and open
// reports it if it is missing. For a bundle the module bearing the bundle's name wins, then a lone
// .so under another name; with several others no choice is made.
std::string Vst3Effect::moduleOf(const std::string& plugin) {
    const std::filesystem::path path(plugin);
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return plugin;
    // Name.vst3/Contents/x86_64-linux/Name.so; a bundle renamed or copied
    // keeps its module's old name, which is taken when it is the only one.
    const std::string stem =
        std::filesystem::path(path.lexically_normal().string() + "/").parent_path().stem().string();
    const std::filesystem::path folder = path / "Contents" / kArchitecture;
    const std::filesystem::path named = folder / (stem + ".so");
    if (std::filesystem::exists(named, error)) return named.string();
    const std::vector<std::string> modules = namesIn(folder, ".so");
    if (modules.size() == 1) return (folder / modules.front()).string();
    if (modules.empty()) {
        throw RuntimeError(aboutFile(plugin, "VST3 bundle has no module " + named.string() + " nor another .so in " +
                                                 folder.string() + "; its Contents holds " +
                                                 joined(namesIn(path / "Contents", ""))));
    }
    throw RuntimeError(aboutFile(plugin, "VST3 bundle has no module " + named.string() + ", and " + folder.string() +
                                             " holds " + std::to_string(modules.size()) + " others (" +
                                             joined(modules) + "): which is the plug-in is not known"));
}

std::unique_ptr<Vst3Effect> Vst3Effect::load(const std::string& plugin) {
    // The object exists before anything is loaded, so a throw from either step below runs the
    // destructor, which gives back what had been obtained by then.
    std::unique_ptr<Vst3Effect> effect(new Vst3Effect(plugin));
    effect->open(moduleOf(plugin));
    effect->createInstance();
    return effect;
}


void Vst3Effect::open(const std::string& modulePath) {
    modulePath_ = modulePath;
    std::error_code error;
    // When moduleOf returned the user's own path, the message speaks of that path; otherwise the
    // bundle exists and only the module inside it is missing.
    if (!std::filesystem::exists(modulePath_, error))
        fail(modulePath_ == path() ? "no VST3 bundle or module of that name" : "VST3 bundle has no module " + modulePath_);
    std::string reason;
    hostkit::Vst3Module::Failure failure = hostkit::Vst3Module::Failure::none;
    // The failure kind is tested before the null module, because the last message would otherwise
    // cover load and entry failures too.
    module_ = hostkit::Vst3Module::open(modulePath_, reason, &failure);
    // The kit's reason names the entry: "no ModuleEntry", "ModuleEntry answered false".
    if (failure == hostkit::Vst3Module::Failure::load) fail("cannot load VST3 module: " + reason);
    if (failure == hostkit::Vst3Module::Failure::entryRefused) fail("VST3 module's " + reason);
    if (!module_) fail("not a VST3 module: " + reason);
    // This reference is held for the life of the effect, as the listing asks the factory again,
    // and is released in the destructor.
    factory_ = module_->factory();
    if (factory_ == nullptr) fail("VST3 module's GetPluginFactory returned no factory");
    factory_->getFactoryInfo(&factoryInfo_);
}

void Vst3Effect::createInstance() {
    bool found = false;
    for (vst3::int32 i = 0; i < factory_->countClasses() && !found; ++i) {
        vst3::PClassInfo info{};
        if (factory_->getClassInfo(i, &info) != vst3::kResultOk) continue;
        // The plug-in fills these arrays and may leave out the terminator. Ending them here lets
        // the comparison below, effectName and the listing read them as plain C strings.
        info.category[vst3::PClassInfo::kCategorySize - 1] = '\0';
        info.name[vst3::PClassInfo::kNameSize - 1] = '\0';
        if (std::string(info.category) == vst3::kVstAudioEffectClass) {
            classInfo_ = info;
            found = true;
        }
    }
    if (!found) fail("VST3 module has no audio effect class");
    std::string reason;
    // The cap on state size goes to the instance as well, the same one that chunk and setChunk
    // work under.
    if (!instance_.create(*factory_, classInfo_.cid, &host_, reason, kLargestChunk)) fail(reason);
    // Without a controller the list stays empty. A parameter whose info is refused is left out, so
    // an index here is a place in parameters_, not the controller's own: if the second of three is
    // refused, index 1 means the third. Calls to the controller therefore use the id.
    if (vst3::IEditController* controller = instance_.controller) {
        for (vst3::int32 i = 0; i < controller->getParameterCount(); ++i) {
            vst3::ParameterInfo info{};
            if (controller->getParameterInfo(i, info) == vst3::kResultOk) parameters_.push_back(info);
        }
    }
    inputs_ = mainChannels(vst3::kInput);
    outputs_ = mainChannels(vst3::kOutput);
}

// Counts the channels of bus 0 alone, so further buses such as a side chain add nothing. No bus,
// or one that gives no info, counts as 0 channels, and prepare then leaves that direction
// inactive.
int Vst3Effect::mainChannels(vst3::BusDirection direction) const {
    vst3::IComponent* component = instance_.component;
    if (component->getBusCount(vst3::kAudio, direction) < 1) return 0;
    vst3::BusInfo bus{};
    if (component->getBusInfo(vst3::kAudio, direction, 0, bus) != vst3::kResultOk) return 0;
    return bus.channelCount;
}

// The instance and the factory run code inside the module, so both must be let go while it is
// still loaded. The factory is null when opening failed early.
Vst3Effect::~Vst3Effect() {
    instance_.close();
    if (factory_ != nullptr) factory_->release();
    // module_ goes last: ModuleExit, then the unload.
}

bool Vst3Effect::processes(bool doublePrecision) const {
    const vst3::int32 size = doublePrecision ? vst3::kSample64 : vst3::kSample32;
    return instance_.processor->canProcessSampleSize(size) == vst3::kResultOk;
}

std::vector<ParameterName> Vst3Effect::parameterNames() const {
    std::vector<ParameterName> names;
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        names.push_back({static_cast<std::int32_t>(i), asciiText(parameters_[i].title)});
    return names;
}

// The pointer leads into parameters_, which only createInstance fills, so it stays good for the
// life of the effect. The methods below also lean on null here: a found parameter proves that
// there is a controller.
const vst3::ParameterInfo* Vst3Effect::parameterAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= parameters_.size()) return nullptr;
    return &parameters_[static_cast<std::size_t>(index)];
}

void Vst3Effect::setParameter(std::int32_t index, float value) {
    const vst3::ParameterInfo* info = parameterAt(index);
    // An unknown index is ignored without an error; parameterValue answers 0 for one.
    if (info == nullptr) return;
    instance_.controller->setParamNormalized(info->id, value);
    changes_.set(info->id, value);
}

float Vst3Effect::parameterValue(std::int32_t index) const {
    const vst3::ParameterInfo* info = parameterAt(index);
    return info != nullptr ? static_cast<float>(instance_.controller->getParamNormalized(info->id)) : 0.0f;
}

PresetIdentity Vst3Effect::presetIdentity() const { return {std::nullopt, 0, classIdText(classInfo_.cid)}; }

void Vst3Effect::applyPreset(const std::string& labelOrUri) {
    fail("--preset '" + labelOrUri + "': VST3 plug-ins list no named presets (load a file with --load-preset)");
}

std::vector<unsigned char> Vst3Effect::chunk() const {
    // The stream refuses writes past the cap and remembers it. That mark is tested before the
    // plug-in's answer, since a plug-in may report either success or failure after a refused
    // write, and the size is the more useful reason.
    hostkit::MemoryStream state = stateStream();
    const vst3::tresult result = instance_.component->getState(&state);
    if (state.overflowed) {
        fail("plug-in's state is " + beyondLargestChunk());
    }
    if (result != vst3::kResultOk) fail("VST3 component did not hand over its state");
    return state.bytes;
}

void Vst3Effect::setChunk(std::vector<unsigned char> bytes) {
    // The bytes are copied here because the controller needs them again below; the second stream
    // takes them over and starts at their beginning, however far the component read in the first.
    hostkit::MemoryStream state = stateStream(bytes);
    if (instance_.component->setState(&state) != vst3::kResultOk) fail("VST3 component refused the state");
    if (instance_.controller != nullptr) {
        hostkit::MemoryStream copy = stateStream(std::move(bytes));
        instance_.controller->setComponentState(&copy);
    }
}

void Vst3Effect::prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) {
    const vst3::int32 sampleSize = doublePrecision ? vst3::kSample64 : vst3::kSample32;
    vst3::SpeakerArrangement in = inputs_ == 1 ? vst3::SpeakerArr::kMono : vst3::SpeakerArr::kStereo;
    vst3::SpeakerArrangement out = outputs_ == 1 ? vst3::SpeakerArr::kMono : vst3::SpeakerArr::kStereo;
    // A direction without channels is passed as zero buses, so the arrangement chosen for it above
    // is not used.
    instance_.processor->setBusArrangements(&in, inputs_ > 0 ? 1 : 0, &out, outputs_ > 0 ? 1 : 0);
    // The rate as a VST 2.4 host hands it: a 32-bit float, widened.
    if (instance_.setupProcessing({vst3::kOffline, sampleSize, blockSize, static_cast<double>(sampleRate)}) !=
        vst3::kResultOk)
        fail("VST3 processor refused to process at " + std::to_string(static_cast<long>(sampleRate)) + " Hz");
    if (inputs_ > 0) instance_.component->activateBus(vst3::kAudio, vst3::kInput, 0, 1);
    if (outputs_ > 0) instance_.component->activateBus(vst3::kAudio, vst3::kOutput, 0, 1);
}

// The instance records the plug-in's answers: whatever it did not accept stops the command.
void Vst3Effect::start() {
    // A state already reached is not requested again, so calling start twice is harmless.
    // Activation has to come first, as VST3 allows processing only in an active component.
    if (!instance_.active()) instance_.setActive(true);
    if (!instance_.active()) fail("VST3 component refused to activate");
    if (!instance_.processing()) instance_.setProcessing(true);
    if (!instance_.processing()) fail("VST3 processor refused to start processing");
}

void Vst3Effect::stop() {
    // The reverse of start, each step taken only if it is in force, so stop also suits an effect
    // that never started or got only as far as activation.
    if (instance_.processing()) instance_.setProcessing(false);
    if (instance_.active()) instance_.setActive(false);
}

// One body for both precisions; the sample type must be the one that prepare announced to the
// processor.
template <typename Sample>
void Vst3Effect::run(Sample* const* inputs, Sample* const* outputs, std::int32_t frames) {
    const vst3::tresult answer =
        instance_.process(inputs, inputs_, outputs, outputs_, frames, changes_.empty() ? nullptr : &changes_);
    // Cleared before the answer is looked at, so that the values go out with one block only, even
    // when that block is refused.
    changes_.clear();
    if (answer != vst3::kResultOk) fail("VST3 processor refused to process a block");
}

void Vst3Effect::process(float* const* inputs, float* const* outputs, std::int32_t frames) {
    run(inputs, outputs, frames);
}

void Vst3Effect::process(double* const* inputs, double* const* outputs, std::int32_t frames) {
    run(inputs, outputs, frames);
}

}  // namespace render
