// The three parameters through IEditController: their information, their
// normalized values (the VST 2.4 values) and their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "host_value_rules.h"
#include "plugin_instance.h"
#include "same_bits.h"
#include "text16.h"

using namespace vst3;
using namespace vst3host;

namespace {

// Text outside ASCII becomes a marker that equals none of the expected strings, so the comparison
// in the calling test fails and prints it.
std::string ascii16(const char16* text) {
    char out[256];
    return copyToAscii(text, out) ? std::string(out) : std::string("<not ascii>");
}

// Widens char by char, which is right for ASCII only; the one text with an accented letter is
// therefore written as a UTF-16 literal further down.
std::u16string utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(Vst3Parameters, ThreeContinuousAutomatableParametersDefaultingToAHalf) {
    PluginInstance instance;
    IEditController& controller = *instance.controller;
    ASSERT_EQ(controller.getParameterCount(), 3);
    const char* names[] = {"Input", "Treble", "Bass"};
    for (int32 index = 0; index < 3; ++index) {
        ParameterInfo info;
        // The pattern makes a field the controller leaves unwritten visible: stepCount would read
        // 0x55555555 instead of 0, and an unwritten title would not compare equal to its name.
        std::memset(&info, 0x55, sizeof info);
        ASSERT_EQ(controller.getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(info.id, ParamID(index));
        EXPECT_EQ(ascii16(info.title), names[index]);
        EXPECT_EQ(ascii16(info.shortTitle), names[index]);
        EXPECT_EQ(ascii16(info.units), "");
        EXPECT_EQ(info.stepCount, 0);
        EXPECT_EQ(info.defaultNormalizedValue, 0.5);
        EXPECT_EQ(info.unitId, kRootUnitId);
        // Compared as a whole, so an extra flag beside kCanAutomate fails as well as a missing
        // one.
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
        EXPECT_EQ(controller.getParamNormalized(ParamID(index)), 0.5);
    }
    ParameterInfo info;
    // The first index past the end and a negative one; index is signed, so a check of the upper
    // bound alone would let -1 through.
    EXPECT_NE(controller.getParameterInfo(3, info), kResultOk);
    EXPECT_NE(controller.getParameterInfo(-1, info), kResultOk);
}

TEST(Vst3Parameters, ValuesAreStoredAsVst2FloatsLimitedToTheUnitRange) {
    PluginInstance instance;
    IEditController& controller = *instance.controller;
    // The limit has to come before the narrowing to float: 1e300 does not fit a float, yet is
    // stored as 1. Likewise 1.5 gives 1, -0.25 gives 0 and NaN gives the default 0.5, while 1e-30
    // fits a float and stays.
    const double values[] = {0.3, 0.0, 1.0, 1.5, -0.25, 1e-30, 1e300, std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        ASSERT_EQ(controller.setParamNormalized(2, value), kResultOk);
        // The getter returns the stored float widened again, so after setting 0.3 it answers about
        // 0.3000000119 and not the double 0.3.
        EXPECT_TRUE(model::sameBits(controller.getParamNormalized(2), double(model::fromNormalizedValue(value))))
            << value;
    }
    EXPECT_EQ(controller.getParamNormalized(0), 0.5) << "other parameters keep their values";
    EXPECT_NE(controller.setParamNormalized(3, 0.2), kResultOk);
    // An unknown id reads as 0.0, which differs from the default 0.5 and so cannot come from a
    // real parameter still at its default. The largest id would be -1 if taken as signed.
    EXPECT_EQ(controller.getParamNormalized(3), 0.0);
    EXPECT_EQ(controller.getParamNormalized(0xFFFFFFFFu), 0.0);
    // Plain and normalized values are the same here, and the conversion keeps the whole double:
    // 0.7 comes back as 0.7, not narrowed to a float as a stored value is.
    EXPECT_EQ(controller.normalizedParamToPlain(1, 0.7), 0.7);
    EXPECT_EQ(controller.plainParamToNormalized(1, 0.7), 0.7);
}

TEST(Vst3Parameters, DisplayTextsAreTheVst2BuildsTexts) {
    PluginInstance instance;
    // Digits after the sixth decimal are cut off, not rounded, and the value is narrowed to float
    // first. So 0.7 becomes 0.69999998... and shows as 0.699999, and 0.01 becomes 0.00999999977...
    // and shows as 0.009999; rounding would give 0.700000 and 0.010000.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0.000000"},   {0.5, "0.500000"},   {1, "1.000000"},   {0.25, "0.250000"},
                 {0.7, "0.699999"}, {0.9, "0.899999"},   {0.01, "0.009999"}, {0.000001, "0.000000"},
                 // The text of the value the parameter would hold.
                 {1.5, "1.000000"}, {12.5, "1.000000"}, {-0.5, "0.000000"}, {1234567, "1.000000"},
                 {std::numeric_limits<double>::quiet_NaN(), "0.500000"}};
    for (const auto& c : cases) {
        String128 text;
        // Filled with a non-ASCII unit, so that a text written without its terminating zero runs
        // into it and does not pass for the expected one.
        std::fill(std::begin(text), std::end(text), char16(0x5555));
        ASSERT_EQ(instance.controller->getParamStringByValue(1, c.value, text), kResultOk) << c.value;
        EXPECT_EQ(ascii16(text), c.text) << c.value;
    }
    String128 text;
    EXPECT_NE(instance.controller->getParamStringByValue(3, 0.5, text), kResultOk);
    EXPECT_NE(instance.controller->getParamStringByValue(0, 0.5, nullptr), kResultOk);
}

TEST(Vst3Parameters, TextsAreReadBackAsNumbersWithinTheRange) {
    PluginInstance instance;
    // Accepted numbers are limited to 0..1, so "5." gives 1 and "-3" gives 0. The long entries sit
    // on rounding borders: 2.4703282292062328e-324 is just above half the smallest denormal and
    // rounds up to it, the one ending in 7 is just below and would become zero. The last two are
    // exact ties between neighbouring doubles, and each goes to the even one: the first down to
    // 0.5, the second up.
    const struct {
        const char* text;
        double value;  // NaN: refused
    } cases[] = {{"0.25", 0.25},  {" 0.7 ", 0.7}, {"0.699999", 0.699999}, {"+0.5", 0.5}, {"1e-1", 0.1},
                 {"1", 1.0},      {"1.5", 1.0},   {"-3", 0.0},             {"0", 0.0},   {"abc", NAN},
                 {"", NAN},       {"0.5x", NAN},  {"inf", NAN},            {"nan", NAN}, {"0,5", NAN},
                 // The decimal reading: C-locale grammar only, rounded to
                 // nearest with ties to even, denormals kept, a non-zero
                 // number that rounds to zero refused.
                 {".5", 0.5}, {"5.", 1.0}, {".", NAN}, {"1e", NAN}, {"+-0.25", 0.0}, {"++1", NAN}, {"0x1", NAN},
                 {"1e400", NAN}, {"2.4703282292062328e-324", 0x1p-1074}, {"2.4703282292062327e-324", NAN},
                 {"0.500000000000000055511151231257827021181583404541015625", 0.5},
                 {"0.500000000000000166533453693773481063544750213623046875", 0x1.0000000000002p-1}};
    for (const auto& c : cases) {
        std::u16string text = utf16(c.text);
        // Lies outside 0..1, so no accepted text can produce it; finding it afterwards proves that
        // a refusal left the output alone.
        ParamValue value = -42.0;
        const tresult result = instance.controller->getParamValueByString(0, text.data(), value);
        if (std::isnan(c.value)) {
            EXPECT_NE(result, kResultOk) << c.text;
            EXPECT_EQ(value, -42.0) << c.text;
        } else {
            EXPECT_EQ(result, kResultOk) << c.text;
            // Exact equality: the number read is not narrowed to float, so "0.699999" must give
            // the nearest double.
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // A valid number followed by a non-ASCII letter: reading must not stop after 0.5 and accept
    // the beginning.
    std::u16string nonAscii = u"0.5\u00e9";
    ParamValue value = -42.0;
    EXPECT_NE(instance.controller->getParamValueByString(0, nonAscii.data(), value), kResultOk);
    // The text is valid, so the refusal can only come from the unknown id 7.
    std::u16string half = u"0.5";
    EXPECT_NE(instance.controller->getParamValueByString(7, half.data(), value), kResultOk);
    EXPECT_NE(instance.controller->getParamValueByString(0, nullptr, value), kResultOk);
    EXPECT_EQ(value, -42.0);
}

}  // namespace
