#!/usr/bin/env bash
# Drives the bash completion of quorin as bash does on Tab, against the built program, and checks
# what it offers: commands and options come from the program's help, values from the usage.
#   completion_test.sh COMPLETION_SCRIPT QUORIN_PROGRAM
set -uo pipefail
completion=$1
program=$2

# shellcheck source=/dev/null
source "$completion"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/panel.zor" "$work/other.zor" "$work/events.zlg" "$work/image.hex" "$work/notes.txt"
mkdir "$work/sub"
cd "$work" || exit 1

failures=0
passes=0
# offers "WORDS TYPED" EXPECTED... : the completion of the last word holds every EXPECTED.
# lacks "WORDS TYPED" UNWANTED...  : and none of UNWANTED.
complete_line() {
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$program
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quorin
}
check() {
    local mode=$1 line=$2
    shift 2
    complete_line "$line"
    local got=" ${COMPREPLY[*]} " word
    for word in "$@"; do
        if [[ ($mode == offers && $got != *" $word "*) || ($mode == lacks && $got == *" $word "*) ]]; then
            echo "FAIL: '$line' $mode '$word'; offered:$got"
            ((failures++))
            return
        fi
    done
    ((passes++))
}

# Commands and link options, before the command.
check offers "quorin " read write show diff new journal flash hex-info clear-memory detector module
check lacks "quorin " login-xyz
check offers "quorin re" read
check lacks "quorin re" write
check offers "quorin --" --port --tcp --timing --lang --yes --verbose --help
check offers "quorin --timing " fast classic
check offers "quorin --lang " uk en
# A link option's value is not taken for the command.
check offers "quorin --lang en re" read
check offers "quorin -p /dev/ttyUSB0 sh" show
check offers "quorin -t 7755 jo" journal
check offers "quorin -y -v cl" clear-memory clock
# A command's options and values, from its usage.
check offers "quorin read --" --sections --base
check offers "quorin read -o " panel.zor other.zor sub
check lacks "quorin read -o " events.zlg notes.txt
check offers "quorin read --sections " all grzn outs users commun gprs radio ano
check offers "quorin read --sections grzn,ou" grzn,outs
check offers "quorin write --" --sections --dry-run --at
check offers "quorin flash --prefix " a w
check offers "quorin journal -o " events.zlg
check lacks "quorin journal -o " panel.zor
check offers "quorin detector params --type " motion door glass combi
check offers "quorin zone-resistance --value " actual 1k 5.6k
check lacks "quorin zone-resistance --zone " N
# Sub-commands and file arguments.
check offers "quorin mem " read write
check offers "quorin detector " delete-all delete add params
check lacks "quorin detector " motion door
check offers "quorin journal " convert
check offers "quorin show " panel.zor other.zor
check lacks "quorin show " image.hex
check offers "quorin hex-info " image.hex
check lacks "quorin hex-info " panel.zor
check offers "quorin diff panel.zor " other.zor

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
