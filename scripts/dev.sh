#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine:
#   scripts/dev.sh run    install what is missing, build, start the configurator
#   scripts/dev.sh test   install what is missing, build, run every test (also under ASan/UBSan)
#   scripts/dev.sh package   install what is missing, build without tests, write the Debian package
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

build() { # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

scripts/install-deps.sh
case "${1:-}" in
run)
    build build -DVELLORAN_WERROR=OFF
    exec build/bin/velloran
    ;;
test)
    # a warning fails the test run, as it fails CI
    build build -DVELLORAN_WERROR=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    # the core again under the sanitizers; the Qt program is left out to keep the run short
    build build-sanitize -DVELLORAN_WERROR=ON -DVELLORAN_SANITIZE=ON -DVELLORAN_GUI=OFF -DVELLORAN_BENCH=OFF
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    ;;
package)
    build build-package -DCMAKE_BUILD_TYPE=Release -DVELLORAN_TESTS=OFF -DVELLORAN_BENCH=OFF
    cpack --config build-package/CPackConfig.cmake -B build-package >/dev/null
    ls build-package/velloran_*.deb
    ;;
*)
    echo "usage: scripts/dev.sh run|test|package" >&2
    exit 2
    ;;
esac
