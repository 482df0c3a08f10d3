// The core's decimal reading against the C++ library's std::from_chars,
// which the plug-ins used before and may not use (the C++ runtimes of older
// systems lack it): the same texts taken, the same bits read, over texts of
// every shape and the numbers where rounding is hardest.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "decimal_number.h"

namespace {

using tonnerell3::core::readDecimalNumber;

// What the plug-ins read before: the whole text as one finite number.
bool readByFromChars(const std::string& text, double& value) {
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                              std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

class DecimalNumber : public ::testing::Test {
protected:
    void expectAsFromChars(const std::string& text) {
        double expected = -7.0;
        double read = -7.0;
        const bool expectedTaken = readByFromChars(text, expected);
        const bool taken = readDecimalNumber(text, read);
        if (taken == expectedTaken && std::bit_cast<std::uint64_t>(read) == std::bit_cast<std::uint64_t>(expected))
            return;
        ADD_FAILURE() << "\"" << text.substr(0, 120) << "\": from_chars " << expectedTaken << " " << expected
                      << ", read " << taken << " " << read;
        ++mismatches;
    }
    std::string printed(const char* format, double value, int precision) {
        char text[1200];
        std::snprintf(text, sizeof text, format, precision, value);
        return text;
    }

    std::mt19937_64 random{20270104};
    int mismatches = 0;
};

TEST_F(DecimalNumber, TakesAndRefusesTheTextsFromCharsDoes) {
    const char* const cases[] = {"0",    "-0",   "1",    ".5",    "5.",    ".",      "-.",   "-.5",   "1e",     "1e+",
                                 "1E5",  "1e-5", "+1",   "--1",   "-+1",   " 1",     "1 ",   "0x10",  "inf",    "-inf",
                                 "nan",  "1,5",  "1.2.3", "e5",   "1e5.5", "1e400",  "1e-400", "0e99999999999",
                                 "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                                 "1.7976931348623158e308", "1.7976931348623159e308", "00000.000001e6", ""};
    for (const char* text : cases) expectAsFromChars(text);
    // Long texts: more digits than rounding needs, and exponents that make up for them.
    expectAsFromChars("1" + std::string(5000, '0') + "e-5000");
    expectAsFromChars("0." + std::string(5000, '0') + "15e5000");
    expectAsFromChars(std::string(2000, '9') + "e-1700");
    expectAsFromChars("1" + std::string(2000, '0') + "1e-2000");
}

TEST_F(DecimalNumber, ReadsRandomTextsAsFromCharsDoes) {
    const std::string alphabet = "0123456789.eE+-";
    for (int i = 0; i < 50000 && mismatches < 10; ++i) {
        std::string soup(random() % 10, ' ');
        for (char& c : soup) c = alphabet[random() % alphabet.size()];
        expectAsFromChars(soup);
        const double any = std::bit_cast<double>(random());
        if (!std::isfinite(any)) continue;
        const int precision = int(random() % 19);
        expectAsFromChars(printed("%.*g", any, precision));
        expectAsFromChars(printed("%.*e", any, precision));
        const double scaled = std::ldexp(double(random() >> 11), -int(random() % 1200));
        expectAsFromChars(printed("%.*g", scaled, precision));
        expectAsFromChars(printed("%.*f", std::ldexp(double(random() >> 11), -int(random() % 60)), int(random() % 40)));
    }
}

// The points halfway between two neighbouring doubles, exactly and a little
// to either side, where a reading that is not exact rounds the wrong way.
TEST_F(DecimalNumber, RoundsHalfwayPointsAsFromChars) {
    if constexpr (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "no exact halfway points in long double";
    for (int i = 0; i < 10000 && mismatches < 10; ++i) {
        std::uint64_t bits = random() >> 1;
        if (i % 3 == 1) bits >>= 12;  // denormals
        if (i % 3 == 2) bits = (std::uint64_t(random() % 300 + 880) << 52) | (random() >> 12);
        const double low = std::bit_cast<double>(bits);
        const double high = std::bit_cast<double>(bits + 1);
        if (!std::isfinite(high)) continue;
        const long double halfway = (static_cast<long double>(low) + static_cast<long double>(high)) / 2;
        char text[1200];
        std::snprintf(text, sizeof text, "%.800Le", halfway);
        std::string exact = text;
        const std::size_t e = exact.find('e');
        std::string mantissa = exact.substr(0, e);
        while (mantissa.back() == '0') mantissa.pop_back();
        const std::string exponent = exact.substr(e);
        expectAsFromChars(mantissa + exponent);
        expectAsFromChars(mantissa + "1" + exponent);
        expectAsFromChars(mantissa + std::string(900, '0') + "1" + exponent);
        if (mantissa.back() != '.') {
            std::string below = mantissa;
            below.back() = char(below.back() - 1);
            expectAsFromChars(below + "9" + exponent);
        }
    }
}

}  // namespace
