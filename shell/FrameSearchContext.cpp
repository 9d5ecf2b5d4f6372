/*
 * Answers the symbol searches from the main frame: the active project's code model, a file's lines
 * and tab width, a yes/no question, a progress window and the jump to a result. A path is looked
 * up among the open documents first, so lines and tab width come from its editor if there is one,
 * else from the closed file and the global settings. The jump opens or activates the document,
 * then turns the stored character offset into a byte position.
 */
#include "shell/FrameSearchContext.h"

#include "editors/VemtoView.h"

#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "project/AdmPackageManagerBinding.h"
#include "refactor/ReferenceLocations.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"
#include "shell/kit/DlgProgressBar.h"
#include "shell/kit/PromptService.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

FrameSearchContext::FrameSearchContext(CMainFrame& frame) : frame(frame) {}

PackageManager* FrameSearchContext::activeProjectManager(bool& cancelled)
{
    cancelled = false;
    AdmProject* project = frame.activeProject();
    if (!project)
        return nullptr;
    if (!project->waitForBackgroundParsing()) {
        // Tells an unfinished wait apart from the other null results: with cancelled false, null
        // means no active project or a package manager of another type.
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
    // An open document is read from its editor: it may hold edits not saved yet. Its lines
    // are cut as a closed file's are: each loses one line-end character, so a "\r\n" line keeps
    // its '\r' and every line end counts in the positions.
    if (QsciScintillaBase* editor = openEditor(path)) {
        std::vector<std::string> lines;
        const int count = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
        for (int i = 0; i < count; ++i) {
            const long start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, i);
            // For the last line this asks for the start of line number count, one past the last
            // index, which Scintilla answers with the document's length.
            const long end = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, i + 1);
            // SCI_GETTEXTRANGE adds a closing NUL, hence the extra byte and the first chop. A line
            // "ab\r\n" at 10 to 14 needs 5 bytes, is cut back to 4, then loses its '\n' and is
            // stored as "ab\r".
            QByteArray line(int(std::max(0L, end - start)) + 1, '\0');
            editor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, line.data());
            line.chop(1);
            if (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            lines.emplace_back(line.constData(), size_t(line.size()));
        }
        return lines;
    }
    return ReferenceLocations::readFileLines(path);
}

int FrameSearchContext::tabWidth(const QString& path)
{
    if (QsciScintillaBase* editor = openEditor(path))
        return int(editor->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH));
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->tabAndIndent.tabWidth : SearchSybUtil::DefaultTabWidth;
}

QsciScintillaBase* FrameSearchContext::openEditor(const QString& path) const
{
    ShellDocument* document = frame.FindOpenDocument(path);
    return document ? FrameNavigation::editorOf(document) : nullptr;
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
        // Measures the UTF-8 of the text before the offset: offset 2 in "éab" leaves "éa", which
        // is 3 bytes.
        long bytes = QString::fromUtf8(all).left(position).toUtf8().size();
        // Edits made since the search moved the match: follow them.
        if (auto* view = qobject_cast<VemtoView*>(editor); view && tickCount != 0) {
            // A negative answer keeps the offset as computed; a tick count of 0 skips this step.
            const int moved = view->TranslatePosition(int(bytes), tickCount);
            if (moved >= 0)
                bytes = moved;
        }
        const int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, bytes));
        // Unfolds the line before the caret goes there, or the match could stay hidden in a fold.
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
    // A second show replaces the first window, which would otherwise stay up with no pointer left
    // to close it.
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
    // The null pointer turns a repeated close, or a late setPercent, into a no-op.
    dialog = nullptr;
}
