#include "shell/FrameSearchContext.h"

#include "project/AdmProject.h"
#include "project/AdmPackageManagerBinding.h"
#include "refactor/ReferenceLocations.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"
#include "shell/kit/DlgProgressBar.h"
#include "shell/kit/PromptService.h"

#include <Qsci/qsciscintilla.h>

FrameSearchContext::FrameSearchContext(CMainFrame& frame) : frame(frame) {}

PackageManager* FrameSearchContext::activeProjectManager(bool& cancelled)
{
    cancelled = false;
    AdmProject* project = frame.activeProject();
    if (!project)
        return nullptr;
    if (!project->waitForBackgroundParsing()) {
        cancelled = true;
        return nullptr;
    }
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project->packageManager());
    return binding ? &binding->codeModel() : nullptr;
}

void FrameSearchContext::showSearchPane()
{
    frame.showPane(ShellIds::PaneSearch);
}

bool FrameSearchContext::askYesNo(const QString& text)
{
    return PromptService::messageBox(text, PromptService::MB_YESNO | PromptService::MB_ICONQUESTION) == PromptService::IDYES;
}

std::optional<std::vector<std::string>> FrameSearchContext::fileLines(const QString& path)
{
    // An open document is read from its editor: it may hold edits not saved yet.
    if (ShellDocument* document = frame.FindOpenDocument(path))
        if (QsciScintilla* editor = FrameNavigation::editorOf(document)) {
            std::vector<std::string> lines;
            for (int i = 0; i < editor->lines(); ++i) {
                QByteArray line = editor->text(i).toUtf8();
                while (line.endsWith('\n') || line.endsWith('\r'))
                    line.chop(1);
                lines.emplace_back(line.constData(), size_t(line.size()));
            }
            return lines;
        }
    return ReferenceLocations::readFileLines(path);
}

bool FrameSearchContext::gotoSearchResult(const QString& path, int position, quint32 tickCount)
{
    (void)tickCount; // the editors do not translate positions across edits yet
    ShellDocument* document = FrameNavigation::openOrActivate(frame, path);
    if (!document)
        return false;
    if (QsciScintilla* editor = FrameNavigation::editorOf(document)) {
        int line = 0;
        int index = 0;
        // The stored offset counts characters; the edit component counts bytes.
        const QString text = editor->text();
        const int bytes = int(text.left(position).toUtf8().size());
        editor->lineIndexFromPosition(bytes, &line, &index);
        editor->setCursorPosition(line, index);
        editor->ensureLineVisible(line);
        editor->setFocus();
    }
    return true;
}

ReferenceProgress* FrameSearchContext::referenceProgress()
{
    return &progress;
}

FrameSearchContext::Progress::~Progress()
{
    close();
}

void FrameSearchContext::Progress::show(const QString& title)
{
    close();
    dialog = new DlgProgressBar(&frame);
    dialog->setWindowTitle(title);
    dialog->show();
}

void FrameSearchContext::Progress::setPercent(int percent)
{
    if (dialog)
        dialog->SetPos(percent);
}

void FrameSearchContext::Progress::close()
{
    delete dialog;
    dialog = nullptr;
}
