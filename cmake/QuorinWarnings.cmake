# Every target of the project links this: warnings are errors everywhere.
add_library(quorin_warnings INTERFACE)
target_compile_options(quorin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
