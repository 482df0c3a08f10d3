// Response curves as a CSV table, for spreadsheets and tests.
#pragma once

#include <string>
#include <vector>

#include "measure/response_measurement.h"

namespace render {

// Header "frequency_hz,<label> (dB),..." (labels quoted where needed), then
// one row per frequency of the first curve; all curves share their
// frequencies.
std::string responseCsv(const std::vector<ResponseCurve>& curves);

}  // namespace render
