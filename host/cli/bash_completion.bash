# Bash completion of tonnerell3-render. The options, the values they take,
# the containers and the encodings are read from the program's own --help,
# so they are always the ones of the version installed. After an option
# that takes a value, that value is completed by the name --help gives it
# (host/cli/option_table.h): folders after DIR, the values themselves after
# a list such as 32|64, encodings and container:encoding after [C:]E, file
# names after FILE and PLUGIN, nothing after other names (numbers, labels);
# elsewhere file names.

# Reads the --help of program $1 into the _tonnerell3_render_* words, once
# per program.
_tonnerell3_render_read_help() {
    local program="$1" help
    [ "${_tonnerell3_render_program-}" = "$program" ] && return 0
    help="$("$program" --help 2>/dev/null)" || return 1
    _tonnerell3_render_program="$program"
    # "OPTION VALUE" a line (no VALUE for a flag), from the option column of
    # the option list ("  --name VALUE, -n VALUE  help"), which ends where
    # the containers begin; the options are those of that column alone, not
    # other tools' options a help text mentions.
    _tonnerell3_render_values="$(awk '/^Containers and encodings:/ { exit }
        /^  -/ {
            column = substr($0, 3)
            end = index(column, "  ")
            if (end) column = substr(column, 1, end - 1)
            n = split(column, names, ", ")
            for (i = 1; i <= n; i++) { split(names[i], words, " "); print words[1], words[2] }
        }' <<<"$help")"
    _tonnerell3_render_options="$(cut -d' ' -f1 <<<"$_tonnerell3_render_values" | sort -u)"
    _tonnerell3_render_containers="$(awk '/^Containers and encodings:/ { c = 1; next }
        c && /^  Encodings/ { exit }
        c && /^    [a-z]/' <<<"$help")"
    _tonnerell3_render_encodings="$(awk '/^  Encodings/ { e = 1; next }
        e && /^    [a-z]/ { print; next }
        e && /^  [A-Z]/ { exit }' <<<"$help")"
}

# The name of the value option $1 takes, as --help gives it; empty for a
# flag or a word that is no option.
_tonnerell3_render_value_of() {
    local option value
    while read -r option value; do
        if [ "$option" = "$1" ]; then
            printf '%s' "$value"
            return 0
        fi
    done <<<"$_tonnerell3_render_values"
}

_tonnerell3_render() {
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="" before=""
    [ "$COMP_CWORD" -ge 1 ] && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    [ "$COMP_CWORD" -ge 3 ] && before="${COMP_WORDS[COMP_CWORD - 3]}"
    COMPREPLY=()
    local program
    program="$(command -v -- "${COMP_WORDS[0]}" 2>/dev/null)" || program=""
    _tonnerell3_render_read_help "${program:-tonnerell3-render}" || true

    # --format C:E, where bash splits the word at the colon (COMP_WORDBREAKS).
    if [ "$prev" = ":" ] && [ "$(_tonnerell3_render_value_of "$before")" = "[C:]E" ]; then
        mapfile -t COMPREPLY < <(compgen -W "$_tonnerell3_render_encodings" -- "$cur")
        return 0
    fi
    local value
    value="$(_tonnerell3_render_value_of "$prev")"
    case "$value" in
    "" | FILE* | PLUGIN) ;; # file names, below
    DIR)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return 0
        ;;
    "[C:]E")
        if [[ "$cur" == *:* ]]; then
            mapfile -t COMPREPLY < <(compgen -P "${cur%%:*}:" -W "$_tonnerell3_render_encodings" -- "${cur#*:}")
        else
            mapfile -t COMPREPLY < <(compgen -W "$_tonnerell3_render_encodings" -- "$cur"
                compgen -S : -W "$_tonnerell3_render_containers" -- "$cur")
            [[ ${#COMPREPLY[@]} -eq 1 && "${COMPREPLY[0]}" == *: ]] && compopt -o nospace 2>/dev/null
        fi
        return 0
        ;;
    *[[:upper:]]*)
        return 0 # a number, a name or a text: nothing to offer
        ;;
    *)
        mapfile -t COMPREPLY < <(compgen -W "${value//|/ }" -- "$cur")
        return 0
        ;;
    esac
    if [[ "$cur" == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$_tonnerell3_render_options" -- "$cur")
        return 0
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -F _tonnerell3_render tonnerell3-render
