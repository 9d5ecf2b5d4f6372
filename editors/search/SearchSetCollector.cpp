/*
 * Turns the scope number chosen in the Look-in list into the documents, files and text range the
 * engine searches. CollectSearchSet empties the engine's set and branches on the scope: the
 * project scopes walk the folder tree through addProject, AddProjectFolder and addChild, the
 * others hand over views or a path directly. The engine's options must be set before that call,
 * since the scope, the file masks and the folder are read from them. A file that is open in an
 * editor goes in as its view, a closed one as a path.
 */
#include "editors/search/SearchSetCollector.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "editors/CJavaBaseView.h"
#include "editors/SearchOptions.h"
#include "editors/VemtoView.h"
#include "editors/search/SearchEditors.h"
#include "editors/search/SearchPageOwner.h"
#include "editors/search/SearchTxtUtil.h"
#include "foundation/FileUtils.h"
#include "foundation/NameChecks.h"
#include "foundation/PathUtils.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmWorkspace.h"
#include "shell/kit/PromptService.h"

#include <QComboBox>
#include <QFileInfo>

void SearchSetCollector::FillLookIn(QComboBox* lookIn, QComboBox* types)
{
    lookIn->clear();
    // The item data, not the row, is the scope number CollectSearchSet switches on. Number 2 is
    // absent here because UpdateMethodScope adds it when needed.
    lookIn->addItem(QStringLiteral("Current Workspace"), 0);
    lookIn->addItem(QStringLiteral("Current Project"), 1);
    lookIn->addItem(QStringLiteral("Opened Documents"), 3);
    lookIn->addItem(QStringLiteral("Current Document"), 4);
    lookIn->addItem(QStringLiteral("Current Selection"), 5);
    lookIn->setCurrentIndex(1);
    types->clear();
    for (const char* masks : {"*.*", "*.html;*.htm;*.dhtml", "*.java", "*.jsp", "*.xml", "*.txt", "*.java;*.jsp;*.xml;*.txt"})
        types->addItem(QLatin1String(masks));
    types->setCurrentIndex(0);
}

void SearchSetCollector::UpdateMethodScope(QComboBox* lookIn)
{
    const int method = lookIn->findData(2);
    if (m_owner.activeIsJavaDocument()) {
        // Goes in at the row of Current Project, which moves down: the data 0, 1, 3 become 0, 2,
        // 1, 3. An entry already there is kept, so repeated calls add no duplicate.
        if (method < 0)
            lookIn->insertItem(qMax(0, lookIn->findData(1)), QStringLiteral("Current Method"), 2);
    } else if (method >= 0) {
        lookIn->removeItem(method);
    }
}

void SearchSetCollector::CollectSearchSet(SearchTxtUtil& engine)
{
    if (engine.searchRan())
        return; // the running walk keeps its set
    engine.clearSet();
    const SearchOptions& options = engine.options();
    switch (options.scope) {
    case 0:
    case 1:
        if (AdmWorkspace* workspace = m_owner.workspace()) {
            if (options.scope == 0) {
                for (const auto& project : workspace->projects())
                    addProject(engine, *project);
            } else if (AdmProject* project = workspace->getActiveProject()) {
                addProject(engine, *project);
            }
        }
        // The pair -1, -1 stands for the whole text; without it a range left by a method or
        // selection search would narrow this one.
        engine.setRange(-1, -1);
        // Needs the finished set, because a backward search starts at its last entry.
        engine.resetDocumentIndex();
        break;
    case 2:
        // The cast also gives null when there is no active view, and the set then stays empty.
        if (auto* view = dynamic_cast<CJavaBaseView*>(m_editors.activeView())) {
            engine.addDocument(view);
            int start = -1;
            int end = -1;
            if (GetMethodRange(view, start, end))
                engine.setRange(start, end);
        }
        break;
    case 3:
        engine.addOpenDocuments(m_owner.allViews());
        engine.setRange(-1, -1);
        break;
    case 4:
        // addDocument ignores a null view, so no check is needed here.
        engine.addDocument(m_editors.activeView());
        engine.setRange(-1, -1);
        break;
    case 5:
        if (VemtoView* view = m_editors.activeView()) {
            // The range is fixed when the set is first built and survives further searches.
            const int start = options.rangeStart == -1 ? int(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART)) : options.rangeStart;
            const int end = options.rangeEnd == -1 ? int(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND)) : options.rangeEnd;
            engine.setRange(start, end);
            engine.addDocument(view);
        }
        break;
    case 8: {
        const QString path = options.folder.trimmed();
        if (!FileExists(path))
            PromptService::messageBox(QStringLiteral("Error: Seraching path does not exist."), PromptService::MB_OK);
        else if (QFileInfo(path).isDir())
            engine.addFolder(path, options.includeSubfolders != 0);
        else
            engine.addFile(path);
        engine.resetDocumentIndex();
        break;
    }
    default:
        break;
    }
}

bool SearchSetCollector::GetMethodRange(VemtoView* view, int& rangeStart, int& rangeEnd)
{
    auto* javaView = dynamic_cast<CJavaBaseView*>(view);
    SourceFileInfo* info = javaView ? javaView->sourceFile() : nullptr;
    if (!info)
        return false;
    const int caret = int(view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS));
    const int line = int(view->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, caret)) + 1;
    const int column = int(view->SendMessage(QsciScintillaBase::SCI_GETCOLUMN, caret)) + 1;
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    {
        // Held while the model's nodes are read. The positions are copied out, so the control is
        // asked only after the lock is released.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        MethodInfo* method = nullptr;
        // Climbs from the innermost unit at the caret to its parents. A class met before any
        // method ends the climb, so a caret among the members of a class nested in a method does
        // not yield the outer method.
        for (CodeUnit* unit = info->findCodeUnitAt(line, column); unit && !method; unit = unit->parent) {
            if (dynamic_cast<ClassInfo*>(unit))
                break;
            method = dynamic_cast<MethodInfo*>(unit);
        }
        if (!method)
            return false;
        method->getStartPosition(startLine, startColumn);
        method->getEndPosition(endLine, endColumn);
    }
    rangeStart = int(view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, qMax(0, startLine - 1), startColumn));
    rangeEnd = int(view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, qMax(0, endLine - 1), qMax(0, endColumn - 1)));
    return true;
}

void SearchSetCollector::addProject(SearchTxtUtil& engine, AdmProject& project)
{
    for (const auto& source : project.sourceFolders()) {
        // Must come before the walk: AddProjectFolder sees only the children already in the model,
        // and an unread folder would look empty.
        scanIfUnread(*source);
        AddProjectFolder(engine, *source);
    }
    if (AdmOutput* output = project.outputFolder())
        AddProjectFolder(engine, *output);
    if (project.getProjectType() == 2)
        if (AdmWeb* web = project.webFolder())
            AddProjectFolder(engine, *web);
}

void SearchSetCollector::scanIfUnread(AdmFolder& folder)
{
    // A folder the project model has not read yet (nothing shown or parsed there) is read
    // from disk now; one already read keeps its nodes.
    if (folder.children().empty() && folder.hasEntriesOnDisk())
        folder.scanDirectory();
}

void SearchSetCollector::AddProjectFolder(SearchTxtUtil& engine, const AdmFolder& folder)
{
    for (const auto& child : folder.children())
        addChild(engine, *child);
}

void SearchSetCollector::addChild(SearchTxtUtil& engine, AdmCustomFile& child)
{
    if (auto* folder = dynamic_cast<AdmFolder*>(&child)) {
        // Folders are read on the way down, so only those the walk reaches cost a disk read.
        scanIfUnread(*folder);
        AddProjectFolder(engine, *folder);
        return;
    }
    auto* file = dynamic_cast<AdmFile*>(&child);
    if (!file)
        return;
    const QString path = file->getPath();
    // setOptions stored the masks in lower case with a closing ';', so the extension is looked up
    // together with its ';': java passes "*.java;*.jsp;", jav does not. A lone ';' comes from an
    // empty mask and lets every file through.
    const QString masks = engine.options().fileMasks;
    if (masks.compare(QLatin1String(";"), Qt::CaseInsensitive) != 0 && masks.compare(QLatin1String("*.*;"), Qt::CaseInsensitive) != 0
        && !masks.contains(GetFileExtension(path).toLower() + QLatin1Char(';')))
        return;
    // Comes before the file type checks below, which therefore apply to closed files only.
    if (VemtoView* view = m_editors.openViewFor(path)) {
        engine.addDocument(view);
        return;
    }
    if (!IsKnownFileType(GetFileExtension(file->getFileName())))
        return;
    // The replace page too takes text files only: replacing inside a binary file corrupts it.
    // A path that is no plain file (a pipe, a device) is handed on too: the search passes over
    // it with a line in its output.
    if (file->isTextFile() || !QFileInfo(path).isFile())
        engine.addFile(path);
}
