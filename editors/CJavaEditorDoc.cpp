/*
 * Runs the Java compiler on the open file: a static helper builds the command line, and
 * CompileFile hands it to the build output or tells the user that no compiler was found.
 */
#include "editors/CJavaEditorDoc.h"

#include "editors/BuildOutputTarget.h"
#include "editors/CJavaEditorView.h"
#include "editors/EditorHost.h"
#include "foundation/TextFiles.h"
#include "project/AdmCompiler.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QFileInfo>

CJavaEditorDoc::CJavaEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent)
    : CJavaBaseDoc(docTemplate, host, parent)
{
    ownTokenStream();
}

CJavaEditorDoc::~CJavaEditorDoc()
{
    endViewTasks();
}

VemtoView* CJavaEditorDoc::makeView()
{
    return new CJavaEditorView(this);
}

QString CJavaEditorDoc::compileCommandLine(const AdmCompiler& jdk, const QString& path)
{
    const QString javac = jdk.getJavacPath();
    // Checked before the custom command is read, so a JDK without a javac file gives an empty line
    // even when a custom command is set.
    if (!QFileInfo(javac).isFile())
        return {};
    const QString custom = jdk.getCustomCommand();
    // A custom command is taken as it stands, without quotes or -g; otherwise the line is the
    // quoted javac path, -g and the quoted file path.
    const QString command = custom.isEmpty() ? QuoteString(javac, QLatin1Char('"')) + QStringLiteral(" -g ") : custom + QLatin1Char(' ');
    return command + QuoteString(path, QLatin1Char('"'));
}

bool CJavaEditorDoc::CompileFile()
{
    BuildOutputTarget* output = host().buildOutput();
    const AdmCompiler* jdk = output ? output->currentJdk() : nullptr;
    const QString commandLine = jdk ? compileCommandLine(*jdk, path()) : QString();
    if (commandLine.isEmpty()) {
        PromptService::messageBox(LoadResourceString(StringIds::CompilerNotFound), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return false;
    }
    return output->runBuildCommand(commandLine);
}
