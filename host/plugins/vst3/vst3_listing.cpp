// --list for a VST3 plug-in: what its factory, component, processor and
// controller tell a host.
#include <cstring>

#include "cli/errors.h"
#include "plugins/vst3/vst3_class_id.h"
#include "plugins/vst3/vst3_effect.h"

namespace render {
namespace {

// Text from a fixed array that may be full and so lack a terminator: with a cap of 4, "abcd" is
// taken whole, and "ab" followed by a zero gives "ab".
std::string bounded(const char* text, std::size_t cap) { return std::string(text, strnlen(text, cap)); }

}  // namespace

// Gathers fields from the stored factory and class info first, then from live questions to the
// factory, processor and controller. Optional interfaces and an unreadable state leave a row out
// or explain it; they do not end the listing.
Listing Vst3Effect::listing() {
    Listing listing;
    listing.field("Format", "VST3");
    listing.field("Module", modulePath_);
    std::string vendor = bounded(factoryInfo_.vendor, sizeof factoryInfo_.vendor);
    // Empty contacts are skipped, so a vendor V with only an email E reads "V, E", without a
    // doubled comma.
    for (const std::string& contact :
         {bounded(factoryInfo_.url, sizeof factoryInfo_.url), bounded(factoryInfo_.email, sizeof factoryInfo_.email)})
        if (!contact.empty()) vendor += ", " + contact;
    listing.field("Vendor", vendor);
    listing.field("Class",
                  std::string(classInfo_.name) + " (" + classInfo_.category + ", " + classIdText(classInfo_.cid) + ")");
    void* object = nullptr;
    // The subcategory and version exist only in the newer factory interface, which a module need
    // not offer; without it both rows are absent. A successful query adds a reference, which the
    // release after the loop gives back.
    if (factory_->queryInterface(vst3::IPluginFactory2::iid.data(), &object) == vst3::kResultOk && object != nullptr) {
        auto* factory2 = static_cast<vst3::IPluginFactory2*>(object);
        for (vst3::int32 i = 0; i < factory2->countClasses(); ++i) {
            vst3::PClassInfo2 info{};
            if (factory2->getClassInfo2(i, &info) != vst3::kResultOk) continue;
            // Classes are matched by their identifier, because a module may hold several and only
            // the one that was created is described.
            if (std::memcmp(info.cid, classInfo_.cid, sizeof info.cid) != 0) continue;
            listing.field("Subcategory", bounded(info.subCategories, sizeof info.subCategories));
            listing.field("Version", bounded(info.version, sizeof info.version) + " (SDK " +
                                         bounded(info.sdkVersion, sizeof info.sdkVersion) + ")");
        }
        factory2->release();
    }
    listing.field("Controller", instance_.controller == nullptr       ? "none"
                                : instance_.separateController() ? "a separate class"
                                                                 : "the component itself");
    vst3::IAudioProcessor& processor = *instance_.processor;
    listing.field("Audio", std::to_string(inputs_) + " inputs, " + std::to_string(outputs_) +
                               " outputs (main buses), latency " + std::to_string(processor.getLatencySamples()) +
                               " samples, tail " + std::to_string(processor.getTailSamples()) + " samples");
    // These are the processor's own answers, asked for each size separately.
    listing.field("Sample sizes", std::string("32-bit ") + (processes(false) ? "yes" : "no") + ", 64-bit " +
                                      (processes(true) ? "yes" : "no"));
    std::string state;
    // A state that is refused or too large makes chunk throw. Catching it here turns the reason
    // into the row's text, so that the parameters are still listed.
    try {
        state = bytesText(chunk());
    } catch (const RuntimeError& error) {
        state = std::string("not read (") + error.what() + ")";
    }
    listing.field("State", state);
    ListingTable parameters{"Parameters",
                            true,
                            {6, 12, 10, 12, 10, 7},
                            {"id", "title", "value", "display", "default", "steps", "units"},
                            {}};
    // The controller needs no null test inside the loop: createInstance fills parameters_ only
    // when there is one, so without it the table simply has no rows.
    for (const vst3::ParameterInfo& info : parameters_) {
        const double value = instance_.controller->getParamNormalized(info.id);
        // Zeroed, so that a controller which declines to format the value leaves an empty cell.
        vst3::String128 display{};
        instance_.controller->getParamStringByValue(info.id, value, display);
        parameters.rows.push_back({std::to_string(info.id), asciiText(info.title), numberText(value),
                                   asciiText(display), numberText(info.defaultNormalizedValue),
                                   std::to_string(info.stepCount), asciiText(info.units)});
    }
    listing.tables.push_back(std::move(parameters));
    return listing;
}

}  // namespace render
