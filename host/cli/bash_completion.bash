# Bash completion of tonnerell3-render. The options, containers and
# encodings are read from the program's own --help, so they are always the
# ones of the version installed; after an option that takes a value, that
# value is completed (folders, 32 or 64, encodings and container:encoding),
# otherwise file names.

# Reads the --help of program $1 into the _tonnerell3_render_* words, once
# per program.
_tonnerell3_render_read_help() {
    local program="$1" help
    [ "${_tonnerell3_render_program-}" = "$program" ] && return 0
    help="$("$program" --help 2>/dev/null)" || return 1
    _tonnerell3_render_program="$program"
    _tonnerell3_render_options="$(grep -oE -- '(^|[ ,])--?[a-z][a-z0-9-]*' <<<"$help" | tr -d ' ,' | sort -u)"
    _tonnerell3_render_containers="$(awk '/^Containers and encodings:/ { c = 1; next }
        c && /^  Encodings/ { exit }
        c && /^    [a-z]/' <<<"$help")"
    _tonnerell3_render_encodings="$(awk '/^  Encodings/ { e = 1; next }
        e && /^    [a-z]/ { print; next }
        e && /^  [A-Z]/ { exit }' <<<"$help")"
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
    if [ "$prev" = ":" ] && [ "$before" = "--format" ]; then
        mapfile -t COMPREPLY < <(compgen -W "$_tonnerell3_render_encodings" -- "$cur")
        return 0
    fi
    case "$prev" in
    --precision)
        mapfile -t COMPREPLY < <(compgen -W "32 64" -- "$cur")
        return 0
        ;;
    --format)
        if [[ "$cur" == *:* ]]; then
            mapfile -t COMPREPLY < <(compgen -P "${cur%%:*}:" -W "$_tonnerell3_render_encodings" -- "${cur#*:}")
        else
            mapfile -t COMPREPLY < <(compgen -W "$_tonnerell3_render_encodings" -- "$cur"
                compgen -S : -W "$_tonnerell3_render_containers" -- "$cur")
            [[ ${#COMPREPLY[@]} -eq 1 && "${COMPREPLY[0]}" == *: ]] && compopt -o nospace 2>/dev/null
        fi
        return 0
        ;;
    --output-dir | --demo)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return 0
        ;;
    --input | --treble | --bass | --block-size | --jobs | --rate | --label)
        return 0 # a number or a text: nothing to offer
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
