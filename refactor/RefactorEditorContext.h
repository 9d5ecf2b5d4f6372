#pragma once

#include "codemodel/LSymbol.h"

class EditText;
class PackageManager;
class SourceFileInfo;

// The active editor and its project, as a refactoring starts from them (the shell implements
// it; the quiet default has no active editor).
class RefactorEditorContext
{
public:
    virtual ~RefactorEditorContext() = default;

    // Re-parses the active document at once when it was edited after its last parse.
    virtual void reparseActiveIfChanged() {}
    // Whether the active document's first file node belongs to a project (says why not).
    virtual bool checkDocumentInProject() { return false; }
    // The code-model scope of the active document's project; null when none.
    virtual PackageManager* activeScope() { return nullptr; }
    // The symbol at the caret of the active Java editor; empty when none.
    virtual LSymbolRef symbolAtCaret() { return LSymbolRef(); }
    virtual bool hasModifiedDocuments() { return false; }
    virtual void saveActiveProjectDocuments() {}
    // Waits for the active project's background parse; false when the user cancelled.
    virtual bool waitForBackgroundParsing() { return false; }
    // The editors' tab width (columns of the changes resolve with it).
    virtual int tabWidth() { return 4; }
    // The active editor's text and its parsed source file; null when there is none.
    virtual EditText* activeText() { return nullptr; }
    virtual SourceFileInfo* activeSourceFile() { return nullptr; }

    static RefactorEditorContext& none();
};
