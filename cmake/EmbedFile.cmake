# Turns a file into a C++ source that defines `std::string_view <SYMBOL>()` over its bytes.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedFile.cmake
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
"// Generated from ${INPUT}; do not edit.\n#include <string_view>\n\nnamespace velloran {\nnamespace {\nconstexpr char kBytes[] = {\n    ${bytes}'\\0'};\n}\nstd::string_view ${SYMBOL}() { return {kBytes, ${byte_count}}; }\n} // namespace velloran\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
