// Bilinear-transform second-order low-pass design.
#pragma once

#include "filter_record.h"

namespace tonnerell3::dsp {

// Fills slots 0 to 6 of record for a corner cornerHz at sampleRateHz; the
// state slots are left alone. Audio thread, once per block; allocates nothing.
void designLowPass(double cornerHz, double sampleRateHz, FilterRecord& record) noexcept;

// The last design of one filter: its corner and rate, bit for bit, and the
// slots 0 to 6 it gave.
struct LastDesign {
    bool valid = false;
    double cornerHz = 0.0, sampleRateHz = 0.0;
    double slots[kFirstStateSlot] = {};
};

// designLowPass, or, for the very corner and rate of the last design, its
// slots again: the same bits without the tan call, which costs a host that
// plays short blocks a few ns per frame. Audio thread; allocates nothing.
void designLowPass(double cornerHz, double sampleRateHz, FilterRecord& record, LastDesign& last) noexcept;

}  // namespace tonnerell3::dsp
