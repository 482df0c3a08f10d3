#include "arcsine_entry.h"

#include <cmath>

#if defined(__x86_64__) && defined(__linux__) && defined(__GLIBC__)
#include <dlfcn.h>
#define TONNERELL3_DIRECT_ARCSINE 1
#else
#define TONNERELL3_DIRECT_ARCSINE 0
#endif

namespace tonnerell3::dsp {

namespace {

double plainArcsine(double x) { return std::asin(x); }

ArcsineFunction directEntry() noexcept {
#if TONNERELL3_DIRECT_ARCSINE
    // The C math library is loaded already (this library links it); only
    // its own handle is asked, so a host's global symbols play no part.
    void* library = dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    void* entry = dlvsym(library, "__asin_finite", "GLIBC_2.15");
    dlclose(library);  // only drops the count taken above
    return reinterpret_cast<ArcsineFunction>(entry);
#else
    return nullptr;
#endif
}

}  // namespace

// Constant-initialised, so anything that runs before the look below gets
// std::asin rather than a null pointer.
ArcsineFunction chainArcsine = &plainArcsine;

namespace {

// The look, once, while the library initialises.
[[maybe_unused]] const bool kLookedUp = [] {
    if (const ArcsineFunction direct = directEntry()) chainArcsine = direct;
    return true;
}();

}  // namespace

bool arcsineEntryIsDirect() noexcept { return chainArcsine != &plainArcsine; }

}  // namespace tonnerell3::dsp
