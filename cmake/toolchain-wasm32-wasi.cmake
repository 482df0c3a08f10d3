# WebAssembly build (web/CMakeLists.txt) with Debian's clang and wasi-libc:
# wasm32-wasi modules whose math is musl's C code compiled in, the same on
# every browser and in node. Wasm has no fused multiply-add and flushes no
# denormals, so its doubles round as the native builds' do.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
find_program(TONNERELL3_WASM_CXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_CXX_COMPILER ${TONNERELL3_WASM_CXX})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Checks link no program: a wasm module is linked with options of its own.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
