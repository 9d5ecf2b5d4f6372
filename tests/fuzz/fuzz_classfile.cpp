// libFuzzer target for the class-file reader: any bytes either give a class or are
// refused with the reader's own error; nothing may crash or read out of bounds.

#include "codemodel/ClassFileParser.h"
#include "codemodel/SymbolsLockState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef cls;
    if (parseClassFileSafely(data, size, cls)) {
        // Walk what came back, as the views and the completion would.
        (void)cls->toSourceText(0);
        for (const auto& entry : cls->methods)
            (void)entry.second->getDisplayName();
    }
    // Reading the same bytes again into the class updates it in place.
    if (cls)
        parseClassFileSafely(data, size, cls);
    return 0;
}
