// libFuzzer target: the Java lexer and parser on arbitrary bytes. Any input must end in a tree
// and error records (or the parse's own abort), never in a crash, a hang or a leak.

#include "parsers/java/JavaParse.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    JavaParseResult result = parseJavaText(text);
    (void)result;
    return 0;
}
