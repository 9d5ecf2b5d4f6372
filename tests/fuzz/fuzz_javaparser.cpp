// libFuzzer target: the Java lexer and parser on arbitrary bytes. Any input must end in a tree
// and error records (or the parse's own abort), never in a crash, a hang or a leak. The parse
// runs on a thread with the stack the program gives its parse threads, as in the program.

#include "parsers/java/JavaParse.h"

#include "OnParseThread.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    runOnParseThread([&] {
        JavaParseResult result = parseJavaText(text);
        (void)result;
    }); // the tree is freed on the parse thread too
    return 0;
}
