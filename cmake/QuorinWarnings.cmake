# Every target of the project links this: warnings are errors everywhere.
add_library(quorin_warnings INTERFACE)
target_compile_options(quorin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 at -O2/-O3 reports impossible overlaps inside std::string concatenation (GCC bug 105329);
# the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(quorin_warnings INTERFACE -Wno-restrict)
endif()
