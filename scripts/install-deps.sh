#!/usr/bin/env bash
# Installs the Debian 12 packages Velloran builds and tests with. Quick when all are present.
#   scripts/install-deps.sh        what building, running and the test suite need
#   scripts/install-deps.sh test   also the Windows cross-compiler of the test command's Windows check
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core
    qt6-translations-l10n
    libpugixml-dev
    libgtest-dev libbenchmark-dev nlohmann-json3-dev
    librsvg2-bin dpkg-dev desktop-file-utils groff-base
    clang-14 libclang-rt-14-dev clang-format git
)
[ "${1:-}" = test ] && packages+=(g++-mingw-w64-x86-64-posix)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
