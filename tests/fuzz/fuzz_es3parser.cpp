// libFuzzer target: the ES3 lexer and parser on arbitrary bytes, as a script file and as a page
// script (the first byte chooses), and the walk of a script file's tree into its JavaScript
// model (the unit taken apart after it). Any input must end in a tree, error records and a
// model, never in a crash, a hang or a leak. Parse and walk run on a thread with the stack the
// program gives its parse threads, as in the program.

#include "parsers/web/ES3Parse.h"
#include "webmodel/JsScriptWalk.h"
#include "webmodel/JsTypeLibrary.h"

#include "OnParseThread.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    loadBuiltinJsTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Es3ParseOptions options;
    options.embedded = (data[0] & 1) != 0;
    options.tabSize = 1 + (data[0] >> 1) % 8;
    options.lexerSinkSet = true; // lexer reports dropped
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    runOnParseThread([&] {
        Es3ParseResult result = parseEs3Text(text, options);
        if (!options.embedded) {
            JsWalkResult walked = walkEs3Program(result.tree, [](const std::string&) {});
            (void)walked;
        }
    });
    return 0;
}
