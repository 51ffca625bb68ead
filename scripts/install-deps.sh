#!/usr/bin/env bash
# Installs the Debian 12 packages Velloran builds and tests with. Quick when all are present; when
# some are missing it needs root: run as root, or as a user with sudo (else it says what to run).
#   scripts/install-deps.sh        what building, running and the test suite need
#   scripts/install-deps.sh test   also what the test command's Windows stage (the mingw-w64 cross-compiler
#                                  and Wine) and its check of the package (lintian) need
#   scripts/install-deps.sh windows   the Windows stage's packages alone
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core
    qt6-translations-l10n
    libpugixml-dev
    libmodbus-dev mbpoll
    libgtest-dev libbenchmark-dev nlohmann-json3-dev
    librsvg2-bin dpkg-dev desktop-file-utils groff-base
    clang-14 libclang-rt-14-dev clang-format git
)
case "${1:-}" in
test) packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64 lintian) ;;
windows) packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64) ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Installing needs root: run as root, or through sudo where it is installed; otherwise say what to
# run as root.
as_root() {
    echo "Run as root, then again this command:" >&2
    echo "  su -c 'apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
    exit 1
}
echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: installing packages needs root, and sudo is not installed." >&2
        as_root
    fi
    sudo=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
# a failure through sudo may be sudo's (a user it does not allow): then say what root would run
failed() {
    [ ${#sudo[@]} -eq 0 ] && exit 1
    as_root
}
"${sudo[@]}" apt-get update -qq || failed
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || failed
