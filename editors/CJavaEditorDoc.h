#pragma once

#include "editors/CJavaBaseDoc.h"

// The document of the Java editor: it keeps the tokens of its last lexing, so that after an
// edit only the changed region is lexed again, and while it is open the code model of its
// file is fed only by its own incremental parses.
class CJavaEditorDoc : public CJavaBaseDoc
{
    Q_OBJECT
public:
    CJavaEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent = nullptr);
    ~CJavaEditorDoc() override;

    // Compiles the document's file with the JDK's javac (or the profile's own command) in the
    // build output; false when no compiler is found or the command did not start.
    bool CompileFile();
    // The command line of that compilation; empty without a compiler.
    static QString compileCommandLine(const AdmCompiler& jdk, const QString& path);

protected:
    VemtoView* makeView() override;
};
