/*
 * Connects the outline and package panes with the main frame, the documents and the project tree.
 * createPanes builds both panes and hands them this object as host and editor access; until then
 * the pane pointers are null and the methods that use them do nothing. A document's path is turned
 * into a project file node, and the node's kind picks the outline. Other methods move the caret or
 * the outline selection so that editor and outline follow each other. Closing many documents is
 * bracketed by suspendClassViewFill and resumeClassViewFill.
 */
#include "shell/FrameOutlines.h"

#include "shell/CMainFrame.h"
#include "shell/ClassFileRead.h"
#include "shell/FrameNavigation.h"
#include "shell/FrameProjectManagerLink.h"
#include "shell/kit/ShellDocument.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/CGenericEditorView.h"

#include <Qsci/qsciscintillabase.h>
#include "shell/kit/VemtoDialog.h"

#include "assist/ui/PanClassView.h"
#include "assist/ui/PanJsView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "assist/ui/PanTagView.h"
#include "foundation/PathUtils.h"
#include "project/AdmFile.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "projectui/PanProperties.h"
#include "rundebug/ui/PanOutputAnt.h"
#include "rundebug/ui/PanOutputs.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>

FrameOutlines::FrameOutlines(CMainFrame& frame)
    : m_frame(frame), m_projectManagerLink(std::make_unique<FrameProjectManagerLink>(frame))
{
}

FrameOutlines::~FrameOutlines() = default;

void FrameOutlines::createPanes()
{
    OutlineServices services;
    // The services are complete before either pane is constructed, since both take them in their
    // constructors. The package view also needs the outline pane, so that one is made first.
    services.host = this;
    services.editors = this;
    services.projectManager = m_projectManagerLink.get();
    m_outlines = new PanOutlines(services);
    m_frame.setPaneWidget(ShellIds::PaneOutline, m_outlines);
    m_packages = new PanPackageView(services, m_outlines);
    m_frame.setPaneWidget(ShellIds::PanePackageView, m_packages);
    // The package view is the receiver, so the connection ends with it and the captured pointer is
    // not used after its deletion.
    QObject::connect(m_outlines->classView(), &PanClassView::showSymbolPackage, m_packages,
                     [packages = m_packages](LSymbol* cls) { packages->ShowSymbolPackage(cls); });
}

void FrameOutlines::followActiveProject()
{
    if (!m_packages)
        return;
    AdmProject* project = activeProject();
    // Both the remembered project and the pane's own are compared, because either may have changed
    // or gone without the other. When both match, the pane is not set again.
    if (project != m_shownProject.get() || project != m_packages->project()) {
        m_shownProject = project;
        m_packages->SetProject(project);
    }
}

void FrameOutlines::showOutlineOfDocument(ShellDocument* document)
{
    if (!m_outlines || !document)
        return;
    const QString path = document->path();
    AdmFile* file = nullptr;
    // Projects are searched in order and the first hit wins. In each one the source files come
    // before the output folder, so a path found as a source is not looked up as output.
    if (AdmWorkspace* workspace = m_frame.workspace())
        for (const auto& project : workspace->projects()) {
            file = project->findSourceFile(path);
            if (!file && project->outputFolder())
                file = dynamic_cast<AdmFile*>(project->outputFolder()->findByPath(path));
            if (file)
                break;
        }
    // A file that belongs to no project has no node, and so no outline, even if its type is
    // supported.
    if (!file) {
        m_outlines->ShowNoOutline();
        return;
    }
    showOutlineForFile(*file);
}

void FrameOutlines::showOutlineForFile(AdmFile& fileNode)
{
    if (!m_outlines)
        return;
    AdmFile* file = &fileNode;
    const QString path = file->getPath();
    // The mode of a file: Java sources the class view, build files the Ant view, scripts
    // the JavaScript view, other markup the tag view.
    const QString name = QFileInfo(path).fileName();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Class files leave here, as their outline comes from the compiled class or from its source
    // rather than from the suffix.
    if (suffix == QLatin1String("class")) {
        showClassFile(path);
        return;
    }
    // The mark has to be set before the mode is chosen below, where it sends the file to the Ant
    // view. It stays on the node, and an XML file with another name gets the Ant view too if its
    // node is already marked.
    if (name == QLatin1String("build.xml"))
        file->setAntBuildFile(true);
    int mode = PanOutlines::ModeNone;
    if (suffix == QLatin1String("java"))
        mode = PanOutlines::ModeClassView;
    else if (suffix == QLatin1String("js"))
        mode = PanOutlines::ModeJsView;
    else if (suffix == QLatin1String("xml") || suffix == QLatin1String("jsp") || suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        mode = file->isAntBuildFile() ? PanOutlines::ModeAntView : PanOutlines::ModeTagView;
    if (mode == PanOutlines::ModeNone)
        m_outlines->ShowNoOutline();
    else
        m_outlines->ShowOutline(mode, file);
}

void FrameOutlines::showNoOutline()
{
    if (m_outlines)
        m_outlines->ShowNoOutline();
}

void FrameOutlines::nodesRemoved()
{
    // A pane whose node went shows the active document again, found by its path.
    if (m_outlines) {
        // Dropping the gone file comes first, since the mode tested next shows whether the pane
        // was left empty. An outline whose file still exists is not disturbed.
        m_outlines->dropGoneFile();
        if (m_outlines->mode() == PanOutlines::ModeNone)
            showOutlineOfDocument(m_frame.activeDocument());
    }
    // The properties pane is refilled only when it shows neither an object nor a document and
    // there is an active document to show.
    if (PanProperties* properties = m_frame.propertiesPane();
        properties && !properties->selectedObject() && !properties->document() && m_frame.activeDocument())
        properties->ShowDocumentProperties(m_frame.activeDocument());
    // The package view's items name their project: they go with it.
    if (m_packages && (m_shownProject.expired() || m_packages->projectWent())) {
        // The remembered project is cleared along with the pane, so that followActiveProject sees
        // a difference and sets the next project.
        m_shownProject.reset();
        m_packages->SetProject(nullptr);
    }
}

void FrameOutlines::setPackageViewProject(AdmProject* project)
{
    // A null project is ignored: the package view keeps the project it has when the selection
    // belongs to none.
    if (m_packages && project && project != m_packages->project()) {
        m_shownProject = project;
        m_packages->SetProject(project);
    }
}

void FrameOutlines::processCodeModelDeltas()
{
    m_frame.ProcessCodeModelDeltas();
}

void FrameOutlines::addNavigationPoint()
{
    // -1 stands for the caret's own line, as in FrameNavigation::activePlace.
    m_frame.AddNavigationPoint(-1);
}

AdmProject* FrameOutlines::activeProject() const
{
    return m_frame.activeProject();
}

bool FrameOutlines::isAntRunning() const
{
    PanOutputs* outputs = m_frame.outputsPane();
    return outputs && outputs->antPane() && outputs->antPane()->isRunning();
}

void FrameOutlines::showAntOutput()
{
    m_frame.showPane(ShellIds::PaneOutputs);
    if (PanOutputs* outputs = m_frame.outputsPane())
        outputs->onShowAntOutput();
}

bool FrameOutlines::isPaneOpen(int paneId) const
{
    return !m_frame.isPaneClosed(paneId);
}

void FrameOutlines::showPane(int paneId)
{
    m_frame.showPane(paneId);
}

void FrameOutlines::setPaneTitle(int paneId, const QString& title)
{
    if (QDockWidget* dock = m_frame.pane(paneId))
        dock->setWindowTitle(title);
}

void FrameOutlines::showHelp(const QString& topic)
{
    VemtoDialog::openHelpTopic(topic);
}

// Qt stacks override cursors, so each call with true needs one with false, or the wait cursor
// stays.
void FrameOutlines::showWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool FrameOutlines::showPosition(const QString& path, int line, int column)
{
    // Outline positions count columns as the editor does (no compiler tab stops).
    ShellDocument* document = FrameNavigation::openOrActivate(m_frame, path);
    if (!document)
        return false;
    if (QsciScintillaBase* editor = FrameNavigation::editorOf(document))
        FrameNavigation::placeCaret(editor, line - 1, column - 1);
    return true;
}

// The position belongs to the text as it was last parsed, which may have been edited since. The
// parse time stamp goes along with it so that the view can relate the two.
bool FrameOutlines::showParsedPosition(const QString& path, int line, int column, bool selectWord)
{
    ShellDocument* document = FrameNavigation::openOrActivate(m_frame, path);
    if (!document)
        return false;
    auto* view = dynamic_cast<CGenericEditorView*>(FrameNavigation::editorOf(document));
    // Zero means there is no parse to relate to: another kind of view, no document or nothing
    // parsed yet. The position is then used as it stands, and selectWord has no effect.
    const uint32_t parsed = view && view->document() ? view->document()->GetParseTimeStamp() : 0;
    if (parsed != 0)
        view->GotoLineColumn(parsed, line - 1, column - 1, selectWord);
    else if (QsciScintillaBase* editor = FrameNavigation::editorOf(document))
        FrameNavigation::placeCaret(editor, line - 1, column - 1);
    return true;
}

// Reads the editor's buffer, so changes not yet saved are included. A file that is not open, or
// has no editor, gives a null string.
QString FrameOutlines::openDocumentText(const QString& path) const
{
    QsciScintillaBase* editor = FrameNavigation::editorOf(m_frame.FindOpenDocument(path));
    if (!editor)
        return QString();
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // One byte more than the text, for the NUL that Scintilla appends; it is cut off before
    // decoding.
    QByteArray text(int(length) + 1, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, length + 1, text.data());
    text.chop(1);
    return QString::fromUtf8(text);
}

bool FrameOutlines::toggleFoldAt(int line, bool collapse)
{
    QsciScintillaBase* editor = FrameNavigation::editorOf(m_frame.activeDocument());
    if (!editor)
        return false;
    // A negative line means the one with the caret.
    if (line < 0)
        line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    const bool expanded = editor->SendScintilla(QsciScintillaBase::SCI_GETFOLDEXPANDED, line) != 0;
    // The editor can only toggle, so it is asked just when the state differs from the wish.
    // Expanded and collapse both true folds the line, both false unfolds it, and in the mixed
    // cases the fold is already as wanted. The result is true even when nothing had to change.
    if (expanded == collapse)
        editor->SendScintilla(QsciScintillaBase::SCI_TOGGLEFOLD, line);
    return true;
}

void FrameOutlines::requestOutlineSync()
{
    if (auto* view = dynamic_cast<CGenericEditorView*>(FrameNavigation::editorOf(m_frame.activeDocument())))
        view->RequestOutlineSync();
}

bool FrameOutlines::showsClassView() const
{
    return m_outlines && m_outlines->mode() == PanOutlines::ModeClassView;
}

void FrameOutlines::selectClassViewItem(quint64 handle)
{
    if (!m_outlines)
        return;
    PanClassView* view = m_outlines->classView();
    // A handle with no item in the tree leaves the selection alone.
    if (QTreeWidgetItem* item = view->itemOfHandle(handle))
        view->SelectItem(item);
}

void FrameOutlines::selectTagAt(const QString& path, int line, int column)
{
    if (!m_outlines)
        return;
    if (m_outlines->mode() == PanOutlines::ModeTagView) {
        PanTagView* view = m_outlines->tagView();
        // The outline may still show another file than the one the caret is in; the position would
        // then pick an unrelated item, so the paths must match.
        if (view->file() && pathsEqual(view->file()->getPath(), path))
            view->selectTagItem(view->tagItemAt(line, column));
    } else if (m_outlines->mode() == PanOutlines::ModeJsView) {
        PanJsView* view = m_outlines->jsView();
        if (view->file() && pathsEqual(view->file()->getPath(), path))
            view->selectItem(view->itemAt(line, column));
    }
}

// Remembers the shown file so that resumeClassViewFill can tell whether the subject changed in
// between. The two calls belong together: without the second, the class view stays without its
// nodes.
void FrameOutlines::suspendClassViewFill()
{
    if (!m_outlines)
        return;
    m_fileBeforeSuspend = m_outlines->classView()->shownFile();
    m_outlines->classView()->setFillEnabled(false);
}

void FrameOutlines::resumeClassViewFill()
{
    if (!m_outlines)
        return;
    PanClassView* view = m_outlines->classView();
    // Read before filling is enabled again, so that it tells the state the suspension left.
    const bool waiting = view->isLoading(); // its own fill comes with the worker's notice
    view->setFillEnabled(true);
    AdmFile* file = view->shownFile();
    // Suppose A was shown at the suspension. If B is shown now, it was set without nodes and is
    // filled here; if it is still A, its nodes are kept. While a load is running nothing is done,
    // or the tree would be filled twice.
    if (file && file != m_fileBeforeSuspend.get() && !waiting)
        view->RefillFromFile(file);
    m_fileBeforeSuspend.reset();
}

// Uses the outline pane without a check, so the caller must have made sure that it exists, as
// showOutlineForFile does. A file that yields no class clears the outline.
void FrameOutlines::showClassFile(const QString& path)
{
    const ClassFileRead read = ReadClassFile(path, m_frame.workspace());
    if (!read.cls)
        m_outlines->ShowNoOutline();
    else if (read.source) // a class with its source in the workspace shows that source's outline
        showOutlineForFile(*read.source);
    else
        m_outlines->ShowClassFileOutline(read.cls);
}
