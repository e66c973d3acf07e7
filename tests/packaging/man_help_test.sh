#!/usr/bin/env bash
# The manual pages against the programs' help. The pages are written from the help
# (cmake/QuorinManPage.cmake) into hand-written prose; this writes each page afresh and checks
#   - every option and command of the help is in the page (nothing lost on the way), and the
#     exit codes of the help are the page's EXIT STATUS;
#   - every option the prose and the examples name is one the program they name still has, so a
#     renamed or removed option cannot linger in a manual.
#   man_help_test.sh CMAKE MAN_SCRIPT TEMPLATE_DIR PROGRAM_PATH...
set -uo pipefail
cmake=$1 script=$2 templates=$3
shift 3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0

declare -A help_of
for path in "$@"; do
    name=$(basename "$path")
    help_of[$name]=$("$path" --help 2>/dev/null)
done

failures=0
passes=0
fail() {
    echo "FAIL: $*"
    ((failures++))
}

# Option words of a text: -x and --long, not the minus inside words (pseudo-terminal, QUORIN-64).
options_in() {
    grep -o -E -- '(^|[^A-Za-z0-9_-])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u
}
# A page as text: roff escapes and fonts away, one line per source line.
plain() {
    sed -E -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' -e 's/\\e/\\/g' -e 's/\\\(l?q|\\\(rq//g' "$1"
}
# The program a line of prose speaks of: the first program name in it, else the page's own.
program_of_line() {
    local line=$1 own=$2
    local name
    name=$(grep -o -E 'quorin(-panel-sim|-configurator|-bootloader|-server)?( |$)' <<<"$line" | head -n 1)
    name=${name% }
    if [[ -n $name && -n ${help_of[$name]+x} ]]; then
        echo "$name"
    else
        echo "$own"
    fi
}

for path in "$@"; do
    name=$(basename "$path")
    page=$work/$name.1
    if ! "$cmake" -DPROGRAM="$path" -DNAME="$name" -DVERSION=0 -DDATADIR=/usr/share/quorin \
        -DTEMPLATE="$templates/$name.1.in" -DOUTPUT="$page" -P "$script"; then
        fail "$name: the page could not be written"
        continue
    fi
    help=${help_of[$name]}
    text=$(plain "$page")

    # The help, all in the page.
    missing=$(comm -23 <(options_in <<<"$help") <(options_in <<<"$text"))
    [[ -z $missing ]] || fail "$name: options of the help missing from the page:" $missing
    commands=$(sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p' <<<"$help")
    for command in $commands; do
        grep -q -x -E -- "$command( .*)?" <<<"$text" || fail "$name: command $command is not an entry of the page"
    done
    # The "Exit codes: 0 ...; 1 ..." paragraph, up to the blank line that ends it.
    help_codes=$(sed -n '/^Exit codes\?:/,/^$/p' <<<"$help" | tr '\n' ' ' |
        sed -E 's/^Exit codes?: *//' | grep -o -E '(^|; *)[0-9]+ ' | grep -o -E '[0-9]+' | sort -u)
    page_codes=$(sed -n '/^\.SH "EXIT STATUS"/,/^\.SH/s/^\.B \([0-9]*\)$/\1/p' "$page" | sort -u)
    [[ -n $help_codes && $help_codes == "$page_codes" ]] ||
        fail "$name: exit codes of the help ($(echo $help_codes)) and of the page ($(echo $page_codes))"

    # The prose: every option it names exists. Lines of other tools (usermod) are theirs.
    while IFS= read -r line; do
        [[ $line == *usermod* || $line == .\\\"* ]] && continue
        owner=$(program_of_line "$line" "$name")
        for option in $(options_in <<<"$line"); do
            # Every program takes -h and --help, whether or not its help lists them.
            [[ $option == -h || $option == --help ]] && continue
            if ! options_in <<<"${help_of[$owner]}" | grep -q -x -- "$option"; then
                fail "$name: the page names $option, which $owner --help does not: $line"
            fi
        done
    done < <(plain "$templates/$name.1.in")
    ((passes++))
done

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
