// Values a host or a preset hands over that are not finite, or outside the
// normalised range: what the controller reports and shows, what the state
// saves and what the processor plays after each, through every source.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "host_parameter_changes.h"
#include "host_value_rules.h"
#include "memory_stream.h"
#include "seeded_plugin.h"
#include "settings_chunk_model.h"
#include "text16.h"

using namespace vst3;
using namespace vst3host;
using testcommon::noiseSignal;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

enum class Source { kSetParamNormalized, kQueuePoint, kSetState, kSetComponentState };

struct SourceInfo {
    Source source;
    const char* name;
    bool reachesController;
    bool reachesProcessor;
};

const SourceInfo kSources[] = {
    {Source::kSetParamNormalized, "setParamNormalized", true, false},
    {Source::kQueuePoint, "queue point", false, true},
    {Source::kSetState, "setState", true, true},
    {Source::kSetComponentState, "setComponentState", true, false},
};

const struct {
    const char* name;
    double value;
    const char* display;  // of the value stored from it, by every source
} kValues[] = {
    {"NaN", kNaN, "0.500000"}, {"+inf", kInf, "0.500000"}, {"-inf", -kInf, "0.500000"},
    {"1e30", 1e30, "1.000000"}, {"2.0", 2.0, "1.000000"}, {"-0.25", -0.25, "0.000000"},
};

std::string displayOf(IEditController& controller, ParamID id) {
    String128 text{};
    EXPECT_EQ(controller.getParamStringByValue(id, controller.getParamNormalized(id), text), kResultOk);
    char out[128];
    return copyToAscii(text, out) ? std::string(out) : std::string("<not ascii>");
}

// Hands value to parameter id through source; the other parameters keep
// the settings the rig already has. A state carries value as a float.
void hand(SeededPlugin& rig, Source source, ParamID id, double value) {
    model::Settings saved = rig.settings;
    model::settingAt(saved, std::int32_t(id)) = static_cast<float>(value);
    MemoryStream stream(model::chunkOf({saved.input, saved.treble, saved.bass}));
    ParameterChanges changes;
    ProcessData flush{};
    switch (source) {
        case Source::kSetParamNormalized:
            EXPECT_EQ(rig.plugin->controller->setParamNormalized(id, value), kResultOk);
            break;
        case Source::kQueuePoint:
            // Earlier points of the queue do not hold; the last one does.
            changes.add(id, {{0, 0.25}, {3, value}});
            flush.symbolicSampleSize = rig.plugin->sampleSize;
            flush.inputParameterChanges = &changes;
            EXPECT_EQ(rig.plugin->process(flush), kResultOk);
            break;
        case Source::kSetState:
            EXPECT_EQ(rig.plugin->component->setState(&stream), kResultOk);
            break;
        case Source::kSetComponentState:
            EXPECT_EQ(rig.plugin->controller->setComponentState(&stream), kResultOk);
            break;
    }
}

TEST(Vst3NonFinite, EachSourceReportsSavesAndPlaysByItsRule) {
    for (const SourceInfo& source : kSources) {
        for (const auto& c : kValues) {
            for (ParamID id = 0; id < 3; ++id) {
                const std::string what = std::string(source.name) + " " + c.name + " at " + std::to_string(id);
                SeededPlugin rig(110 + id);
                rig.set({0.3f, 0.7f, 0.6f}, 48000.0);
                rig.processAndCompare(noiseSignal<float>(17, 0.6, 50), what + ", before");
                model::Settings controllerValues = rig.settings;
                model::Settings savedValues = rig.settings;

                hand(rig, source.source, id, c.value);
                // A state carries a float; every source takes the value as
                // a normalised one, limited and non-finite as the default.
                const double handed = source.source == Source::kSetState || source.source == Source::kSetComponentState
                                          ? double(static_cast<float>(c.value))
                                          : c.value;
                const float stored = model::fromNormalizedValue(handed);
                if (source.reachesController) model::settingAt(controllerValues, std::int32_t(id)) = stored;
                if (source.reachesProcessor) model::settingAt(rig.settings, std::int32_t(id)) = stored;
                // A saved state holds the value last set, whatever set it.
                model::settingAt(savedValues, std::int32_t(id)) = stored;

                IEditController& controller = *rig.plugin->controller;
                const float reported[3] = {controllerValues.input, controllerValues.treble, controllerValues.bass};
                for (ParamID each = 0; each < 3; ++each)
                    EXPECT_TRUE(model::sameBits(controller.getParamNormalized(each), double(reported[each])))
                        << what << ": controller value " << each;
                if (source.reachesController) {
                    EXPECT_EQ(displayOf(controller, id), c.display) << what;
                }
                EXPECT_EQ(rig.plugin->state(), model::chunkOf({savedValues.input, savedValues.treble, savedValues.bass}))
                    << what << ": the state holds the values last set";
                rig.processAndCompare(noiseSignal<float>(64, 0.6, 51), what + ", after");
                rig.processAndCompare(noiseSignal<float>(9, 0.6, 52), what + ", and on");
            }
        }
    }
}

}  // namespace
