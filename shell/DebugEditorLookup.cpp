#include "shell/DebugEditorLookup.h"

#include "shell/kit/ShellDocument.h"

#include <Qsci/qsciscintillabase.h>

QsciScintillaBase* debugEditorOf(ShellDocument* document)
{
    // Every editor view is an edit component; browser pages have none.
    return document ? qobject_cast<QsciScintillaBase*>(document->view()) : nullptr;
}
