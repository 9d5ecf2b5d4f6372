/*
 * Keeps a UTF-8 text document that can exist before its editor does. Until createView() runs, the
 * text lives in m_pendingText; from then on the editor holds it, and text() and setText() go
 * there. The modified state is kept apart in m_changeState: edits set it through the editor's
 * signal, and opening or saving resets it through setChangeState().
 */
#include "shell/CPlainTextDoc.h"

#include "foundation/FileUtils.h"
#include "shell/PromptService.h"
#include "shell/ShellIds.h"
#include "shell/StringTable.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QFileInfo>

CPlainTextDoc::CPlainTextDoc(DocTemplate* docTemplate, QObject* parent)
    : ShellDocument(docTemplate, parent)
{
}

CPlainTextDoc::~CPlainTextDoc() = default;

bool CPlainTextDoc::isModified() const
{
    return m_changeState == Modified;
}

// The state is stored before the editor's own flag is cleared, and modifiedChanged goes out only
// when the answer of isModified() really flips.
void CPlainTextDoc::setChangeState(int state)
{
    const bool was = isModified();
    m_changeState = state;
    if (m_editor && state == Unchanged)
        m_editor->setModified(false);
    if (was != isModified())
        emit modifiedChanged(isModified());
}

QString CPlainTextDoc::text() const
{
    return m_editor ? m_editor->text() : m_pendingText;
}

void CPlainTextDoc::setText(const QString& text)
{
    if (m_editor)
        m_editor->setText(text);
    else
        m_pendingText = text;
}

bool CPlainTextDoc::OnOpenDocument(const QString& path)
{
    // A file that cannot be opened returns false before anything changes, so the old text and path
    // stay.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    m_pendingText = text;
    if (m_editor) {
        m_editor->setText(text);
        m_editor->setModified(false);
    }
    setPath(QFileInfo(path).absoluteFilePath());
    // Comes last, because setText() on a live editor may have marked the document modified on the
    // way.
    setChangeState(Unchanged);
    return true;
}

bool CPlainTextDoc::writeTo(const QString& target, QString* error)
{
    return writeFileAtomically(target, text().toUtf8(), error);
}

// Asks for a name on Save As or when there is no path yet; cancelling returns false. Path and
// state change only after the write has succeeded, so a failed Save As leaves the document under
// its old name and still modified.
bool CPlainTextDoc::SaveDocument(bool saveAs)
{
    QString target = path();
    if (saveAs || target.isEmpty()) {
        target = PromptService::saveFileName(target.isEmpty() ? QString() : QFileInfo(target).absolutePath(),
                                             QStringLiteral("All Files (*.*)|*||"));
        if (target.isEmpty())
            return false;
    }
    QString reason;
    if (!writeTo(target, &reason)) {
        PromptService::messageBox(FormatText(QStringLiteral("Error: Unable to save %1"), { target }) + QStringLiteral("\n") + reason,
                                  PromptService::MB_OK | PromptService::MB_ICONERROR);
        return false;
    }
    setPath(target);
    setChangeState(Unchanged);
    return true;
}

QWidget* CPlainTextDoc::createView(QWidget* parent)
{
    // There is one editor per document: a second call returns the first one and ignores the parent
    // passed in.
    if (m_editor)
        return m_editor;
    m_editor = new QsciScintilla(parent);
    m_editor->setUtf8(true);
    m_editor->setText(m_pendingText);
    m_editor->setModified(false);
    // Connected after the first fill, so loading the pending text does not count as an edit. Only
    // the turn to modified is followed here; the way back is setChangeState(Unchanged).
    connect(m_editor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (modified && m_changeState != Modified)
            setChangeState(Modified);
    });
    return m_editor;
}

QWidget* CPlainTextDoc::view() const
{
    return m_editor;
}

// False tells the caller that the command was not handled, as for unknown ids or before an editor
// exists.
bool CPlainTextDoc::OnCmdMsg(int id)
{
    if (!m_editor)
        return false;
    switch (id) {
    case ShellIds::ID_EDIT_CUT: m_editor->cut(); return true;
    case ShellIds::ID_EDIT_COPY: m_editor->copy(); return true;
    case ShellIds::ID_EDIT_PASTE: m_editor->paste(); return true;
    case ShellIds::ID_EDIT_SELECT_ALL: m_editor->selectAll(); return true;
    case ShellIds::ID_EDIT_UNDO: m_editor->undo(); return true;
    case ShellIds::ID_EDIT_REDO: m_editor->redo(); return true;
    case ShellIds::ID_ZOOM_IN: m_editor->zoomIn(); return true;
    case ShellIds::ID_ZOOM_OUT: m_editor->zoomOut(); return true;
    case ShellIds::ID_ZOOM_RESTORE: m_editor->zoomTo(0); return true;
    default: return false;
    }
}

// Answers for the same ids as OnCmdMsg(); a command added to one needs its case in the other.
bool CPlainTextDoc::OnUpdateCmdUI(CmdUI& ui)
{
    if (!m_editor)
        return false;
    switch (ui.id) {
    case ShellIds::ID_EDIT_CUT:
    case ShellIds::ID_EDIT_COPY: ui.Enable(m_editor->hasSelectedText()); return true;
    case ShellIds::ID_EDIT_PASTE: ui.Enable(!m_editor->isReadOnly()); return true;
    case ShellIds::ID_EDIT_SELECT_ALL:
    case ShellIds::ID_ZOOM_IN:
    case ShellIds::ID_ZOOM_OUT:
    case ShellIds::ID_ZOOM_RESTORE: ui.Enable(true); return true;
    case ShellIds::ID_EDIT_UNDO: ui.Enable(m_editor->isUndoAvailable()); return true;
    case ShellIds::ID_EDIT_REDO: ui.Enable(m_editor->isRedoAvailable()); return true;
    default: return false;
    }
}
