# The installed Ardour's programs, found by their names on PATH rather than by
# a version (Debian 12: Ardour 7, ardour7-lua and ardour7-export; Debian 13:
# Ardour 8, ardour8-lua and ardour8-export). Sourced by the Ardour drivers
# and the package checks; sets
#   ardour_lua     its headless Lua interpreter
#   ardour_export  its headless exporter
#   ardour_name    ardour7, ardour8: its folder under XDG_CONFIG_HOME and XDG_CACHE_HOME
#   ardour_lib     its library folder (the plug-in scanners live there)
# all empty when no Ardour is installed. The newest wins where several are.
ardour_lua="$(compgen -c | grep -xE 'ardour[0-9]+-lua' | sort -uV | tail -n 1 || true)"
ardour_name="${ardour_lua%-lua}"
ardour_export="${ardour_name:+$ardour_name-export}"
ardour_lib="${ardour_lua:+$(sed -n 's/^export ARDOUR_DLL_PATH=//p' "$(command -v "$ardour_lua")")}"
