/*
 * Gives the project model access to the frame's open documents by path: finding, saving, closing,
 * listing and reopening them. openDocuments takes a snapshot with tab order and caret lines, and
 * openDocumentAt is its counterpart, taking a path and such a line to restore a document. Both
 * count lines from 0, as Scintilla does.
 */
#include "shell/FrameDocuments.h"

#include "editors/CGenericEditorDoc.h"

#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/VemtoDlgSave.h"
#include "shell/kit/ShellDocument.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <Qsci/qsciscintillabase.h>

// The cast makes the result null for an open document of another kind, just as for a path that is
// not open.
AdmBoundDocument* FrameDocuments::findOpenDocument(const QString& path)
{
    return dynamic_cast<CGenericEditorDoc*>(m_frame.FindOpenDocument(path));
}

void FrameDocuments::saveAllModified()
{
    m_frame.SaveAllModified(true);
}

bool FrameDocuments::promptSaveModifiedDocuments()
{
    return PromptSaveModified(&m_frame, false);
}

// Child frames are closed without a question, so a caller that wants one calls
// promptSaveModifiedDocuments first. The loop runs over a copy of the window list, which closing
// windows does not disturb.
void FrameDocuments::closeAllDocuments()
{
    QMdiArea* mdi = m_frame.mdiArea();
    if (!mdi)
        return;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub))
            frame->closeWithoutPrompt();
        else
            sub->close();
}

QList<AdmOpenDocument> FrameDocuments::openDocuments() const
{
    // In the order of the tabs, which the documents take again when they are opened in it.
    QList<ShellDocument*> documents;
    const QList<ShellDocument*> open = m_frame.documentList();
    if (QMdiArea* mdi = m_frame.mdiArea())
        for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::CreationOrder))
            if (auto* frame = qobject_cast<CChildFrame*>(sub); frame && open.contains(frame->document()))
                documents.append(frame->document());
    // Documents not reached through a child frame are added at the end, so none is lost. With open
    // documents A, B and C and frames for C and then A, the result is C, A, B.
    for (ShellDocument* d : open)
        if (!documents.contains(d))
            documents.append(d);
    QList<AdmOpenDocument> out;
    for (ShellDocument* d : std::as_const(documents)) {
        // For documents that are no CGenericEditorDoc, the node kind and caret line keep their
        // defaults.
        AdmOpenDocument o;
        o.path = d->path();
        o.editorDocument = d->kind() == ShellDocument::EditorDocument;
        o.loadedFromFile = !d->path().isEmpty();
        // The state file keeps the documents of project files, with their caret lines.
        if (auto* editorDocument = dynamic_cast<CGenericEditorDoc*>(d)) {
            if (AdmFile* node = editorDocument->GetAdmFile())
                o.boundNodeKind = node->getKind();
            if (QsciScintillaBase* editor = FrameNavigation::editorOf(d)) {
                // Scintilla gives the caret as a position in the text, which is then turned into
                // its line.
                const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
                o.caretLine = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
            }
        }
        out.append(o);
    }
    return out;
}

// A null string stands for no active document.
QString FrameDocuments::activeDocumentPath() const
{
    ShellDocument* d = m_frame.activeDocument();
    return d ? d->path() : QString();
}

// An open document is reused before the file is opened through the application. A negative line
// leaves the caret where it is, and the result is still true; false means only that no document
// could be had.
bool FrameDocuments::openDocumentAt(const QString& path, int line)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    ShellDocument* document = m_frame.FindOpenDocument(path);
    if (!document && app)
        document = app->OpenDocumentFile(path);
    if (!document)
        return false;
    if (QsciScintillaBase* editor = FrameNavigation::editorOf(document); editor && line >= 0)
        FrameNavigation::placeCaret(editor, line, 0);
    return true;
}

// A path that is not open is ignored; nothing is opened for it.
void FrameDocuments::activateDocument(const QString& path)
{
    if (ShellDocument* document = m_frame.FindOpenDocument(path))
        m_frame.activateDocument(document);
}
