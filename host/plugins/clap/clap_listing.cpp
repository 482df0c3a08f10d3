// --list for a CLAP plug-in: what its descriptor and extensions tell a host.
#include "cli/errors.h"
#include "plugins/clap/clap_effect.h"

namespace render {
namespace {

// "audio-effect, equalizer, stereo"; "none" for none.
std::string featureList(const char* const* features) {
    std::string list;
    // The array ends at its first null entry; a null array gives no features, like an empty one.
    for (const char* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        list += (list.empty() ? "" : ", ") + std::string(*feature);
    return list.empty() ? "none" : list;
}

// The audio port and parameter flags --list names.
constexpr FlagName kPortFlags[] = {
    {CLAP_AUDIO_PORT_IS_MAIN, "main"},
    {CLAP_AUDIO_PORT_SUPPORTS_64BITS, "64-bit"},
    {CLAP_AUDIO_PORT_PREFERS_64BITS, "prefers-64-bit"},
    {CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE, "common-sample-size"},
};

constexpr FlagName kParameterFlags[] = {
    {CLAP_PARAM_IS_STEPPED, "stepped"},         {CLAP_PARAM_IS_PERIODIC, "periodic"},
    {CLAP_PARAM_IS_HIDDEN, "hidden"},           {CLAP_PARAM_IS_READONLY, "read-only"},
    {CLAP_PARAM_IS_BYPASS, "bypass"},           {CLAP_PARAM_IS_AUTOMATABLE, "automatable"},
    {CLAP_PARAM_IS_MODULATABLE, "modulatable"},
};

}  // namespace

// CLAP asks for the latency of an active plug-in only: one that is not is
// activated for the question (at the rate and block it was last prepared
// for, or the tool's defaults) and deactivated again.
std::string ClapEffect::latencyText() {
    const clap_plugin_t* plugin = instance_.plugin;
    // Without the latency extension there is nothing to ask, so the plug-in is not activated for
    // it.
    if (instance_.latency == nullptr) return "none";
    // blockSize_ is 0 until the first prepare, and the default of 512 stands in for it.
    const std::uint32_t block = blockSize_ > 0 ? blockSize_ : static_cast<std::uint32_t>(kDefaultBlockSize);
    // An active plug-in is not activated again, and activatedHere stays false, so that the end of
    // this method leaves it running. The test after this line asks for the state anew and so
    // catches a refused activation.
    const bool activatedHere = !instance_.active() && instance_.activate(sampleRate_, 1, block);
    if (!instance_.active()) return "not known (the plug-in did not activate)";
    const std::uint32_t samples = instance_.latency->get(plugin);
    if (activatedHere) instance_.deactivate();
    return std::to_string(samples) + " samples";
}

// The descriptor, channel counts and parameter infos were kept from loading; latency, state, ports
// and current values are asked of the plug-in now. The latency question may activate it for a
// moment, so the call is not a mere read.
Listing ClapEffect::listing() {
    Listing listing;
    listing.field("Format", "CLAP");
    listing.field("Module", modulePath_);
    const clap_version_t& version = descriptor_->clap_version;
    listing.field("Id", clapText(descriptor_->id));
    listing.field("Name", clapText(descriptor_->name));
    std::string vendor = clapText(descriptor_->vendor);
    // Null and empty contacts are left out, so no stray comma follows the vendor's name.
    for (const char* contact : {descriptor_->url, descriptor_->support_url})
        if (!clapText(contact).empty()) vendor += ", " + clapText(contact);
    listing.field("Vendor", vendor);
    // The plug-in's own version comes first, then in brackets the CLAP version its descriptor
    // states.
    listing.field("Version", clapText(descriptor_->version) + " (CLAP " + std::to_string(version.major) + "." +
                                 std::to_string(version.minor) + "." + std::to_string(version.revision) + ")");
    // The test through clapText also rules out null, so the bare pointer can be passed on.
    if (!clapText(descriptor_->description).empty()) listing.field("Description", descriptor_->description);
    listing.field("Features", featureList(descriptor_->features));
    listing.field("Audio", std::to_string(inputs_) + " inputs, " + std::to_string(outputs_) +
                               " outputs (main ports), latency " + latencyText());
    listing.field("Sample sizes", std::string("32-bit yes, 64-bit ") + (processes(true) ? "yes" : "no"));
    std::string state = "none (no state extension)";
    if (instance_.stateExtension != nullptr) {
        // chunk() throws when the plug-in fails to save or its state exceeds kLargestChunk. Caught
        // here, that becomes the field's text and the rest of the listing still appears.
        try {
            state = bytesText(chunk());
        } catch (const RuntimeError& error) {
            state = std::string("not saved (") + error.what() + ")";
        }
    }
    listing.field("State", state);

    ListingTable ports{"Audio ports", true, {7, 4, 12, 9, 8}, {"way", "id", "name", "channels", "type", "flags"}, {}};
    for (bool isInput : {true, false}) {
        const clap_plugin_audio_ports_t* extension = instance_.ports;
        // Without the ports extension the count is 0 and the table keeps its headings but gets no
        // rows. With it, ports after the main one are listed too, though the Audio field counts
        // the main ones alone.
        const std::uint32_t count = extension != nullptr ? extension->count(instance_.plugin, isInput) : 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            clap_audio_port_info_t info{};
            // A port whose info is refused gets no row; the others are still listed.
            if (!extension->get(instance_.plugin, i, isInput, &info)) continue;
            // Cells must follow the order of the headings above, from way to flags.
            ports.rows.push_back({isInput ? "in" : "out", std::to_string(info.id), clapText(info.name),
                                  std::to_string(info.channel_count), clapText(info.port_type),
                                  flagNames(info.flags, kPortFlags)});
        }
    }
    listing.tables.push_back(std::move(ports));

    ListingTable parameters{"Parameters",
                            true,
                            {6, 12, 10, 12, 10, 10, 10},
                            {"id", "name", "value", "display", "default", "min", "max", "flags"},
                            {}};
    for (const clap_param_info_t& info : parameters_) {
        double value = 0.0;
        // parameters_ has entries only when the params extension exists, so instance_.params needs
        // no test in this loop.
        const bool known = instance_.params->get_value(instance_.plugin, info.id, &value);
        char display[64] = {};
        // The display text is asked for only when the value was read, so an unreadable value shows
        // "-" in both columns, while a value without a text shows its number and one "-".
        const bool shown =
            known && instance_.params->value_to_text(instance_.plugin, info.id, value, display, sizeof display);
        parameters.rows.push_back({std::to_string(info.id), clapText(info.name), known ? numberText(value) : "-",
                                   shown ? std::string(display) : "-", numberText(info.default_value),
                                   numberText(info.min_value), numberText(info.max_value),
                                   flagNames(info.flags, kParameterFlags)});
    }
    listing.tables.push_back(std::move(parameters));
    return listing;
}

}  // namespace render
