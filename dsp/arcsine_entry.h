// Where the chain's arcsine calls go. glibc's asin is a wrapper that checks
// |x| > 1 for errno and then calls the arcsine proper, which glibc also
// exports as __asin_finite (a compatibility symbol since 2.31, kept for
// programs linked before). The chain clamps every argument to +-0.99999, so
// the wrapper's check never fires and both give the same bits: the same
// function, picked for this processor the same way. Calling it directly
// saves the wrapper and a jump per call. Taken on 64-bit x86 Linux with
// glibc, where the symbol's version is known; std::asin everywhere else,
// and wherever the symbol cannot be found.
#pragma once

namespace tonnerell3::dsp {

using ArcsineFunction = double (*)(double);

// The function the chain calls for asin: std::asin until the library's
// initialisation has looked for the direct entry, then that entry if found.
// Any thread; never changes after initialisation.
extern ArcsineFunction chainArcsine;

// Whether chainArcsine is the C library's direct entry rather than std::asin.
bool arcsineEntryIsDirect() noexcept;

}  // namespace tonnerell3::dsp
