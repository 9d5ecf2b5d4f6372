#include "editors/CJavaEditorDoc.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceFileInfo.h"
#include "editors/BuildOutputTarget.h"
#include "editors/CJavaEditorView.h"
#include "editors/EditorHost.h"
#include "foundation/TextFiles.h"
#include "project/AdmCompiler.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "platform/TickClock.h"

#include <QFileInfo>

#include <algorithm>

CJavaEditorDoc::CJavaEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent)
    : CJavaBaseDoc(docTemplate, host, parent), m_tokens(std::make_unique<IncTokenStreamImpl>())
{
    setTokenStream(m_tokens.get());
}

CJavaEditorDoc::~CJavaEditorDoc()
{
    endViewTasks();
    setEditorOwned(false);
    setTokenStream(nullptr);
}

VemtoView* CJavaEditorDoc::makeView()
{
    return new CJavaEditorView(this);
}

void CJavaEditorDoc::setEditorOwned(bool owned)
{
    if (SourceFileInfo* info = GetSourceFileInfo())
        info->getParseState().setOwnedByEditor(owned);
}

bool CJavaEditorDoc::OnOpenDocument(const QString& path)
{
    if (!CJavaBaseDoc::OnOpenDocument(path))
        return false;
    // From now on a parse of the file from disk leaves the editor's model alone, and the
    // model is re-made from the editor's own tokens (a parse from disk may be newer than
    // the document, which would keep the re-parse from running).
    if (tokenStream() && GetSourceFileInfo()) {
        setEditorOwned(true);
        setLastEditTick(std::max(uint32_t(TickClock::now()), GetParseTimeStamp() + 1));
    }
    return true;
}

void CJavaEditorDoc::OnCloseDocument()
{
    setEditorOwned(false);
    // The token stream's blocks share the model's tree, whose counts are not atomic: they are
    // dropped after the view's tasks end and before the project's workers take the file back.
    endViewTasks();
    setTokenStream(nullptr);
    m_tokens.reset();
    CJavaBaseDoc::OnCloseDocument();
}

QString CJavaEditorDoc::compileCommandLine(const AdmCompiler& jdk, const QString& path)
{
    const QString javac = jdk.getJavacPath();
    if (!QFileInfo(javac).isFile())
        return {};
    const QString custom = jdk.getCustomCommand();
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
