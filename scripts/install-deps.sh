#!/usr/bin/env bash
# Installs the Debian 12 packages Velloran builds and tests with. Quick when all are present; when
# some are missing it needs root: run as root, or as a user with sudo (else it says what to run).
#   scripts/install-deps.sh        what building, running and the test suite need
#   scripts/install-deps.sh test   also the Windows cross-compiler of the test command's Windows check,
#                                  and lintian for its check of the package
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core
    libpugixml-dev
    libmodbus-dev mbpoll
    libgtest-dev libbenchmark-dev nlohmann-json3-dev
    librsvg2-bin dpkg-dev desktop-file-utils groff-base
    clang-14 libclang-rt-14-dev clang-format git
)
[ "${1:-}" = test ] && packages+=(g++-mingw-w64-x86-64-posix)
[ "${1:-}" = test ] && packages+=(lintian) # the test command checks the package with it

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
