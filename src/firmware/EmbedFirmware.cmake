# Turns a HEX text file into a C++ source that holds it as a byte array, so that the programs
# carry their firmware without reading any file at run time.
#   cmake -DINPUT=file.hex -DOUTPUT=file.cpp -DSYMBOL=Name -P EmbedFirmware.cmake
# defines quorin::firmware::embedded::kName (the bytes) and kNameSize.
if(NOT EXISTS "${INPUT}")
    message(FATAL_ERROR "firmware HEX file not found: ${INPUT}")
endif()
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${INPUT} by EmbedFirmware.cmake: do not edit.\n"
    "#include <cstddef>\n"
    "namespace quorin::firmware::embedded {\n"
    "extern const unsigned char k${SYMBOL}[];\n"
    "extern const std::size_t k${SYMBOL}Size;\n"
    "const unsigned char k${SYMBOL}[] = {${bytes}0x00};\n"
    "const std::size_t k${SYMBOL}Size = ${size};\n"
    "}  // namespace quorin::firmware::embedded\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
