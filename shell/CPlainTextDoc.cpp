#include "shell/CPlainTextDoc.h"

#include "foundation/FileUtils.h"
#include "shell/PromptService.h"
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
    setChangeState(Unchanged);
    return true;
}

bool CPlainTextDoc::writeTo(const QString& target, QString* error)
{
    return writeFileAtomically(target, text().toUtf8(), error);
}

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
    if (m_editor)
        return m_editor;
    m_editor = new QsciScintilla(parent);
    m_editor->setUtf8(true);
    m_editor->setText(m_pendingText);
    m_editor->setModified(false);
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

bool CPlainTextDoc::OnCmdMsg(int id)
{
    if (!m_editor)
        return false;
    switch (id) {
    case 16102: m_editor->cut(); return true;
    case 16103: m_editor->copy(); return true;
    case 16104: m_editor->paste(); return true;
    case 35026: m_editor->selectAll(); return true;
    case 57643: m_editor->undo(); return true;
    case 57644: m_editor->redo(); return true;
    case 35049: m_editor->zoomIn(); return true;
    case 35050: m_editor->zoomOut(); return true;
    case 35051: m_editor->zoomTo(0); return true;
    default: return false;
    }
}

bool CPlainTextDoc::OnUpdateCmdUI(CmdUI& ui)
{
    if (!m_editor)
        return false;
    switch (ui.id) {
    case 16102:
    case 16103: ui.Enable(m_editor->hasSelectedText()); return true;
    case 16104: ui.Enable(!m_editor->isReadOnly()); return true;
    case 35026:
    case 35049:
    case 35050:
    case 35051: ui.Enable(true); return true;
    case 57643: ui.Enable(m_editor->isUndoAvailable()); return true;
    case 57644: ui.Enable(m_editor->isRedoAvailable()); return true;
    default: return false;
    }
}
