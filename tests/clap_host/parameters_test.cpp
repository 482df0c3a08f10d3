// The params extension: the core's three parameters with stable info, the
// VST 2.4 build's display texts, text entry, values through flush outside
// processing, and what a value event that is out of range or not finite
// leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "seeded_plugin.h"

namespace claphost {
namespace {

// Each description is fetched twice and compared byte by byte, on top of the checks on its single
// fields.
TEST(ClapParameters, InfoIsTheTableAndTheSameOnEveryCall) {
    PluginInstance instance;
    const clap_plugin_params_t& params = *instance.params;
    ASSERT_EQ(params.count(instance.plugin), 3u);
    const char* names[] = {"Input", "Treble", "Bass"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        clap_param_info_t first, second;
        // The two records start with different patterns. A byte that get_info leaves alone, such
        // as the tail of a name array after its terminator, stays 0xAB in one and 0xCD in the
        // other and fails the memcmp below.
        std::memset(&first, 0xAB, sizeof first);
        std::memset(&second, 0xCD, sizeof second);
        ASSERT_TRUE(params.get_info(instance.plugin, i, &first));
        ASSERT_TRUE(params.get_info(instance.plugin, i, &second));
        EXPECT_EQ(first.id, i);
        EXPECT_EQ(first.flags, std::uint32_t(CLAP_PARAM_IS_AUTOMATABLE));
        EXPECT_EQ(first.cookie, nullptr);
        EXPECT_STREQ(first.name, names[i]);
        EXPECT_STREQ(first.module, "");
        EXPECT_EQ(first.min_value, 0.0);
        EXPECT_EQ(first.max_value, 1.0);
        EXPECT_EQ(first.default_value, 0.5);
        EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0) << "info differs between calls";
        EXPECT_EQ(instance.value(i), 0.5);
    }
    clap_param_info_t info;
    EXPECT_FALSE(params.get_info(instance.plugin, 3, &info));
    EXPECT_FALSE(params.get_info(instance.plugin, 0, nullptr));
    // A refused get_value must not write, so the -1 has to survive; index 3 is the first past the
    // three parameters.
    double value = -1.0;
    EXPECT_FALSE(params.get_value(instance.plugin, 3, &value));
    EXPECT_EQ(value, -1.0);
    EXPECT_FALSE(params.get_value(instance.plugin, 0, nullptr));
}

// The VST 2.4 effect has to store a value before it can show it, while value_to_text formats the
// number it is handed. Both must agree outside 0 to 1 as well, as with 12.5 and -0.5.
TEST(ClapParameters, ValueTextIsTheVst2DisplayText) {
    PluginInstance instance;
    testhost::Effect vst2;
    const clap_plugin_params_t& params = *instance.params;
    for (float v : {0.0f, 0.5f, 1.0f, 0.25f, 0.7f, 0.9f, 0.01f, 0.000001f, 1.5f, 12.5f, -0.5f, 1234567.0f}) {
        char text[64];
        // No zero byte is in the buffer beforehand, so the text can end correctly just by the
        // terminator the plug-in writes.
        std::memset(text, 'x', sizeof text);
        ASSERT_TRUE(params.value_to_text(instance.plugin, 1, double(v), text, sizeof text)) << v;
        vst2.setParameter(1, v);
        EXPECT_EQ(std::string(text), vst2.text(vst::effGetParamDisplay, 1)) << v;
    }
    char text[64];
    ASSERT_TRUE(params.value_to_text(instance.plugin, 0, 0.7, text, sizeof text));
    // The float nearest to 0.7 is about 0.69999999, and the digits are cut after the sixth
    // decimal; rounding would give 0.700000.
    EXPECT_STREQ(text, "0.699999");
    // Five bytes leave room for four characters and the terminator.
    char small[5];
    std::memset(small, 'x', sizeof small);
    ASSERT_TRUE(params.value_to_text(instance.plugin, 2, 0.25, small, sizeof small));
    EXPECT_STREQ(small, "0.25") << "cut to the host's buffer";
    std::memset(text, 'x', sizeof text);
    // These three calls must fail without writing: an unknown id, a capacity of 0 and no buffer.
    // The fill is renewed first so the final check can tell.
    EXPECT_FALSE(params.value_to_text(instance.plugin, 3, 0.5, text, sizeof text));
    EXPECT_FALSE(params.value_to_text(instance.plugin, 0, 0.5, text, 0));
    EXPECT_FALSE(params.value_to_text(instance.plugin, 0, 0.5, nullptr, 8));
    EXPECT_EQ(text[0], 'x');
}

TEST(ClapParameters, TextToValueReadsNumbersLimitedToTheRange) {
    PluginInstance instance;
    // Finite numbers outside the range are limited, but 1e400, which overflows a double, is
    // refused. One leading plus may precede a minus, so "+-0.25" reads as -0.25 and is limited to
    // 0. Near 0.5 doubles are 2^-53 apart: 0.5 + 2^-54 is a tie and goes to the even 0.5, one more
    // digit tips it up, and 0.5 + 3 * 2^-54 ties up to the even second step. Half of the smallest
    // denormal 2^-1074 is about 2.47032822920623272e-324, so the text ending in 28 rounds up to it
    // and the one ending in 27 would become zero.
    const struct {
        const char* text;
        bool taken;
        double value;
    } cases[] = {
        {"0.25", true, 0.25}, {" 0.699999 ", true, 0.699999}, {"+1", true, 1.0},  {"1e-1", true, 0.1},
        {"2.5", true, 1.0},   {"-3", true, 0.0},              {"", false, 0},     {"abc", false, 0},
        {"0.5x", false, 0},   {"nan", false, 0},              {"inf", false, 0},  {"1e400", false, 0},
        // The decimal reading: C-locale grammar only, rounded to nearest
        // with ties to even, denormals kept, a non-zero number that rounds
        // to zero refused.
        {".5", true, 0.5}, {"5.", true, 1.0}, {".", false, 0}, {"1e", false, 0}, {"+-0.25", true, 0.0},
        {"++1", false, 0}, {"0x1", false, 0}, {"1,5", false, 0}, {"\t0.5", false, 0}, {"0e999999", true, 0.0},
        {"2.4703282292062328e-324", true, 0x1p-1074}, {"2.4703282292062327e-324", false, 0}, {"1e-400", false, 0},
        {"0.500000000000000055511151231257827021181583404541015625", true, 0.5},
        {"0.5000000000000000555111512312578270211815834045410156251", true, 0x1.0000000000001p-1},
        {"0.500000000000000166533453693773481063544750213623046875", true, 0x1.0000000000002p-1},
    };
    for (const auto& c : cases) {
        // -7 is outside the range, so it shows that a refused text leaves the output alone.
        double value = -7.0;
        EXPECT_EQ(instance.params->text_to_value(instance.plugin, 0, c.text, &value), c.taken) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : -7.0) << c.text;
    }
    double value = -7.0;
    EXPECT_FALSE(instance.params->text_to_value(instance.plugin, 3, "0.5", &value));
    EXPECT_FALSE(instance.params->text_to_value(instance.plugin, 0, nullptr, &value));
    EXPECT_FALSE(instance.params->text_to_value(instance.plugin, 0, "0.5", nullptr));
    EXPECT_EQ(value, -7.0);
}

// flush outside processing, inactive or active between blocks: the values
// hold at once and the next block uses them.
TEST(ClapParameters, FlushStoresValuesUsedFromTheNextBlock) {
    SeededPlugin rig(5, 44100.0);
    rig.processAndCompare(noiseSignal<float>(9, 0.5, 1), "before");
    ClapOutputEvents out;
    // Shared by the flushes of this test, so the single count at the end covers them together.
    ClapEventList whileStopped;
    // The event at frame 3 takes effect with the flush itself; there is no block for its time to
    // refer to. The gesture changes no value.
    whileStopped.value(0, 0, 0.8).gesture(0, 1, true).value(3, 1, 0.2);
    rig.plugin->plugin->stop_processing(rig.plugin->plugin);
    rig.plugin->params->flush(rig.plugin->plugin, whileStopped.list(), &out.output);
    // Values are kept as float and widened on reading, so the result is double(0.8f), about
    // 0.80000001, and not 0.8.
    EXPECT_EQ(rig.plugin->value(0), double(0.8f));
    EXPECT_EQ(rig.plugin->value(1), double(0.2f));
    ASSERT_TRUE(rig.plugin->plugin->start_processing(rig.plugin->plugin));
    // Tells the model what the flush should have left; the third value is the untouched default.
    rig.expect({0.8f, 0.2f, 0.5f});
    rig.processAndCompare(noiseSignal<float>(40, 0.5, 2), "after the flush while stopped");

    rig.plugin->stop();
    ClapEventList whileInactive;
    whileInactive.value(0, 2, 0.1);
    rig.plugin->params->flush(rig.plugin->plugin, whileInactive.list(), &out.output);
    EXPECT_EQ(rig.plugin->value(2), double(0.1f));
    // A missing input list is accepted and changes nothing.
    rig.plugin->params->flush(rig.plugin->plugin, nullptr, &out.output);
    EXPECT_EQ(out.pushed, 0);
}

// A value event's number is limited to the declared range; one that is not
// finite gives the parameter its default. The same whether it comes through
// process or flush.
TEST(ClapParameters, ValueEventsAreLimitedAndNotFiniteOnesGiveTheDefault) {
    // Infinity is not limited to the nearer end like 1e30 or 2.0; it counts as not finite and
    // gives the default, with either sign.
    const struct {
        double sent;
        float stored;
    } cases[] = {{kNaN, 0.5f}, {kInf, 0.5f}, {-kInf, 0.5f}, {1e30, 1.0f}, {2.0, 1.0f},
                 {-0.25, 0.0f}, {0.3, 0.3f}, {1.0, 1.0f},   {0.0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        SeededPlugin rig(6, 48000.0);
        ClapEventList events;
        // Parameter 0 gets an ordinary value to show that a bad one beside it does no harm. The
        // event at frame 5 still holds from the start of the block, so the model uses one set of
        // values throughout.
        events.value(0, 0, 0.9).value(0, 1, c.sent).value(5, 2, c.sent);
        rig.expect({0.9f, c.stored, c.stored});
        rig.processAndCompare(noiseSignal<float>(64, 0.5, 3), "through process", false, &events);
        EXPECT_EQ(rig.plugin->value(1), double(c.stored));
        ClapEventList flushed;
        // Parameter 0 stands at 0.9 from the block before, so for a number that is not finite this
        // tells taking the default 0.5 from merely keeping the old value.
        flushed.value(0, 0, c.sent);
        rig.plugin->plugin->stop_processing(rig.plugin->plugin);
        // Passes no output list, which flush must cope with.
        rig.plugin->params->flush(rig.plugin->plugin, flushed.list(), nullptr);
        ASSERT_TRUE(rig.plugin->plugin->start_processing(rig.plugin->plugin));
        EXPECT_EQ(rig.plugin->value(0), double(c.stored)) << "through flush";
        rig.expect({c.stored, c.stored, c.stored});
        rig.processAndCompare(noiseSignal<double>(64, 0.5, 4), "after the flush");
    }
}

}  // namespace
}  // namespace claphost
