#!/usr/bin/env bash
# Runs the LV2 build of Tonnerell3 live, in the sound servers a desktop or a
# studio runs, headless: PipeWire's filter-chain with the shipped
# configuration (examples/pipewire/tonnerell3-sink.conf) on a private daemon
# with WirePlumber, and jalv on a private JACK server. Every render is
# checked against the model of the effect. Each driver ends every process it
# starts and removes what the servers leave.
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}" pipewire pipewire-bin wireplumber dbus jackd2 jalv ecasound
# jack_lsp came with jackd2 up to Debian 12; Debian 13 moved it to jack-example-tools.
command -v jack_lsp >/dev/null || need_packages jack-example-tools
log "Linux build"
configure_and_build "$ROOT/build/linux"

check="$ROOT/build/linux/tests/real_hosts/real_host_check"
work="$ROOT/build/realtime"
lv2_bundle="$(lv2_bundle "$ROOT/build/linux")"
drivers="$ROOT/tests/real_hosts"
failed=()

version() { dpkg-query -W -f='${Version}' "$1"; }
log "PipeWire $(version pipewire) filter-chain, WirePlumber $(version wireplumber): Tonnerell3.lv2"
bash "$drivers/run_pipewire.sh" "$lv2_bundle" "$check" "$work/pipewire" "$ROOT/examples/pipewire/tonnerell3-sink.conf" \
    "$(render_tool "$ROOT/build/linux")" || failed+=(PipeWire)

log "jalv $(version jalv) on jackd $(version jackd2): Tonnerell3.lv2"
bash "$drivers/run_jalv.sh" "$lv2_bundle" "$check" "$work/jalv" || failed+=(jalv)

if [ ${#failed[@]} -gt 0 ]; then
    log "realtime FAILED: ${failed[*]}"
    exit 1
fi
log "realtime stage passed"
