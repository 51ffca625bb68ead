#!/usr/bin/env bash
# check-package.sh BUILD_DIR SOURCE_DIR VERSION ROW...: builds the Debian package with CPack and checks
# its name, its control fields, that it holds exactly the expected files under /usr, that its
# changelog's latest entry is this version, and that the velloran-cli it holds runs from the unpacked
# tree.
set -euo pipefail
build=$1 source=$2 version=$3
shift 3
# shellcheck source=expected-files.sh
. "$(dirname "$0")/expected-files.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" || {
    cat "$work/cpack.log" >&2
    exit 1
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

package=$work/velloran_${version}_amd64.deb
if [ ! -f "$package" ]; then
    echo "FAIL: no $(basename "$package") among: $(ls "$work")" >&2
    exit 1
fi

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = velloran ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\""
[ "$(field Architecture)" = amd64 ] || fail "Architecture is \"$(field Architecture)\""
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# the libraries the programs link, and the platform plugins without which no window opens
depends=" $(field Depends | tr ',|' '  ') "
for needed in libc6 libstdc++6 libpugixml1v5 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    [[ $depends == *" $needed "* ]] || fail "Depends lacks $needed: $(field Depends)"
done

# dpkg-deb -c lists like tar -tv: the path is the sixth field; folders end in /
if ! difference=$(diff <(expected_files "$source" "$@" | sed 's|^|./usr/|') \
    <(dpkg-deb -c "$package" | awk '{ print $6 }' | grep -v '/$' | LC_ALL=C sort)); then
    fail "packaged files differ from the expected ones (< missing, > unexpected):"
    echo "$difference" >&2
fi

dpkg-deb -x "$package" "$work/root"
# the changelog's latest entry is this version
zcat "$work/root/usr/share/doc/velloran/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's latest entry is not $version"
[ "$("$work/root/usr/bin/velloran-cli" --version)" = "velloran-cli $version" ] ||
    fail "the packaged velloran-cli does not run"

echo "package $(basename "$package") checked, $failures failures"
[ "$failures" -eq 0 ]
