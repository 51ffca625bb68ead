# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (its posix threads variant, for std::thread)
# and runs what the build and the tests start under Wine, in a Wine prefix of the build folder.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MingwW64.cmake -DCMAKE_PREFIX_PATH=<pugixml and GoogleTest> ...
# scripts/dev.sh windows builds the dependencies and then the project this way.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

# libraries and headers from the toolchain and the prefixes given, never the build machine's
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# each program a single .exe: the compiler's runtime and the threads library linked in
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's wine starts its wine64 where no 32-bit Wine is installed
find_program(VELLORAN_WINE wine)
if(VELLORAN_WINE)
    # UTF-8 names on the Linux side, whatever the locale the build runs in
    set(CMAKE_CROSSCOMPILING_EMULATOR env LC_ALL=C.UTF-8 WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
                                       ${VELLORAN_WINE})
endif()
