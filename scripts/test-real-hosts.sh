#!/usr/bin/env bash
# Runs the plug-in inside real third-party hosts from Debian's packages,
# headless: the Linux builds (VST 2.4, LV2 and VST3) inside Ardour (and the
# VST3 presets Ardour saves, read by tonnerell3-render), the LV2
# build in lv2apply, the CLAP, VST 2.4, LV2 (and, where it hosts them, VST3)
# builds inside Qtractor on a private JACK server, the 32-bit Windows build
# inside LMMS through Wine. Every
# render is checked against the model of the effect. A host whose packages cannot be installed is skipped with a message;
# every other problem fails the stage.
source "$(dirname "$0")/lib.sh"

need_packages "${BASE_PACKAGES[@]}" "${MINGW_PACKAGES[@]}"
log "Linux build"
configure_and_build "$ROOT/build/linux"
log "Windows 32-bit x86 build"
configure_windows i686 "$ROOT/build/win32"

check="$ROOT/build/linux/tests/real_hosts/real_host_check"
work="$ROOT/build/real-hosts"
failed=()
lv2_bundle="$(lv2_bundle "$ROOT/build/linux")"

if need_packages lilv-utils; then
    log "lv2apply $(dpkg-query -W -f='${Version}' lilv-utils): Tonnerell3.lv2"
    bash "$ROOT/tests/real_hosts/run_lv2apply.sh" "$lv2_bundle" "$check" "$work/lv2apply" || failed+=(lv2apply)
else
    log "SKIPPED lv2apply: its Debian package lilv-utils cannot be installed on this machine"
fi

if need_packages ardour; then
    log "Ardour $(dpkg-query -W -f='${Version}' ardour): Tonnerell3.so"
    bash "$ROOT/tests/real_hosts/run_ardour.sh" "$(vst2_library "$ROOT/build/linux")" "$check" "$work/ardour" ||
        failed+=(Ardour)
    log "Ardour $(dpkg-query -W -f='${Version}' ardour): Tonnerell3.lv2"
    bash "$ROOT/tests/real_hosts/run_ardour_lv2.sh" "$lv2_bundle" "$check" "$work/ardour-lv2" || failed+=("Ardour LV2")
    log "Ardour $(dpkg-query -W -f='${Version}' ardour): Tonnerell3.vst3"
    bash "$ROOT/tests/real_hosts/run_ardour_vst3.sh" "$(vst3_bundle "$ROOT/build/linux")" "$check" \
        "$work/ardour-vst3" || failed+=("Ardour VST3")
    log "Ardour $(dpkg-query -W -f='${Version}' ardour): .vstpreset files it saves, read by tonnerell3-render"
    bash "$ROOT/tests/real_hosts/run_ardour_vst3_preset.sh" "$(vst3_bundle "$ROOT/build/linux")" "$check" \
        "$work/ardour-vst3-presets" "$(render_tool "$ROOT/build/linux")" "$(vst2_library "$ROOT/build/linux")" ||
        failed+=("Ardour VST3 presets")
else
    log "SKIPPED Ardour: its Debian package cannot be installed on this machine"
fi

# gcc builds the driver's stand-in for the ALSA sequencer; jack_transport
# came with jackd2 up to Debian 12, then with jack-example-tools.
if need_packages qtractor jackd2 ecasound gcc lv2-dev &&
    { command -v jack_transport >/dev/null || need_packages jack-example-tools; }; then
    log "Qtractor $(dpkg-query -W -f='${Version}' qtractor): Tonnerell3.clap, Tonnerell3.so, Tonnerell3.lv2, Tonnerell3.vst3"
    bash "$ROOT/tests/real_hosts/run_qtractor.sh" "$(build_artefact "$ROOT/build/linux" clap)" \
        "$(vst2_library "$ROOT/build/linux")" "$lv2_bundle" "$(vst3_bundle "$ROOT/build/linux")" "$check" \
        "$work/qtractor" || failed+=(Qtractor)
else
    log "SKIPPED Qtractor: its Debian packages cannot be installed on this machine"
fi

need_i386
if need_packages lmms:i386 lmms-vst-server:i386 wine wine32:i386 xvfb xauth; then
    log "LMMS $(dpkg-query -W -f='${Version}' lmms:i386) with Wine $(dpkg-query -W -f='${Version}' wine32:i386): Tonnerell332.dll"
    bash "$ROOT/tests/real_hosts/run_lmms.sh" "$(vst2_library "$ROOT/build/win32")" "$check" "$work/lmms" ||
        failed+=(LMMS)
else
    log "SKIPPED LMMS: its i386 Debian packages (or 32-bit Wine) cannot be installed on this machine"
fi

if [ ${#failed[@]} -gt 0 ]; then
    log "real hosts FAILED: ${failed[*]}"
    exit 1
fi
