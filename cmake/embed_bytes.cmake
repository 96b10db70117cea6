# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=Symbol -P embed_bytes.cmake
# Writes a C++ source holding the bytes of INPUT as `extern const std::string_view NAME`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}"
    "// Made by cmake/embed_bytes.cmake from ${INPUT}; not edited by hand.\n"
    "#include <string_view>\n"
    "namespace { constexpr char Bytes[] = {${bytes}}; }\n"
    "extern const std::string_view ${NAME}(Bytes, ${size});\n")
