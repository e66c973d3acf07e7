# Cross-compiling for 64-bit Windows from Debian with MinGW-w64 (g++-mingw-w64-x86-64-posix).
# The posix thread model: std::thread, std::mutex and Qt need it; the win32 model has no
# std::thread in GCC 12. Programs built here run on Linux under Wine (cmake/wine-run.sh), which
# is how ctest runs the tests.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
#   QUORIN_WINDOWS_SDK=<folder>   where scripts/windows-sdk.sh installed Qt for Windows (optional)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORIN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORIN_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QUORIN_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUORIN_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot (and the Windows Qt, when given); programs
# the build runs (moc, rcc, the host Qt's tools) come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORIN_MINGW_TRIPLE})
if(DEFINED ENV{QUORIN_WINDOWS_SDK} AND NOT QUORIN_WINDOWS_SDK)
    set(QUORIN_WINDOWS_SDK "$ENV{QUORIN_WINDOWS_SDK}")
endif()
if(QUORIN_WINDOWS_SDK)
    list(APPEND CMAKE_FIND_ROOT_PATH "${QUORIN_WINDOWS_SDK}")
    list(APPEND CMAKE_PREFIX_PATH "${QUORIN_WINDOWS_SDK}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Runs the built programs (tests, test discovery) under Wine, in a Wine prefix of the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
