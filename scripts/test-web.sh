#!/usr/bin/env bash
# The web build: tonnerell3.wasm under node against the tests' model compiled
# to wasm with the same toolchain and musl math (every sample bit for bit,
# both paths), then the site in Debian's headless Chromium, served from
# 127.0.0.1: the page, an AudioWorklet render bit for bit as in node, and the
# WAM plug-in in the tests' own minimal WAM host. A screenshot of the page is
# left in build/web/screenshots/.
source "$(dirname "$0")/lib.sh"
source "$ROOT/scripts/web-lib.sh"

need_packages chromium
build_web "$ROOT/build/web" "$ROOT/build/web/site"

export TONNERELL3_WEB_BUILD="$ROOT/build/web" TONNERELL3_WEB_SITE="$ROOT/build/web/site"
log "the module against the model, under node"
node --test "$ROOT/tests/web/module.test.mjs"
log "the site in headless Chromium"
node --test "$ROOT/tests/web/browser.test.mjs"
