#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine:
#   scripts/dev.sh run    install what is missing, build in build-run, start the configurator
#   scripts/dev.sh test   install what is missing, check the formatting, build, run every test (also
#                         under ASan/UBSan, the update window's thread under TSan and, built for
#                         Windows, under Wine), build the Debian
#                         package with warnings as errors and check it with lintian, then each fuzz target
#                         for 10 seconds
#   scripts/dev.sh fuzz [SECONDS]   run each fuzz target for SECONDS (default 60) under ASan/UBSan
#   scripts/dev.sh package   install what is missing, build without tests, write the Debian package
#   scripts/dev.sh windows   install what is missing, build the core, velloran-cli.exe and the core's
#                            tests for Windows (in build-windows)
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

# ---- Windows: mingw-w64 builds, Wine runs ----
windows_dir=build-windows
windows_toolchain=$PWD/cmake/MingwW64.cmake

# A Debian source package unpacked under $windows_dir/deps; bookworm's source entry is added for it
# when apt knows no source packages yet.
fetch_source() {
    local package=$1 sources=/etc/apt/sources.list.d/velloran-bookworm-src.sources sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! apt-get source --print-uris "$package" >/dev/null 2>&1; then
        printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
            "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $sudo tee "$sources" >/dev/null
        $sudo apt-get update -qq
    fi
    (cd "$windows_dir/deps" && apt-get source -qq "$package" >/dev/null 2>&1)
}

# Builds and installs a CMake project for Windows into $windows_dir/prefix, statically.
build_dependency() { # build_dependency NAME SOURCE_DIR [cmake options...]
    local name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$windows_dir/deps/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PWD/$windows_dir/prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$windows_dir/deps/build-$name" -j "$jobs" --target install >/dev/null
}

# pugixml from Debian's source package, GoogleTest from the sources of Debian's googletest, and the
# headers of nlohmann-json (only the tests read them) laid beside them; each once per build folder.
windows_dependencies() {
    local prefix=$windows_dir/prefix
    mkdir -p "$windows_dir/deps" "$prefix/include" "$prefix/share/cmake"
    if [ ! -f "$prefix/lib/cmake/pugixml/pugixml-config.cmake" ]; then
        rm -rf "$windows_dir"/deps/pugixml-*
        fetch_source pugixml
        build_dependency pugixml "$(find "$windows_dir/deps" -maxdepth 1 -type d -name 'pugixml-*' | head -n 1)"
    fi
    if [ ! -d "$prefix/lib/cmake/GTest" ]; then
        build_dependency googletest /usr/src/googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
    fi
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

# One Wine server for the stage, in a prefix of the build folder, started before anything runs under
# Wine so that no test's output pipe stays open behind it; stopped when the script ends.
wine_start() {
    export WINEPREFIX=$PWD/$windows_dir/wine WINEDEBUG=-all LC_ALL=C.UTF-8
    local started=$SECONDS
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    trap 'wineserver -k 2>/dev/null || true' EXIT
    wine wineboot --init </dev/null >/dev/null 2>&1
    echo "windows: Wine ready in $((SECONDS - started)) s"
}

# The core, velloran-cli.exe and the core's test programs for 64-bit Windows, unoptimised and without
# debug information to build quickly. The build runs programs under Wine (the shipped English.lng, the
# listing of each test program's tests).
windows() {
    windows_dependencies
    wine_start
    cmake -S . -B "$windows_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" \
        -DCMAKE_PREFIX_PATH="$PWD/$windows_dir/prefix" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-O0 \
        -DVELLORAN_WERROR=ON -DVELLORAN_GUI=OFF -DVELLORAN_BENCH=OFF \
        -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" >/dev/null
    cmake --build "$windows_dir" -j "$jobs"
    ls "$windows_dir"/bin/*.exe
}

# The Windows build's tests under Wine: the core's test programs and the command-line cases, the same
# tables as on Linux. A test that Wine cannot stand in for skips saying why, and only the tests on
# tests/windows-expected-skips.txt may skip.
windows_test() {
    local started=$SECONDS log=$windows_dir/ctest.log
    windows
    ctest --test-dir "$windows_dir" --output-on-failure -j "$jobs" --timeout 300 | tee "$log"
    local skipped expected
    skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log" | sort)
    expected=$(sed 's/ *#.*//; /^$/d' tests/windows-expected-skips.txt | sort)
    if [ "$skipped" != "$expected" ]; then
        diff <(echo "$expected") <(echo "$skipped") >&2 || true
        echo "windows: the skipped tests (>) differ from tests/windows-expected-skips.txt (<)" >&2
        return 1
    fi
    echo "windows: built and tested under Wine in $((SECONDS - started)) s"
}

# The Debian package in build-package: the Release configuration with the hardening flags of Debian's
# own packages (dpkg-buildflags; without -g, as the programs are stripped), written by CPack. Options
# go on to cmake.
package() {
    local flags=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get)
    build build-package -DCMAKE_BUILD_TYPE=Release -DVELLORAN_TESTS=OFF -DVELLORAN_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="$("${flags[@]}" CPPFLAGS) $("${flags[@]}" CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$("${flags[@]}" LDFLAGS)" "$@"
    rm -f build-package/velloran_*.deb
    cpack --config build-package/CPackConfig.cmake -B build-package >/dev/null
}

# lintian at its most demanding on the package; any error or warning fails, an info or pedantic tag
# is printed. The package's own overrides (packaging/lintian-overrides) say why a tag stays.
lint_package() {
    local deb
    deb=$(ls build-package/velloran_*.deb)
    lintian --pedantic --display-info --fail-on error,warning "$deb"
    echo "lintian: $(basename "$deb") passes"
}

# Runs the tests of a build folder, each within a time limit, and lists every test that skipped; a skip
# that tests/linux-expected-skips.txt does not expect fails the run, so that a test cannot pass by
# skipping itself.
run_tests() { # run_tests BUILD_DIR [ctest options...]
    local log=$1/ctest.log unexpected
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 300 "${@:2}" | tee "$log"
    local skipped
    skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
    [ -z "$skipped" ] || printf 'skipped in %s:\n%s\n' "$1" "$skipped"
    unexpected=$(grep -vxE -f <(sed 's/ *#.*//; /^$/d' tests/linux-expected-skips.txt) <<<"$skipped" || true)
    if [ -n "$unexpected" ]; then
        printf '%s: these tests skipped, which tests/linux-expected-skips.txt does not expect:\n%s\n' \
            "$1" "$unexpected" >&2
        return 1
    fi
}

# Every test again under ASan and UBSan, the windows' on Qt's offscreen platform; LeakSanitizer needs
# no exceptions for Qt there.
sanitize_test() {
    local started=$SECONDS
    build build-sanitize -DVELLORAN_WERROR=ON -DVELLORAN_SANITIZE=ON -DVELLORAN_GUI=ON -DVELLORAN_BENCH=OFF
    # the installed tree and the package were checked in build; the sanitizers add nothing there
    QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize -E '^install_'
    echo "sanitize: built and tested in $((SECONDS - started)) s"
}

# The update window's looking-for thread, the program's only thread of its own, once under
# ThreadSanitizer: only that window's test is built so. tests/tsan-qt.supp passes over Qt's insides.
thread_sanitize_test() {
    local started=$SECONDS
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORAN_WERROR=ON -DVELLORAN_SANITIZE_THREAD=ON \
        -DVELLORAN_GUI=ON -DVELLORAN_BENCH=OFF >/dev/null
    cmake --build build-tsan -j "$jobs" --target update_thread_tests
    QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$PWD/tests/tsan-qt.supp" \
        run_tests build-tsan -R '^update_thread_tests\.'
    echo "thread sanitizer: built and tested in $((SECONDS - started)) s"
}

# Every C++ file as the repository's .clang-format writes it.
check_format() {
    git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
}

scripts/install-deps.sh "${1:-}"
case "${1:-}" in
run)
    # a folder of its own, so that switching between run and test rebuilds nothing; the program runs
    # installed into build-run/stage, so its workspace is the user's data folder, kept apart from builds
    build build-run -DVELLORAN_WERROR=OFF -DVELLORAN_TESTS=OFF -DVELLORAN_BENCH=OFF
    cmake --install build-run --prefix "$PWD/build-run/stage" >/dev/null
    echo "workspace: ${XDG_DATA_HOME:-$HOME/.local/share}/Velloran"
    exec build-run/stage/bin/velloran
    ;;
test)
    check_format
    # a warning fails the test run, as it fails CI
    build build -DVELLORAN_WERROR=ON
    run_tests build
    sanitize_test
    thread_sanitize_test
    windows_test
    # the package as it ships: Release with warnings as errors, then lintian
    package -DVELLORAN_WERROR=ON
    lint_package
    fuzz 10
    ;;
fuzz)
    fuzz "${2:-60}"
    ;;
windows)
    windows
    ;;
package)
    package
    ls build-package/velloran_*.deb
    ;;
*)
    echo "usage: scripts/dev.sh run|test|fuzz [SECONDS]|package|windows" >&2
    exit 2
    ;;
esac
