// Bilinear-transform second-order low-pass design.
#pragma once

#include "filter_record.h"

namespace tonnerell3::dsp {

// Fills slots 0 to 6 of record for a corner cornerHz at sampleRateHz; the
// state slots are left alone. Audio thread, once per block; allocates nothing.
void designLowPass(double cornerHz, double sampleRateHz, FilterRecord& record) noexcept;

}  // namespace tonnerell3::dsp
