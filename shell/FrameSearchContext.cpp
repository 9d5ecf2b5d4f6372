#include "shell/FrameSearchContext.h"

#include "editors/VemtoView.h"

#include "project/AdmProject.h"
#include "project/AdmPackageManagerBinding.h"
#include "refactor/ReferenceLocations.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"
#include "shell/kit/DlgProgressBar.h"
#include "shell/kit/PromptService.h"

#include <Qsci/qsciscintillabase.h>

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
        if (QsciScintillaBase* editor = FrameNavigation::editorOf(document)) {
            std::vector<std::string> lines;
            const int count = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
            for (int i = 0; i < count; ++i) {
                const QByteArray line = FrameNavigation::lineBytes(editor, i);
                lines.emplace_back(line.constData(), size_t(line.size()));
            }
            return lines;
        }
    return ReferenceLocations::readFileLines(path);
}

bool FrameSearchContext::gotoSearchResult(const QString& path, int position, quint32 tickCount)
{
    ShellDocument* document = FrameNavigation::openOrActivate(frame, path);
    if (!document)
        return false;
    if (QsciScintillaBase* editor = FrameNavigation::editorOf(document)) {
        // The stored offset counts characters; the edit component counts bytes.
        const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        QByteArray all(int(length) + 1, '\0');
        editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, length + 1, all.data());
        all.chop(1);
        long bytes = QString::fromUtf8(all).left(position).toUtf8().size();
        // Edits made since the search moved the match: follow them.
        if (auto* view = qobject_cast<VemtoView*>(editor); view && tickCount != 0) {
            const int moved = view->TranslatePosition(int(bytes), tickCount);
            if (moved >= 0)
                bytes = moved;
        }
        const int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, bytes));
        editor->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, line);
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, bytes);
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
