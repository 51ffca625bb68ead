#!/usr/bin/env bash
# check-help.sh MAN_PAGE VERSION CLI... (the words that run velloran-cli, an emulator's first)
set -euo pipefail
man_page=$1 version=$2
cli=("${@:3}")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

listing=$("${cli[@]}" --help)
# the command list: between "Commands:" and the next blank line, each usage indented by two spaces,
# its summary by six
commands=$(sed -n '/^Commands:/,/^$/{/^  [a-z]/s/^  \([a-z-]*\).*/\1/p}' <<<"$listing")
[ -n "$commands" ] || fail "--help lists no command"
grep -q "^  2  " <<<"$listing" || fail "--help does not explain exit code 2"
# every help fits a terminal of 80 columns
fits() { # fits WHAT TEXT
    local long
    long=$(awk 'length($0) > 80' <<<"$2")
    [ -z "$long" ] || fail "$1 has lines over 80 columns: $long"
}
fits --help "$listing"

for command in $commands; do
    for asking in "$command --help" "$command -h" "help $command"; do
        # shellcheck disable=SC2086 # the words of $asking are separate arguments
        if ! text=$("${cli[@]}" $asking); then
            fail "\"$asking\" does not exit 0"
            continue
        fi
        [[ $(head -n 1 <<<"$text") == "Usage: velloran-cli $command"* ]] || fail "\"$asking\" does not start with its usage"
    done
    fits "$command --help" "$text"
    grep -q "^Example:" <<<"$text" || fail "$command --help gives no example"
    grep -q "^  velloran-cli $command" <<<"$text" || fail "the example of $command does not run $command"
    grep -q "^  1  " <<<"$text" || fail "$command --help does not explain the exit codes"
    grep -q "^\\\\fB$command\\\\fR" "$man_page" || fail "the man page has no entry for $command"
done

[ "$("${cli[@]}" --version)" = "velloran-cli $version" ] || fail "--version does not print $version"

echo "$(wc -w <<<"$commands") commands checked, $failures failures"
[ "$failures" -eq 0 ]
