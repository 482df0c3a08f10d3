#include "arcsine_entry.h"

#include <cmath>

#if defined(__x86_64__) && defined(__linux__) && defined(__GLIBC__)
#include <dlfcn.h>
#define TONNERELL3_DIRECT_ARCSINE 1

// The loader's calls at the versions every glibc since 2.2.5 has. glibc 2.34
// moved them from libdl into libc under GLIBC_2.34, which a library linked
// against it would then need; bound to the old versions it loads on older
// systems too. Weak: where no libdl is loaded (glibc before 2.34, in a
// process that never loads libraries), they are null and the chain keeps
// std::asin.
extern "C" {
void* tonnerell3OldDlopen(const char* file, int mode) __attribute__((weak));
void* tonnerell3OldDlvsym(void* handle, const char* name, const char* version) __attribute__((weak));
int tonnerell3OldDlclose(void* handle) __attribute__((weak));
}
__asm__(".symver tonnerell3OldDlopen,dlopen@GLIBC_2.2.5");
__asm__(".symver tonnerell3OldDlvsym,dlvsym@GLIBC_2.2.5");
__asm__(".symver tonnerell3OldDlclose,dlclose@GLIBC_2.2.5");
#else
#define TONNERELL3_DIRECT_ARCSINE 0
#endif

namespace tonnerell3::dsp {

namespace {

double plainArcsine(double x) { return std::asin(x); }

ArcsineFunction directEntry() noexcept {
#if TONNERELL3_DIRECT_ARCSINE
    if (tonnerell3OldDlopen == nullptr || tonnerell3OldDlvsym == nullptr || tonnerell3OldDlclose == nullptr)
        return nullptr;
    // The C math library is loaded already (this library links it); only
    // its own handle is asked, so a host's global symbols play no part.
    void* library = tonnerell3OldDlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    void* entry = tonnerell3OldDlvsym(library, "__asin_finite", "GLIBC_2.15");
    tonnerell3OldDlclose(library);  // only drops the count taken above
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
