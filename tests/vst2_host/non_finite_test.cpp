// Values a host or a preset hands over that are not finite, or far out of
// range: what is stored, shown, saved and heard after each, through
// setParameter and a restored chunk.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "host_value_rules.h"
#include "seeded_effect.h"
#include "settings_chunk_model.h"

using namespace vst;
using testhost::SeededEffect;
using testcommon::noiseSignal;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

enum class Source { kSetParameter, kChunk };

struct HostValue {
    const char* name;
    float value;
    // What the display shows afterwards, through setParameter and a chunk.
    const char* plainDisplay;
    const char* chunkDisplay;
};

const HostValue kValues[] = {
    {"NaN", kNaN, "0.500000", "0.500000"},     {"+inf", kInf, "0.500000", "0.500000"},
    {"-inf", -kInf, "0.500000", "0.500000"},   {"1e30", 1e30f, "1.00e+30", "1.000000"},
    {"2.0", 2.0f, "2.000000", "1.000000"},     {"-0.25", -0.25f, "-0.25000", "0.000000"},
};

// Hands value to parameter index through source; the other parameters keep
// the settings the rig already has.
void hand(SeededEffect& rig, Source source, int32 index, float value) {
    if (source == Source::kSetParameter) {
        rig.plugin->setParameter(index, value);
        return;
    }
    model::Settings chunkValues = rig.settings;
    model::settingAt(chunkValues, index) = value;
    rig.plugin->setChunk(model::chunkOf({chunkValues.input, chunkValues.treble, chunkValues.bass}), 12);
}

TEST(Vst2NonFinite, EachSourceStoresShowsSavesAndPlaysByItsRule) {
    for (const Source source : {Source::kSetParameter, Source::kChunk}) {
        const char* sourceName = source == Source::kSetParameter ? "setParameter" : "setChunk";
        for (const HostValue& c : kValues) {
            for (int32 index = 0; index < 3; ++index) {
                const std::string what = std::string(sourceName) + " " + c.name + " at " + std::to_string(index);
                SeededEffect rig(90 + unsigned(index));
                rig.set({0.3f, 0.7f, 0.6f, 48000.0f});
                rig.processAndCompare(noiseSignal<float>(17, 0.6, 40), what + ", before");

                hand(rig, source, index, c.value);
                const bool plain = source == Source::kSetParameter;
                const float stored = plain ? model::fromPlainValue(c.value) : model::fromSavedSettings(c.value);
                model::settingAt(rig.settings, index) = stored;

                EXPECT_TRUE(model::sameBits(rig.plugin->getParameter(index), stored)) << what;
                EXPECT_EQ(rig.plugin->text(effGetParamDisplay, index), plain ? c.plainDisplay : c.chunkDisplay) << what;
                const model::Settings& now = rig.settings;
                EXPECT_EQ(rig.plugin->chunk(), model::chunkOf({now.input, now.treble, now.bass})) << what;
                // Both widths, across more than one block, against the model
                // at the stored value (never the constant a NaN once pinned).
                rig.processAndCompare(noiseSignal<float>(64, 0.6, 41), what + ", 32-bit");
                rig.processAndCompare(noiseSignal<double>(33, 0.6, 42), what + ", 64-bit");
            }
        }
    }
}

// A value taken as the default is stored as the default: a later good value
// is used as it comes, and nothing of the bad one lingers in the audio.
TEST(Vst2NonFinite, AGoodValueAfterABadOneIsUsedAsItComes) {
    SeededEffect rig(97);
    rig.set({0.5f, 0.9f, 0.2f, 44100.0f});
    rig.plugin->setParameter(2, kNaN);
    rig.settings.bass = 0.5f;
    rig.processAndCompare(noiseSignal<double>(40, 0.5, 43), "NaN bass");
    rig.plugin->setParameter(2, 0.8f);
    rig.settings.bass = 0.8f;
    rig.processAndCompare(noiseSignal<double>(40, 0.5, 44), "bass 0.8");
}

}  // namespace
