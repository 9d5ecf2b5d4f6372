/*
 * Holds one editor text for several views, along with its save state and file stamps. The main
 * view is made on demand and loads and saves the text; split views join the same Scintilla
 * document through ShareEditDocument(). Opening reads the file, loads it into the view, then sets
 * the path, stamps and save state in that order. Print commands go to an existing main view and
 * are refused without one.
 */
#include "editors/VemtoDoc.h"
#include "foundation/RegularFile.h"

#include "editors/VemtoView.h"
#include "foundation/FileUtils.h"
#include "platform/TickClock.h"
#include "resources/ResourceIds.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

// The tick is cut to 32 bits and raised to at least 1, so it never starts at 0.
VemtoDoc::VemtoDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent)
    : ShellDocument(docTemplate, parent), m_host(host), m_lastEditTick(std::max(uint32_t(TickClock::now()), 1u))
{
}

VemtoDoc::~VemtoDoc()
{
    // A view that never got a frame belongs to the document; one in a frame outlives it.
    if (m_view && !m_view->parent())
        delete m_view.data();
    else if (m_view)
        m_view->clearDocument();
    for (const QPointer<VemtoView>& v : std::as_const(m_splitViews))
        if (v)
            v->clearDocument();
}

VemtoView* VemtoDoc::GetView()
{
    // The guarded pointer turns null when the view is destroyed, so a later call makes a new one.
    if (!m_view)
        m_view = makeView();
    return m_view;
}

QWidget* VemtoDoc::createView(QWidget* parent)
{
    VemtoView* v = GetView();
    v->setParent(parent);
    // OnOpenDocument() may have run the initial update already; the check keeps it from running
    // twice.
    if (!v->isInitialised())
        v->OnInitialUpdate();
    return v;
}

QWidget* VemtoDoc::view() const
{
    return m_view;
}

QWidget* VemtoDoc::createSplitView(QWidget* parent)
{
    VemtoView* v = makeView(); // shares the text as it is made
    m_splitViews.append(v);
    v->setParent(parent);
    v->OnInitialUpdate();
    return v;
}

QList<VemtoView*> VemtoDoc::views() const
{
    QList<VemtoView*> all;
    if (m_view)
        all.append(m_view.data());
    for (const QPointer<VemtoView>& v : m_splitViews)
        if (v)
            all.append(v.data());
    return all;
}

void VemtoDoc::ShareEditDocument(VemtoView* control)
{
    // The first view to call supplies the text, and later ones are switched over to it.
    if (m_editDocument)
        control->SendMessage(QsciScintillaBase::SCI_SETDOCPOINTER, 0, m_editDocument);
    else
        m_editDocument = reinterpret_cast<void*>(control->SendMessage(QsciScintillaBase::SCI_GETDOCPOINTER));
}

void VemtoDoc::SetSaveState(int state)
{
    const bool was = isModified();
    m_saveState = state;
    // Going back to 0 leaves this flag set, so a save does not hide the change from the backup;
    // clearChangedSinceBackup() resets it.
    if (state != 0)
        m_changedSinceBackup = true;
    // A step from 1 to 2 emits nothing, since the document counts as modified in both states.
    if (was != isModified())
        emit modifiedChanged(isModified());
}

bool VemtoDoc::OnOpenDocument(const QString& path)
{
    m_openError.clear();
    // Reading comes before GetView(), so an unreadable file neither creates a view nor touches the
    // text.
    const std::optional<QByteArray> read = RegularFile::readWhole(path, &m_openError);
    if (!read)
        return false;
    const QByteArray& bytes = *read;
    VemtoView* v = GetView();
    if (!v->LoadText(bytes, path))
        return false;
    // The path must be set first because recordFileTimes() reads the stamps through path().
    setPath(QFileInfo(path).absoluteFilePath());
    recordFileTimes();
    m_reloadDeclined = false;
    SetSaveState(0);
    if (!v->isInitialised())
        v->OnInitialUpdate();
    return true;
}

bool VemtoDoc::WriteTextTo(const QString& path, bool setSavePoint, QString* error)
{
    VemtoView* v = GetView();
    const QByteArray bytes = v->SaveText();
    // On failure the save point and marker lines stay untouched. The recorded file times are not
    // renewed here even on success.
    if (!writeFileAtomically(path, bytes, error))
        return false;
    if (setSavePoint) {
        v->SendMessage(QsciScintillaBase::SCI_SETSAVEPOINT);
        v->KeepMarkerLines();
    }
    return true;
}

void VemtoDoc::recordFileTimes()
{
    m_recordedWriteTime = GetFileWriteTime(path());
    m_recordedSize = GetFileSize(path());
    m_recordedCreateTime = GetFileCreateTime(path());
}

int64_t VemtoDoc::GetFileWriteTime(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct statx sx {};
    // statx can succeed without supplying a requested field, hence the test of the returned mask.
    if (statx(AT_FDCWD, native.constData(), 0, STATX_MTIME, &sx) != 0 || !(sx.stx_mask & STATX_MTIME))
        return 0;
    return int64_t(sx.stx_mtime.tv_sec) * 1000000000 + sx.stx_mtime.tv_nsec;
}

int64_t VemtoDoc::GetFileSize(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct statx sx {};
    // An empty file gives 0, so failure needs the separate value -1.
    if (statx(AT_FDCWD, native.constData(), 0, STATX_SIZE, &sx) != 0 || !(sx.stx_mask & STATX_SIZE))
        return -1;
    return int64_t(sx.stx_size);
}

int64_t VemtoDoc::GetFileCreateTime(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct statx sx {};
    if (statx(AT_FDCWD, native.constData(), 0, STATX_BTIME | STATX_INO, &sx) != 0)
        return 0;
    // The inode tells a replaced file apart even within the same second; the birth time,
    // where the file system keeps one, a file made again under the same inode.
    int64_t stamp = int64_t(sx.stx_ino);
    // Without a birth time the stamp is the inode number alone. Either way it is good for telling
    // equal from different, not for ordering files by age.
    if (sx.stx_mask & STATX_BTIME)
        stamp = stamp * 1000003 ^ (int64_t(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec);
    return stamp;
}

void VemtoDoc::PrintView()
{
    // The member is used instead of GetView() so that printing never creates a view.
    if (VemtoView* v = m_view.data())
        v->OnFilePrint();
}

void VemtoDoc::PrintPreviewView()
{
    if (VemtoView* v = m_view.data())
        v->OnFilePrintPreview();
}

bool VemtoDoc::OnCmdMsg(int id)
{
    if (!m_view)
        return false;
    if (id == ShellIds::ID_FILE_PRINT)
        PrintView();
    else if (id == ShellIds::ID_FILE_PRINT_PREVIEW)
        PrintPreviewView();
    else
        return false;
    return true;
}

bool VemtoDoc::OnUpdateCmdUI(CmdUI& ui)
{
    // Accepts the same two commands as OnCmdMsg(), under the same condition that a main view
    // exists.
    if ((ui.id != ShellIds::ID_FILE_PRINT && ui.id != ShellIds::ID_FILE_PRINT_PREVIEW) || !m_view)
        return false;
    ui.Enable(true);
    return true;
}
