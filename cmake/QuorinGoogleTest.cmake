# GoogleTest and GoogleMock for the tests (GTest::gtest, GTest::gmock, GTest::gtest_main).
# A native build links Debian's installed libraries; a cross build compiles Debian's sources of
# the same version for the target, since no library built for Windows is installed.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
    return()
endif()

set(QUORIN_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest's sources (Debian's googletest package), built when cross-compiling")
if(NOT EXISTS ${QUORIN_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${QUORIN_GOOGLETEST_SOURCE_DIR}: "
                        "install Debian's googletest package (scripts/setup-debian.sh)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUORIN_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# (GoogleTest's own CMakeLists.txt names them GTest::gtest and so on, as the installed ones are.)
