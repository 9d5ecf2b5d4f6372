#include "shell/FrameDocuments.h"

#include "editors/CGenericEditorDoc.h"

#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/VemtoDlgSave.h"
#include "shell/kit/ShellDocument.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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
    QList<AdmOpenDocument> out;
    for (ShellDocument* d : m_frame.documentList()) {
        AdmOpenDocument o;
        o.path = d->path();
        o.editorDocument = d->kind() == ShellDocument::EditorDocument;
        o.loadedFromFile = !d->path().isEmpty();
        out.append(o);
    }
    return out;
}

QString FrameDocuments::activeDocumentPath() const
{
    ShellDocument* d = m_frame.activeDocument();
    return d ? d->path() : QString();
}
