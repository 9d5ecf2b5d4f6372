// libFuzzer target: the JSP lexer and parser on arbitrary bytes, with an element index that
// records every block. Any input must end in a tree and error records (or the parse's own
// abort), never in a crash, a hang or a leak. The parse runs on a thread with the stack the
// program gives its parse threads, as in the program.

#include "parsers/jsp/JspParse.h"
#include "parsers/jsp/RecordingJspElementIndex.h"

#include "OnParseThread.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    runOnParseThread([&] {
        RecordingJspElementIndex index;
        JspParseOptions options;
        options.index = &index;
        JspParseResult result = parseJspText(text, options);
        (void)result;
    });
    return 0;
}
