#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine:
#   scripts/dev.sh run    install what is missing, build, start the configurator
#   scripts/dev.sh test   install what is missing, check the formatting, build, run every test (also
#                         under ASan/UBSan), compile the core for Windows, then each fuzz target for
#                         10 seconds
#   scripts/dev.sh fuzz [SECONDS]   run each fuzz target for SECONDS (default 60) under ASan/UBSan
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

# Runs every libFuzzer target of tests/fuzz for $1 seconds, from its seeds and the corpus it grew
# before; an input that crashes or breaks an invariant is kept in build-fuzz/artifacts.
fuzz() {
    local seconds=$1
    build build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DVELLORAN_FUZZ=ON -DVELLORAN_SANITIZE=ON \
        -DVELLORAN_GUI=OFF -DVELLORAN_TESTS=OFF -DVELLORAN_BENCH=OFF
    mkdir -p build-fuzz/artifacts
    local seeds name log
    for seeds in tests/fuzz/corpus/*/; do
        name=$(basename "$seeds")
        log=build-fuzz/artifacts/$name.log
        mkdir -p "build-fuzz/corpus/$name"
        # list files run larger than libFuzzer's 4 KB default
        local max_len=4096
        [ "$name" = lists ] && max_len=1048576
        if ! "build-fuzz/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -max_len=$max_len \
            -artifact_prefix="build-fuzz/artifacts/$name-" "build-fuzz/corpus/$name" "$seeds" >"$log" 2>&1; then
            tail -n 40 "$log" >&2
            echo "fuzz: $name failed; its input is in build-fuzz/artifacts" >&2
            return 1
        fi
        echo "fuzz: $name, $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs in ${seconds} s"
    done
}

# The core and the command line compiled for Windows with mingw-w64, without linking (no Windows
# pugixml library here), so that the code behind _WIN32 meets a compiler and the build's warnings.
windows_check() {
    local include=build-windows/include
    mkdir -p "$include/common"
    cp /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp "$include/"
    sed 's/@PROJECT_VERSION@/0.0.0/' src/common/Version.h.in >"$include/common/Version.h"
    git ls-files -z 'src/*.cpp' ':!src/*/gui/*' | xargs -0 -n 1 -P "$jobs" x86_64-w64-mingw32-g++-posix \
        -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror \
        -Isrc -I"$include"
    echo "windows: the core and the command line compile"
}

# Every C++ file as the repository's .clang-format writes it.
check_format() {
    git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
}

scripts/install-deps.sh "${1:-}"
case "${1:-}" in
run)
    build build -DVELLORAN_WERROR=OFF
    exec build/bin/velloran
    ;;
test)
    check_format
    # a warning fails the test run, as it fails CI
    build build -DVELLORAN_WERROR=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    # the core again under the sanitizers; the Qt program is left out to keep the run short
    build build-sanitize -DVELLORAN_WERROR=ON -DVELLORAN_SANITIZE=ON -DVELLORAN_GUI=OFF -DVELLORAN_BENCH=OFF
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
    windows_check
    fuzz 10
    ;;
fuzz)
    fuzz "${2:-60}"
    ;;
package)
    build build-package -DCMAKE_BUILD_TYPE=Release -DVELLORAN_TESTS=OFF -DVELLORAN_BENCH=OFF
    cpack --config build-package/CPackConfig.cmake -B build-package >/dev/null
    ls build-package/velloran_*.deb
    ;;
*)
    echo "usage: scripts/dev.sh run|test|fuzz [SECONDS]|package" >&2
    exit 2
    ;;
esac
