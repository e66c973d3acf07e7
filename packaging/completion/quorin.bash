# bash completion for quorin, the QUORIN-64 command-line tool.
#
# Everything it offers is read from the program's own help ("quorin --help" for the link options
# and the commands, "quorin COMMAND --help" for a command's usage), so it knows the commands and
# options of the installed version and never needs editing when they change. Value lists come
# from the usage as well: "--timing fast|classic" offers fast and classic, "FILE.zor" offers
# *.zor files, "FILE" any file; --port offers the serial devices.

_quorin_help() {
    # The general help, once per shell and program.
    if [[ ${_quorin_help_program-} != "$1" ]]; then
        _quorin_help_text=$("$1" --help 2>/dev/null)
        _quorin_help_program=$1
    fi
    printf '%s\n' "$_quorin_help_text"
}

_quorin_commands() {
    _quorin_help "$1" | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p'
}

# One line per link option: "SHORT;LONG;VALUE" (SHORT and VALUE may be empty), from the
# "Link options:" part of the help ("  -p, --port NAME   serial port ...").
_quorin_link_table() {
    _quorin_help "$1" | sed -n '/^Link options:/,/^$/p' |
        sed -n -E 's/^ +(-([a-z]), )?--([a-z][a-z0-9-]*)( ([^ ]+))?  .*/\2;\3;\5/p'
}

# The value placeholder of a link option ("NAME", "fast|classic"), empty for a flag.
_quorin_link_value() {
    local short long value
    while IFS=';' read -r short long value; do
        if [[ $2 == "--$long" || ($2 == "-$short" && -n $short) ]]; then
            printf '%s\n' "$value"
            return 0
        fi
    done < <(_quorin_link_table "$1")
    return 1
}

_quorin_link_options() {
    local short long value
    while IFS=';' read -r short long value; do
        [[ -n $short ]] && printf '%s\n' "-$short"
        printf '%s\n' "--$long"
    done < <(_quorin_link_table "$1")
}

# The usage of one command: what follows "usage: quorin COMMAND".
_quorin_usage() {
    "$1" "$2" --help 2>/dev/null | sed -n "s/^usage: [^ ]* $2 *//p" | head -n 1
}

# The value placeholder or choices written after an option in a usage ("fast|classic", "FILE.zor").
_quorin_value_of() {
    local text=$1 option=$2
    text=${text//[\[\]()]/ }
    local -a words
    read -r -a words <<<"$text"
    local i
    for ((i = 0; i < ${#words[@]} - 1; i++)); do
        if [[ ${words[i]} == "$option" ]]; then
            printf '%s\n' "${words[i + 1]}"
            return 0
        fi
    done
    return 1
}

# Completes the word cur from a value placeholder.
_quorin_complete_value() {
    local value=$1 cur=$2 option=$3
    case $option in
    -p | --port)
        local devices
        devices=$(compgen -G '/dev/ttyUSB*'; compgen -G '/dev/ttyACM*'; compgen -G '/dev/ttyS*')
        mapfile -t COMPREPLY < <(compgen -W "$devices" -- "$cur")
        compopt -o filenames 2>/dev/null
        [[ ${#COMPREPLY[@]} -eq 0 ]] && mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    --sections)
        local sections
        sections=$(_quorin_help "$4" | sed -n 's/.*(LIST: \(.*\)).*/\1/p' | tr ',' ' ' | sed 's/\bor\b//g')
        mapfile -t COMPREPLY < <(compgen -W "$sections" -- "${cur##*,}")
        if [[ $cur == *,* ]]; then
            COMPREPLY=("${COMPREPLY[@]/#/${cur%,*},}")
        fi
        compopt -o nospace 2>/dev/null
        return
        ;;
    esac
    if [[ $value == *"|"* ]]; then
        # Choices; upper-case words such as N are placeholders, not choices.
        local choices
        choices=$(tr '|' '\n' <<<"$value" | grep -v '^[A-Z]*$')
        mapfile -t COMPREPLY < <(compgen -W "$choices" -- "$cur")
    elif [[ $value == *.* && $value =~ \.([A-Za-z0-9]+)$ ]]; then
        _quorin_complete_files "$cur" "${BASH_REMATCH[1]}"
    elif [[ $value == FILE* || $value == *FILE ]]; then
        _quorin_complete_files "$cur"
    else
        COMPREPLY=()
    fi
}

# Files with the given extension (any file without one), and folders to go into.
_quorin_complete_files() {
    local cur=$1 extension=${2-}
    compopt -o filenames 2>/dev/null
    if [[ -n $extension ]]; then
        mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X "!*.$extension" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

_quorin() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]}
    COMPREPLY=()

    # The command is the first word that is neither an option nor a link option's value.
    local command="" subcommand="" i word value
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $command ]]; then
            if [[ $word == -* ]]; then
                value=$(_quorin_link_value "$program" "$word")
                # "[ADDR:]PORT" is optional: the next word is the endpoint only if it looks so.
                if [[ $value == "["* ]]; then
                    [[ ${COMP_WORDS[i + 1]-} =~ ^([^:]+:)?[0-9]+$ ]] && ((i++))
                elif [[ -n $value ]]; then
                    ((i++))
                fi
            else
                command=$word
            fi
        elif [[ -z $subcommand && $word != -* ]]; then
            subcommand=$word
        fi
    done

    if [[ -z $command ]]; then
        if [[ $prev == -* ]] && value=$(_quorin_link_value "$program" "$prev") && [[ -n $value ]]; then
            _quorin_complete_value "$value" "$cur" "$prev" "$program"
            return
        fi
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$(_quorin_link_options "$program") --help" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$(_quorin_commands "$program")" -- "$cur")
        fi
        return
    fi

    local usage
    usage=$(_quorin_usage "$program" "$command")
    # A value for the option just typed (a link option may follow some commands as well).
    if [[ $prev == -* ]]; then
        value=$(_quorin_value_of "$usage" "$prev") || value=$(_quorin_link_value "$program" "$prev")
        if [[ -n $value && $value != -* ]]; then
            _quorin_complete_value "$value" "$cur" "$prev" "$program"
            return
        fi
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$(grep -o -- '--\?-[a-z][a-z0-9-]*' <<<"$usage" | sort -u)
        mapfile -t COMPREPLY < <(compgen -W "$options --help" -- "$cur")
        return
    fi
    # Sub-commands ("mem read ... | write ..."): the first word of each alternative.
    if [[ -z $subcommand ]]; then
        local subcommands="" alternative
        local -a alternatives
        mapfile -t alternatives < <(sed 's/ | /\n/g' <<<"$usage")
        for alternative in "${alternatives[@]}"; do
            word=${alternative%% *}
            [[ $word =~ ^[a-z][a-z0-9-]*$ ]] && subcommands+=" $word"
        done
        if [[ -n $subcommands ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur")
            [[ ${#COMPREPLY[@]} -gt 0 ]] && return
        fi
    fi
    # Arguments: the files the usage names ("FILE.zor", "A.zor B.zor", "FILE.hex").
    local extension
    extension=$(grep -o '\.[a-z]\{3\}\b' <<<"$usage" | grep -v '^\.\(com\)$' | head -n 1)
    _quorin_complete_files "$cur" "${extension#.}"
}

complete -F _quorin quorin
