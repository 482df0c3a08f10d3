# The web build for the scripts (sourced after lib.sh): the WebAssembly
# module with Debian's clang and wasi-libc, the npm packages from
# web/package-lock.json, and the static site dist/web/ is made of.

WEB_PACKAGES=(cmake ninja-build clang-14 lld-14 wasi-libc libclang-rt-14-dev-wasm32 libc++-14-dev-wasm32
    libc++abi-14-dev-wasm32)

# The toolchain, and node with npm: the machine's own when it has one,
# Debian's otherwise.
need_web_toolchain() {
    need_packages "${WEB_PACKAGES[@]}"
    command -v npm >/dev/null || need_packages nodejs npm
}

# The npm packages exactly as web/package-lock.json pins them, installed
# again only when the lock file changed.
web_npm_install() {
    local stamp="$ROOT/web/node_modules/.tonnerell3-lock"
    cmp -s "$ROOT/web/package-lock.json" "$stamp" 2>/dev/null && return 0
    log "npm ci in web/"
    (cd "$ROOT/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$ROOT/web/package-lock.json" "$stamp"
}

# build_web_module DIR [cmake options...]: tonnerell3.wasm (and the tests'
# model module) in DIR.
build_web_module() {
    local dir="$1"
    shift
    cmake -S "$ROOT/web" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-wasm32-wasi.cmake" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# stage_web BUILD_DIR SITE: the static site in SITE, anew: the page, the
# worklet, the module and the WAM plug-in in SITE/wam/ with the SDK it
# runs on, everything it loads in its own folder.
stage_web() {
    local build="$1" site="$2" sdk="$ROOT/web/node_modules/@webaudiomodules/sdk"
    rm -rf "$site"
    mkdir -p "$site/wam/sdk"
    cp "$ROOT"/web/page/* "$ROOT"/web/worklet/* "$build/tonnerell3.wasm" "$site/"
    node "$ROOT/web/tools/describe.mjs" "$build/tonnerell3.wasm" "$site"
    cp "$ROOT"/web/wam/*.js "$build/tonnerell3.wasm" "$site/parameters.js" "$site/wam/"
    # The SDK's bundle with its package file (MIT) and the licence of the
    # ring buffer inside it (MPL 2.0, its source in the source map).
    cp "$sdk/dist/index.js" "$sdk/dist/index.js.map" "$sdk/package.json" "$sdk/src/RingBuffer_LICENSE.txt" "$site/wam/sdk/"
    chmod 644 "$site/tonnerell3.wasm" "$site/wam/tonnerell3.wasm"
}

# build_web BUILD_DIR SITE: all of the above.
build_web() {
    need_web_toolchain
    web_npm_install
    build_web_module "$1" -DTONNERELL3_WERROR=ON
    stage_web "$1" "$2"
}
