#!/usr/bin/env bash
# check-install.sh BUILD_DIR SOURCE_DIR ROW...: installs the build into a fresh prefix and checks that it
# holds exactly the expected files, that the desktop entry and the man pages are valid, that every PNG
# icon has the size its folder names, and that the installed velloran-cli runs.
set -euo pipefail
build=$1 source=$2
shift 2
# shellcheck source=expected-files.sh
. "$(dirname "$0")/expected-files.sh"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! difference=$(diff <(expected_files "$source" "$@") <(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)); then
    fail "installed files differ from the expected ones (< missing, > unexpected):"
    echo "$difference" >&2
fi

desktop-file-validate "$prefix/share/applications/velloran.desktop" || fail "the desktop entry is not valid"
for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the man page $(basename "$page") does not read cleanly: $warnings"
done

# a PNG's width and height are the big-endian words at bytes 16 and 20
for png in "$prefix"/share/icons/hicolor/*x*/apps/velloran.png; do
    size=${png#"$prefix"/share/icons/hicolor/}
    size=${size%%x*}
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$width $height" = "$size $size" ] || fail "$png is ${width}x$height"
done

"$prefix/bin/velloran-cli" --help >/dev/null || fail "the installed velloran-cli does not run"

echo "installed tree checked, $failures failures"
[ "$failures" -eq 0 ]
