# Shared part of the ARM Linux cross toolchains (Debian's cross compilers and
# multiarch libraries). The including file sets CROSS_TRIPLET (the GNU
# triplet), CROSS_PROCESSOR (the machine name the VST3 bundle folder takes)
# CROSS_QEMU (the qemu-user program that runs the target's programs) and
# TONNERELL3_DEBIAN_ARCHITECTURE (the architecture of the Debian package).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CROSS_PROCESSOR})
find_program(CMAKE_C_COMPILER NAMES ${CROSS_TRIPLET}-gcc-12 ${CROSS_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${CROSS_TRIPLET}-g++-12 ${CROSS_TRIPLET}-g++ REQUIRED)

# Where the target's libraries live: with Debian multiarch (libc6:arm64 and
# the :arm64 development packages) that is this machine's own root, in
# /usr/lib/<triplet>; an unpacked root of the target can be named instead.
set(TONNERELL3_TARGET_ROOT / CACHE PATH "Root holding the target's loader and libraries")
if(NOT TONNERELL3_TARGET_ROOT STREQUAL "/")
    set(CMAKE_SYSROOT ${TONNERELL3_TARGET_ROOT})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_LIBRARY_ARCHITECTURE ${CROSS_TRIPLET})

# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR}
    "${TONNERELL3_TARGET_ROOT}/usr/lib/${CROSS_TRIPLET}/pkgconfig:${TONNERELL3_TARGET_ROOT}/usr/share/pkgconfig")
if(CMAKE_SYSROOT)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
endif()

# ctest and the build's own generators run the target's programs under
# qemu-user, with the target's loader and libraries (binfmt is not needed).
find_program(TONNERELL3_QEMU ${CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TONNERELL3_QEMU} -L ${TONNERELL3_TARGET_ROOT})
