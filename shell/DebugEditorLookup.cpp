#include "shell/DebugEditorLookup.h"

#include "shell/CPlainTextDoc.h"

QsciScintillaBase* debugEditorOf(ShellDocument* document)
{
    auto* text = qobject_cast<CPlainTextDoc*>(document);
    return text ? text->editor() : nullptr;
}
