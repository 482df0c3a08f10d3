# Cross build for 64-bit ARM Linux (Debian arm64) with g++-aarch64-linux-gnu.
# The project's flags keep -ffp-contract=off: GCC would otherwise fuse a*b+c
# into one fused multiply-add here and change the output bits.
set(CROSS_TRIPLET aarch64-linux-gnu)
set(CROSS_PROCESSOR aarch64)
set(CROSS_QEMU qemu-aarch64-static)
set(TONNERELL3_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
