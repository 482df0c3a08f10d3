// The response CSV: a header naming each curve (quoted as spreadsheets
// expect: commas, quotes and line ends), one row per frequency with fixed
// decimals.
#include <gtest/gtest.h>

#include "measure/response_table.h"

namespace render {
namespace {

TEST(ResponseCsv, OneColumnPerCurveAndOneRowPerFrequency) {
    const std::vector<ResponseCurve> curves{
        {"default", {20.0, 1000.0, 19999.5}, {0.0, -0.125, 3.0000004}},
        {"treble 1, bass 0.5", {20.0, 1000.0, 19999.5}, {-1.5, 2.25, 12.0}},
        {"say \"warm\"", {20.0, 1000.0, 19999.5}, {0.5, 0.5, -60.0}},
        {"two\r\nlines", {20.0, 1000.0, 19999.5}, {0.0, 0.0, 0.0}},
    };
    EXPECT_EQ(responseCsv(curves),
              "frequency_hz,default (dB),\"treble 1, bass 0.5 (dB)\",\"say \"\"warm\"\" (dB)\",\"two\r\nlines (dB)\"\n"
              "20.0000,0.000000,-1.500000,0.500000,0.000000\n"
              "1000.0000,-0.125000,2.250000,0.500000,0.000000\n"
              "19999.5000,3.000000,12.000000,-60.000000,0.000000\n");
}

TEST(ResponseCsv, NoCurvesGiveTheHeaderAlone) { EXPECT_EQ(responseCsv({}), "frequency_hz\n"); }

}  // namespace
}  // namespace render
