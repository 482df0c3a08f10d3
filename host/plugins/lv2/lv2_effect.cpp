/*
 * Runs an LV2 plug-in through lilv behind the Effect interface. fromBundle and fromUri fill a
 * fresh lilv world, pick one plug-in in it and pass both to create, which checks description,
 * required features and binary before it builds the effect and reads its ports. Control values
 * live in values_, indexed by port; prepare connects the plug-in to those elements, so later
 * changes reach it without another call. Audio buffers are connected in process. The order of
 * calls is prepare, start, process, stop. LilvMessages gathers what lilv writes to stderr
 * meanwhile, for use in error messages.
 */
#include "plugins/lv2/lv2_effect.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include "binary_check.h"
#include "cli/errors.h"
#include "plugins/effect_settings.h"
#include "plugins/lv2/lv2_nodes.h"

namespace render {
namespace {

World newWorld(const std::string& plugin) {
    World world(lilv_world_new());
    if (!world) throw RuntimeError(aboutFile(plugin, "cannot start lilv"));
    return world;
}

// lilv writes its complaints about every stray file and broken bundle on
// LV2_PATH to stderr itself, many lines each; they are gathered here while
// it loads, and at most their count and first line are shown.
class LilvMessages {
public:
    // Flushes first, so that text already buffered still goes to the real stderr. The capture file
    // has no name and vanishes once closed. If either descriptor cannot be had, stderr is not
    // redirected and lilv's lines appear as usual.
    LilvMessages() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        capture_ = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (saved_ >= 0 && capture_ >= 0) ::dup2(capture_, STDERR_FILENO);
    }
    // Gives stderr back when an exception leaves the scope before summary() is called; after
    // summary() this does nothing.
    ~LilvMessages() { restore(); }
    LilvMessages(const LilvMessages&) = delete;
    LilvMessages& operator=(const LilvMessages&) = delete;

    // Ends the capture; returns "" or "; lilv reported N problems, the first: LINE".
    std::string summary() {
        // stderr must be back before the file is read, so that the last buffered lines are in it
        // and nothing more is added.
        restore();
        // A second call skips the reading and answers from text_ again, since capture_ is -1 by
        // then.
        if (capture_ >= 0) {
            char buffer[4096];
            ::lseek(capture_, 0, SEEK_SET);
            for (ssize_t got; (got = ::read(capture_, buffer, sizeof buffer)) > 0;) text_.append(buffer, std::size_t(got));
            ::close(capture_);
            capture_ = -1;
        }
        const std::string& text = text_;
        // Each line end counts as one problem: two lines give "lilv reported 2 problems" and the
        // text of the first. Text without a line end counts as none.
        const auto errors = std::count(text.begin(), text.end(), '\n');
        if (errors == 0) return {};
        return "; lilv reported " + std::to_string(errors) + (errors == 1 ? " problem" : " problems") +
               " reading it, the first: " + text.substr(0, text.find('\n'));
    }

    // Every line lilv wrote, once summary() ended the capture.
    const std::string& text() const { return text_; }

private:
    void restore() {
        // saved_ doubles as the mark that stderr is still redirected, so summary() and the
        // destructor can both call this.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    // Held for the object's whole life, because stderr belongs to the process and two threads
    // redirecting it would mix up their saved descriptors. The mutex is recursive since captures
    // nest: fromBundle still holds one when create starts its own. The inner one then saves and
    // restores the outer one's file, so they must end in reverse order.
    std::lock_guard<std::recursive_mutex> held_{standardErrorLock()};  // first in, last out
    int saved_ = -1;
    int capture_ = -1;
    std::string text_;
};

// Loads the bundle folder at bundlePath into world; returns its URI.
std::string loadBundle(LilvWorld* world, const std::string& bundlePath) {
    // Made absolute and free of "." and ".." because onlyPluginOf later compares this bundle's URI
    // with lilv's as plain text.
    std::string folder = std::filesystem::absolute(bundlePath).lexically_normal().string();
    if (folder.back() != '/') folder += '/';  // bundle URIs end in a slash
    const Node bundle(lilv_new_file_uri(world, nullptr, folder.c_str()));
    lilv_world_load_bundle(world, bundle.get());
    // The text belongs to the node, so it is copied into the returned string before the node is
    // freed.
    return lilv_node_as_uri(bundle.get());
}

// The one plug-in the bundle at bundleUri describes; throws RuntimeError
// otherwise.
const LilvPlugin* onlyPluginOf(LilvWorld* world, const std::string& plugin, const std::string& bundleUri,
                               LilvMessages& messages) {
    // The collection and the plug-ins in it belong to the world: they are not freed here, and the
    // returned pointer is good only as long as the world lives.
    const LilvPlugins* all = lilv_world_get_all_plugins(world);
    std::vector<const LilvPlugin*> inBundle;
    std::string uris;
    LILV_FOREACH(plugins, it, all) {
        const LilvPlugin* candidate = lilv_plugins_get(all, it);
        // Plug-ins of other bundles in the same world are passed over.
        if (bundleUri != lilv_node_as_uri(lilv_plugin_get_bundle_uri(candidate))) continue;
        inBundle.push_back(candidate);
        uris.append(uris.empty() ? "" : ", ").append(lilv_node_as_uri(lilv_plugin_get_uri(candidate)));
    }
    // summary() also ends the caller's capture, so stderr is restored before the exception travels
    // up.
    if (inBundle.empty()) throw RuntimeError(aboutFile(plugin, "LV2 bundle describes no plug-in" + messages.summary()));
    if (inBundle.size() > 1) {
        throw RuntimeError(aboutFile(plugin, "LV2 bundle describes " + std::to_string(inBundle.size()) +
                                                 " plug-ins: name one by its URI (" + uris + ")"));
    }
    return inBundle.front();
}

// The plug-in of that URI in world, or null. The URI's node is gone before
// the world may be.
const LilvPlugin* pluginOfUri(LilvWorld* world, const std::string& uri) {
    const Node node(lilv_new_uri(world, uri.c_str()));
    return lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node.get());
}

// The file a file: URI names; "" for none or another kind of URI.
std::string filePath(const LilvNode* uri) {
    // lilv_file_uri_parse returns a string the caller must release with lilv_free, and null when
    // the URI is not a file's. The copy into file is made before that release.
    char* path = uri != nullptr && lilv_node_is_uri(uri) ? lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr) : nullptr;
    const std::string file = path != nullptr ? path : "";
    lilv_free(path);
    return file;
}

// The file of the plug-in's binary; "" when its description names none.
std::string libraryPath(const LilvPlugin* plugin) { return filePath(lilv_plugin_get_library_uri(plugin)); }

// Where lilv looks when LV2_PATH is unset (Debian's lilv; the multiarch
// folder is this machine's).
constexpr const char* kLilvDefaultPath = "~/.lv2:/usr/lib/x86_64-linux-gnu/lv2:/usr/lib/lv2:/usr/local/lib/lv2";

// LV2_PATH with every folder made absolute: lilv cannot map a relative one to
// a URI (and crashes on it). Empty when LV2_PATH is unset.
std::string absoluteLv2Path() {
    const char* given = std::getenv("LV2_PATH");
    if (given == nullptr) return {};
    std::string absolute;
    std::string_view rest = given;
    // Takes one folder per turn. From the working folder /work, "lv2::/opt/lv2/" gives
    // "/work/lv2:/opt/lv2": the first entry is made absolute, the empty one dropped and the last
    // one loses its slash.
    while (!rest.empty()) {
        // Without a further colon, find gives npos, and the minimum makes the rest of the text the
        // last entry.
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        const std::string folder(rest.substr(0, colon));
        // Bounded by the size, as removing more characters than the view has is undefined.
        rest.remove_prefix(std::min(colon + 1, rest.size()));
        if (folder.empty()) continue;
        std::error_code error;
        const bool home = folder[0] == '~';  // lilv expands it itself
        // Making a "~" entry absolute would turn it into a folder named "~" below the working
        // folder, which lilv would no longer expand.
        const std::filesystem::path full =
            home ? std::filesystem::path(folder) : std::filesystem::absolute(folder, error);
        // A folder that cannot be made absolute is passed on as given.
        std::string normal = error ? folder : full.lexically_normal().string();
        // The length test keeps the root folder "/" from becoming empty.
        if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
        absolute.append(absolute.empty() ? "" : ":").append(normal);
    }
    return absolute;
}

// Loads every bundle on path (LV2_PATH made absolute; lilv's default
// places when empty) into world, quietly; returns lilv's complaints as
// LilvMessages::summary gives them. A plug-in of uri found in two bundles
// is taken from the first lilv read, whose binary it then is too (lilv
// would take the binary of either), with a warning naming both.
std::string loadLv2Path(LilvWorld* world, const std::string& path, const std::string& uri) {
    // The option must be set before lilv_world_load_all, which reads it to find the bundles.
    if (!path.empty()) {
        const Node option(lilv_new_string(world, path.c_str()));
        lilv_world_set_option(world, LILV_OPTION_LV2_PATH, option.get());
    }
    LilvMessages messages;
    lilv_world_load_all(world);
    const std::string problems = messages.summary();
    // filesRead passes no URI, so the duplicate handling and its warning are left to fromUri.
    if (uri.empty()) return problems;
    const std::string text = messages.text();
    // The message is found by lilv's exact wording. If that does not match, or the bundles cannot
    // be read from it, the world stays as lilv loaded it and no warning is given.
    const std::size_t duplicate = text.find("Duplicate plugin <" + uri + ">\n");
    if (duplicate == std::string::npos) return problems;
    // "... found in <kept>" and "... and      <ignored> (ignored)" follow.
    const auto bundleAfter = [&text](std::size_t from, const std::string& mark) {
        const std::size_t at = text.find(mark, from);
        if (at == std::string::npos) return std::string();
        const std::size_t start = text.find_first_not_of(' ', at + mark.size());
        // Stops at a space or line end, which cuts off the "(ignored)" after the second bundle. If
        // neither follows, end is npos and substr takes the rest of the text.
        const std::size_t end = text.find_first_of(" \n", start);
        return start == std::string::npos ? std::string() : text.substr(start, end - start);
    };
    const std::string kept = bundleAfter(duplicate, "... found in");
    const std::string ignored = bundleAfter(duplicate, "... and");
    if (kept.empty() || ignored.empty()) return problems;
    const Node ignoredBundle(lilv_new_uri(world, ignored.c_str()));
    // Unloading the ignored bundle removes its statements from the world, so that the plug-in's
    // binary can come only from the kept one.
    lilv_world_unload_bundle(world, ignoredBundle.get());
    const Node keptBundle(lilv_new_uri(world, kept.c_str()));
    const std::string keptPath = filePath(keptBundle.get()), ignoredPath = filePath(ignoredBundle.get());
    // Printed after summary() has ended this function's capture; before that, the warning would
    // land among lilv's own lines.
    std::fprintf(stderr, "%s: warning: %s: on LV2_PATH twice, in %s and in %s: loading the one in %s\n", kToolName,
                 uri.c_str(), keptPath.c_str(), ignoredPath.c_str(), keptPath.c_str());
    return problems;
}

}  // namespace

// Loads this one folder and does not consult LV2_PATH. found points into the world, and moving the
// World hands over its ownership without moving what it points to, so found stays valid in create.
std::unique_ptr<Lv2Effect> Lv2Effect::fromBundle(const std::string& bundlePath) {
    World world = newWorld(bundlePath);
    LilvMessages messages;
    const std::string bundleUri = loadBundle(world.get(), bundlePath);
    const LilvPlugin* found = onlyPluginOf(world.get(), bundlePath, bundleUri, messages);
    return create(bundlePath, std::move(world), found);
}

// Loading problems are kept rather than shown at once: they appear only if the URI is not found,
// when a broken bundle may be the reason.
std::unique_ptr<Lv2Effect> Lv2Effect::fromUri(const std::string& uri) {
    World world = newWorld(uri);
    const std::string path = absoluteLv2Path();
    const std::string problems = loadLv2Path(world.get(), path, uri);
    const LilvPlugin* found = pluginOfUri(world.get(), uri);
    if (found == nullptr) {
        const std::string where = std::getenv("LV2_PATH") == nullptr
                                      ? std::string("in lilv's default places (LV2_PATH is unset): ") + kLilvDefaultPath
                                      : "on LV2_PATH (" + path + ")";
        throw RuntimeError(aboutFile(uri, "no LV2 plug-in of that URI " + where + problems));
    }
    return create(uri, std::move(world), found);
}

// Picks the plug-in the way fromBundle and fromUri do, but builds no effect and reports no errors.
// What goes wrong ends the search, and the files gathered up to then are returned.
std::vector<std::string> Lv2Effect::filesRead(const std::string& plugin, bool byUri) {
    std::vector<std::string> files;
    try {
        World world = newWorld(plugin);
        LilvMessages quiet;  // loading says it all again
        const LilvPlugin* found =
            byUri ? (loadLv2Path(world.get(), absoluteLv2Path(), {}), pluginOfUri(world.get(), plugin))
                  : onlyPluginOf(world.get(), plugin, loadBundle(world.get(), plugin), quiet);
        if (found == nullptr) return files;
        // Every Turtle file of the bundle (the manifest, the description,
        // presets), the plug-in's data files wherever they are, its binary.
        const std::filesystem::path bundle = filePath(lilv_plugin_get_bundle_uri(found));
        std::error_code error;
        // The error code keeps an unreadable folder from throwing: the walk just ends, and the
        // data files and the binary are still added.
        for (auto it = std::filesystem::recursive_directory_iterator(bundle, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().extension() == ".ttl") files.push_back(it->path().string());
        }
        const LilvNodes* data = lilv_plugin_get_data_uris(found);
        LILV_FOREACH(nodes, it, data) files.push_back(filePath(lilv_nodes_get(data, it)));
        files.push_back(libraryPath(found));
    } catch (const std::exception&) {
        // Loading reports what is wrong.
    }
    // filePath gives an empty string for a URI that names no local file; those entries are dropped
    // here.
    files.erase(std::remove(files.begin(), files.end(), std::string()), files.end());
    return files;
}

// Checks from the cheapest to the loading of the binary's facts, and takes over the world. Until
// release() the World frees it on a throw; after that the effect's destructor does, also when
// readPorts throws.
std::unique_ptr<Lv2Effect> Lv2Effect::create(const std::string& plugin, World world, const LilvPlugin* found) {
    LilvMessages verifying;
    if (!lilv_plugin_verify(found))
        throw RuntimeError(aboutFile(plugin, "LV2 plug-in's description is invalid" + verifying.summary()));
    // Ends the capture here, since verifying itself lives until create returns.
    verifying.summary();
    const Nodes required(lilv_plugin_get_required_features(found));
    // Any required feature is refused, because prepare passes the plug-in an empty feature list.
    if (lilv_nodes_size(required.get()) > 0) {
        throw RuntimeError(aboutFile(plugin, "LV2 plug-in requires host features the tool does not offer: " +
                                                 nodeList(required.get())));
    }
    // lilv hands the binary to the system loader itself, unchecked.
    const std::string library = libraryPath(found);
    std::error_code error;
    std::optional<std::string> problem = hostkit::binaryProblem(library);
    // For a missing file this message replaces whatever binaryProblem said. The error code form of
    // exists does not throw.
    if (!library.empty() && !std::filesystem::exists(library, error)) problem = "no such file";
    if (problem) throw RuntimeError(aboutFile(plugin, "cannot load the LV2 plug-in's library " + library + ": " + *problem));
    std::unique_ptr<Lv2Effect> effect(new Lv2Effect(plugin, world.release(), found));
    effect->readPorts();
    return effect;
}

Lv2Effect::Lv2Effect(std::string path, LilvWorld* world, const LilvPlugin* plugin)
    : Effect(std::move(path)), world_(world), plugin_(plugin) {}

// The order matters: an active instance is deactivated before it is freed, and the world goes last
// because plugin_ belongs to it.
Lv2Effect::~Lv2Effect() {
    if (instance_ != nullptr) {
        if (active_) lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
    lilv_world_free(world_);
}

// Sorts each port into a kind and sets the starting control values. ports_ and values_ get one
// entry for every port, of whatever kind, so a parameter's index is its LV2 port index.
void Lv2Effect::readPorts() {
    const std::uint32_t count = lilv_plugin_get_num_ports(plugin_);
    std::vector<float> minimum(count), maximum(count), fallback(count);
    // lilv gives NaN for a limit or default the description leaves out, which is why the values
    // are tested with isnan later.
    lilv_plugin_get_port_ranges_float(plugin_, minimum.data(), maximum.data(), fallback.data());
    const Node audio(lilv_new_uri(world_, LILV_URI_AUDIO_PORT));
    const Node control(lilv_new_uri(world_, LILV_URI_CONTROL_PORT));
    const Node input(lilv_new_uri(world_, LILV_URI_INPUT_PORT));
    const Node output(lilv_new_uri(world_, LILV_URI_OUTPUT_PORT));
    const Node optional(lilv_new_uri(world_, LV2_CORE__connectionOptional));
    for (std::uint32_t index = 0; index < count; ++index) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, index);
        const bool isInput = lilv_port_is_a(plugin_, port, input.get());
        const bool isOutput = lilv_port_is_a(plugin_, port, output.get());
        // Starts as Unconnected and stays so for an optional port of another type, which prepare
        // then connects to null.
        Port info{PortKind::Unconnected,
                  lilv_node_as_string(lilv_port_get_symbol(plugin_, port)),
                  "",
                  minimum[index],
                  maximum[index],
                  fallback[index]};
        // The name is a node the caller must free, hence the Node, while the symbol above belongs
        // to the port.
        const Node name(lilv_port_get_name(plugin_, port));
        if (name) info.name = lilv_node_as_string(name.get());
        if (lilv_port_is_a(plugin_, port, audio.get()) && (isInput || isOutput)) {
            info.kind = isInput ? PortKind::AudioIn : PortKind::AudioOut;
            (isInput ? audioInputs_ : audioOutputs_).push_back(index);
        } else if (lilv_port_is_a(plugin_, port, control.get()) && (isInput || isOutput)) {
            info.kind = isInput ? PortKind::ControlIn : PortKind::ControlOut;
        } else if (!lilv_port_has_property(plugin_, port, optional.get())) {
            fail("LV2 port " + std::to_string(index) + " (" + info.symbol +
                 ") is neither audio nor control: the tool cannot connect it");
        }
        ports_.push_back(info);
    }
    // A control without a default starts at its minimum, else at 0.
    values_.resize(count, 0.0f);
    // values_ must keep its size from here on, since prepare gives the plug-in the addresses of
    // its elements.
    for (std::uint32_t index = 0; index < count; ++index) {
        const Port& port = ports_[index];
        // With no default and a minimum of 0.2 the control starts at 0.2; with neither, at 0.
        values_[index] = !std::isnan(port.fallback) ? port.fallback : !std::isnan(port.minimum) ? port.minimum : 0.0f;
    }
}

std::string Lv2Effect::effectName() const {
    return nodeText(Node(lilv_plugin_get_name(plugin_)));
}

std::vector<ParameterName> Lv2Effect::parameterNames() const {
    std::vector<ParameterName> names;
    // Each control input is listed twice under one index, by name and by symbol. Indices can have
    // gaps: with audio ports at 0 and 1, the first control is 2.
    for (std::size_t index = 0; index < ports_.size(); ++index) {
        const Port& port = ports_[index];
        if (port.kind != PortKind::ControlIn) continue;
        names.push_back({static_cast<std::int32_t>(index), port.name});
        names.push_back({static_cast<std::int32_t>(index), port.symbol, true});
    }
    return names;
}

// Stores the value as given, without holding it to parameterRange. Once prepare has run, the
// plug-in reads this very element on its next run. An index outside the ports is ignored.
void Lv2Effect::setParameter(std::int32_t index, float value) {
    if (index >= 0 && static_cast<std::size_t>(index) < values_.size())
        values_[static_cast<std::size_t>(index)] = value;
}

float Lv2Effect::parameterValue(std::int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < values_.size() ? values_[static_cast<std::size_t>(index)]
                                                                          : 0.0f;
}

// Limits left out become infinite, so a control with minimum 0 and no maximum gives 0 to infinity
// and comparisons need no NaN case.
ParameterRange Lv2Effect::parameterRange(std::int32_t index) const {
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    if (index < 0 || static_cast<std::size_t>(index) >= ports_.size()) return {};
    const Port& port = ports_[static_cast<std::size_t>(index)];
    return {std::isnan(port.minimum) ? -kUnbounded : port.minimum, std::isnan(port.maximum) ? kUnbounded : port.maximum};
}

// Always gives a reason, so captions read the settings from the control ports and loading a chunk
// is refused.
std::optional<std::string> Lv2Effect::noChunkReason() const {
    return "LV2 plug-in keeps no chunk: its settings are its control ports (" + settingFlags() + ")";
}

void Lv2Effect::prepare(float sampleRate, std::int32_t, bool) {
    // The instance is made once: a later call returns here and keeps the first sample rate. Block
    // size and precision are not used.
    if (instance_ != nullptr) return;
    // The list ends at its first null, so this one offers no features.
    static const LV2_Feature* const kNoFeatures[] = {nullptr};
    LilvMessages messages;  // lilv's own lines on a library that does not load
    instance_ = lilv_plugin_instantiate(plugin_, static_cast<double>(sampleRate), kNoFeatures);
    if (instance_ == nullptr) {
        fail("LV2 plug-in did not instantiate at " +
             std::to_string(static_cast<long>(sampleRate)) + " Hz" +
             messages.summary());
    }
    // Controls are connected once, as their storage stays put. Audio ports are left to process,
    // whose buffers are known only then.
    for (std::uint32_t index = 0; index < ports_.size(); ++index) {
        const PortKind kind = ports_[index].kind;
        if (kind == PortKind::ControlIn || kind == PortKind::ControlOut)
            lilv_instance_connect_port(instance_, index, &values_[index]);
        else if (kind == PortKind::Unconnected)
            lilv_instance_connect_port(instance_, index, nullptr);
    }
}

void Lv2Effect::start() {
    // active_ keeps activate and deactivate paired, so repeated calls to start or stop do nothing.
    if (instance_ == nullptr || active_) return;
    lilv_instance_activate(instance_);
    active_ = true;
}

void Lv2Effect::stop() {
    if (instance_ == nullptr || !active_) return;
    lilv_instance_deactivate(instance_);
    active_ = false;
}

// Needs prepare and start first, as instance_ is used without a check. inputs and outputs must
// hold one buffer for each audio port of that direction, in port order. Connecting on every call
// lets the caller pass different buffers each time.
void Lv2Effect::process(float* const* inputs, float* const* outputs, std::int32_t frames) {
    for (std::size_t k = 0; k < audioInputs_.size(); ++k)
        lilv_instance_connect_port(instance_, audioInputs_[k], inputs[k]);
    for (std::size_t k = 0; k < audioOutputs_.size(); ++k)
        lilv_instance_connect_port(instance_, audioOutputs_[k], outputs[k]);
    lilv_instance_run(instance_, static_cast<std::uint32_t>(frames));
}

void Lv2Effect::process(double* const*, double* const*, std::int32_t) {
    // Never called: processes(true) is false, which the commands check first.
}

}  // namespace render
