# Flags every target of the project shares. Floating point is part of the
# behaviour: no fast-math, no FMA contraction, and SSE2 doubles on 32-bit x86
# (x87 extended precision would change results). ARM builds take their
# toolchain's floating point: VFP/NEON doubles round as SSE2 ones do.
add_library(tonnerell3_flags INTERFACE)
target_compile_features(tonnerell3_flags INTERFACE cxx_std_20)
target_compile_options(tonnerell3_flags INTERFACE
    -Wall -Wextra
    -ffp-contract=off -fno-fast-math
    $<$<BOOL:${TONNERELL3_WERROR}>:-Werror>)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$" OR
   (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"))
    # Hosts built with other compilers align the stack to 4 bytes only.
    target_compile_options(tonnerell3_flags INTERFACE -msse2 -mfpmath=sse -mstackrealign)
endif()
