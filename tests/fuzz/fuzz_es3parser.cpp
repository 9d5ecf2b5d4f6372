// libFuzzer target: the ES3 lexer and parser on arbitrary bytes, as a script file and as a page
// script (the first byte chooses). Any input must end in a tree and error records, never in a
// crash, a hang or a leak.

#include "parsers/web/ES3Parse.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Es3ParseOptions options;
    options.embedded = (data[0] & 1) != 0;
    options.tabSize = 1 + (data[0] >> 1) % 8;
    options.lexerSinkSet = true; // lexer reports dropped
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Es3ParseResult result = parseEs3Text(text, options);
    (void)result;
    return 0;
}
