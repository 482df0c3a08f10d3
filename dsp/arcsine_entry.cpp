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

const ArcsineFunction kDirect = directEntry();

}  // namespace

// Constant-initialised: anything that runs before the look above gets std::asin.
ArcsineFunction chainArcsine = kDirect != nullptr ? kDirect : &plainArcsine;

bool arcsineEntryIsDirect() noexcept { return kDirect != nullptr && chainArcsine == kDirect; }

}  // namespace tonnerell3::dsp
