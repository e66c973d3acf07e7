# Writes a C++ source that holds the bytes of a file as a character array:
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DNAMESPACE=ns -DSYMBOL=name -P EmbedFile.cmake
# The source defines `const char SYMBOL[]` (the bytes and a closing NUL) and
# `const std::size_t SYMBOLSize` (the byte count) in NAMESPACE.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
set(body "")
set(pos 0)
while(pos LESS length)
    # 32 bytes a line
    string(SUBSTRING "${hex}" ${pos} 64 chunk)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" chunk "${chunk}")
    string(APPEND body "    \"${chunk}\"\n")
    math(EXPR pos "${pos} + 64")
endwhile()
if(body STREQUAL "")
    set(body "    \"\"\n")
endif()
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
    "// Generated from ${name} at build time; edit the file, not this source.\n"
    "#include <cstddef>\n\n"
    "namespace ${NAMESPACE} {\n"
    "extern const char ${SYMBOL}[];\n"
    "extern const std::size_t ${SYMBOL}Size;\n"
    "const char ${SYMBOL}[] =\n"
    "${body};\n"
    "const std::size_t ${SYMBOL}Size = sizeof(${SYMBOL}) - 1;\n"
    "}  // namespace ${NAMESPACE}\n")
