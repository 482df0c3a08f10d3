// --list for a VST3 plug-in: what its factory, component, processor and
// controller tell a host.
#include <cstdio>
#include <cstring>
#include <iomanip>

#include "cli/errors.h"
#include "plugins/listing_text.h"
#include "plugins/vst3/vst3_effect.h"

namespace render {
namespace {

std::string bounded(const char* text, std::size_t cap) { return std::string(text, strnlen(text, cap)); }

std::string classId(const vst3::TUID cid) {
    std::string text;
    char cell[4];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(cell, sizeof cell, "%02X", static_cast<unsigned>(static_cast<unsigned char>(cid[i])));
        text += cell;
    }
    return text;
}

}  // namespace

void Vst3Effect::describe(std::ostream& out) {
    out << std::left;
    out << "Plug-in:      " << path_ << "\n";
    out << "Format:       VST3\n";
    out << "Module:       " << modulePath_ << "\n";
    out << "Vendor:       " << bounded(factoryInfo_.vendor, sizeof factoryInfo_.vendor);
    for (const std::string& contact :
         {bounded(factoryInfo_.url, sizeof factoryInfo_.url), bounded(factoryInfo_.email, sizeof factoryInfo_.email)})
        if (!contact.empty()) out << ", " << contact;
    out << "\n";
    out << "Class:        " << classInfo_.name << " (" << classInfo_.category << ", " << classId(classInfo_.cid)
        << ")\n";
    void* object = nullptr;
    if (factory_->queryInterface(vst3::IPluginFactory2::iid.data(), &object) == vst3::kResultOk && object != nullptr) {
        auto* factory2 = static_cast<vst3::IPluginFactory2*>(object);
        for (vst3::int32 i = 0; i < factory2->countClasses(); ++i) {
            vst3::PClassInfo2 info{};
            if (factory2->getClassInfo2(i, &info) != vst3::kResultOk) continue;
            if (std::memcmp(info.cid, classInfo_.cid, sizeof info.cid) != 0) continue;
            out << "Subcategory:  " << bounded(info.subCategories, sizeof info.subCategories) << "\n";
            out << "Version:      " << bounded(info.version, sizeof info.version) << " (SDK "
                << bounded(info.sdkVersion, sizeof info.sdkVersion) << ")\n";
        }
        factory2->release();
    }
    out << "Controller:   "
        << (controller_ == nullptr ? "none"
            : separateController_  ? "a separate class"
                                   : "the component itself")
        << "\n";
    out << "Audio:        " << inputs_ << " inputs, " << outputs_ << " outputs (main buses), latency "
        << processor_->getLatencySamples() << " samples, tail " << processor_->getTailSamples() << " samples\n";
    out << "Sample sizes: 32-bit " << (processes(false) ? "yes" : "no") << ", 64-bit "
        << (processes(true) ? "yes" : "no") << "\n";
    std::string state;
    try {
        state = bytesText(chunk());
    } catch (const RuntimeError& error) {
        state = std::string("not read (") + error.what() + ")";
    }
    out << "State:        " << state << "\n";
    out << "Parameters (" << parameters_.size() << "):\n";
    out << "  " << std::setw(6) << "id" << std::setw(12) << "title" << std::setw(10) << "value" << std::setw(12)
        << "display" << std::setw(10) << "default" << std::setw(7) << "steps"
        << "units\n";
    for (const vst3::ParameterInfo& info : parameters_) {
        const double value = controller_->getParamNormalized(info.id);
        vst3::String128 display{};
        controller_->getParamStringByValue(info.id, value, display);
        out << "  " << std::setw(6) << info.id << std::setw(12) << asciiText(info.title) << std::setw(10)
            << numberText(value) << std::setw(12) << asciiText(display) << std::setw(10)
            << numberText(info.defaultNormalizedValue) << std::setw(7) << info.stepCount << asciiText(info.units)
            << "\n";
    }
}

}  // namespace render
