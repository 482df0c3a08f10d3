# Cross build for 32-bit ARM Linux (Debian armhf) with g++-arm-linux-gnueabihf,
# for Debian's armhf baseline, the compiler's default: ARMv7-A, hard float,
# VFPv3-D16, Thumb-2, no NEON. armv7l is the machine name of the VST3 folder.
set(CROSS_TRIPLET arm-linux-gnueabihf)
set(CROSS_PROCESSOR armv7l)
set(CROSS_QEMU qemu-arm-static)
set(TONNERELL3_DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
