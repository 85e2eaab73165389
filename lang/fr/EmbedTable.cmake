# Turns a text table (number TAB text, one a line, UTF-8) into a C++ source
# holding its bytes, so that the server carries its texts inside the library.
# Usage: cmake -DINPUT=fr.tsv -DOUTPUT=Table.cpp -DSYMBOL=kFrenchTable -P EmbedTable.cmake
file(READ "${INPUT}" _hex HEX)
string(LENGTH "${_hex}" _len)
math(EXPR _size "${_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n\nextern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}Size;\n\nconst char ${SYMBOL}[] = {\n    ${_bytes}'\\0'};\nconst std::size_t ${SYMBOL}Size = ${_size};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
