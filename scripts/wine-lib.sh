# Wine for the scripts that run the Windows builds (sourced after lib.sh):
# Debian's loaders, one throw-away prefix, quiet and without a display. The
# server is stopped and the prefix removed when the script exits, also on
# failure.

# wine64 for 64-bit programs, wine (from wine32:i386) for 32-bit ones, and one
# 64-bit server for the prefix that both share.
WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine
WINE_PACKAGES=(wine wine64 wine32:i386)

# The loader for programs of WIDTH bits (64 or 32).
wine_for() { if [ "$1" = 32 ]; then echo "$WINE32"; else echo "$WINE64"; fi; }

# The prefix maps drive Z: to the root of the file system.
windows_path() { local path="${1//\//\\}"; printf 'Z:%s' "$path"; }

stop_wine() {
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}

# start_wine PREFIX LOG: a fresh prefix with a persistent server (it spares
# every later program the server's start-up); wineboot's notes go to LOG and
# are shown only when it fails.
start_wine() {
    export WINESERVER=/usr/lib/wine/wineserver64
    export WINEPREFIX="$1"
    export WINEDEBUG=-all
    # No Mono or Gecko installers, no menu entries or file associations outside the prefix.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
    trap stop_wine EXIT
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX" "$(dirname "$2")"
    "$WINESERVER" -p
    if ! "$WINE64" wineboot --init >"$2" 2>&1; then
        cat "$2" >&2
        exit 1
    fi
}
