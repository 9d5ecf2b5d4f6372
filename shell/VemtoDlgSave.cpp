/*
 * Settles the unsaved documents of the main frame: PromptSaveModified() returns true when the
 * caller may go on and false when the user or a failed save stopped it. It first walks the
 * documents, closing those that are neither editor nor system browser documents and asking about
 * untitled ones, and leaves modified titled ones to a single VemtoDlgSave at the end. The dialog
 * is filled by OnInitDialog(), which must be called after setSkipActiveDocument() because it reads
 * that flag. Editor documents given up are marked Declined.
 */
#include "shell/VemtoDlgSave.h"

#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "resources/ResourceIds.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

VemtoDlgSave::VemtoDlgSave(CMainFrame* frame, QWidget* parent)
    : VemtoDialog(DialogIds::SaveFiles, parent), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Save Files"));
    SetClientSize(300, 150);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(ControlIds::SaveFilesList));
    m_list->setMouseTracking(true);
    AddAnchoredControlDlu(m_list, 4, 4, 238, 142, 15);
    struct B { int id; const char* text; int top; };
    const B buttons[] = { { ControlIds::SaveFilesSelectAll, "Select All", 4 },
                          { ControlIds::SaveFilesDeselectAll, "Deselect All", 22 },
                          { ControlIds::SaveFilesDiscardAll, "Discard All", 40 },
                          { PromptService::IDOK, "&OK", 114 },
                          { PromptService::IDCANCEL, "&Cancel", 132 } };
    for (const B& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        // The object name holds the control number, which button() searches for, so it must be set
        // before the connects below.
        button->setObjectName(QString::number(b.id));
        button->setAutoDefault(b.id == 1);
        AddAnchoredControlDlu(button, 246, b.top, 50, 14, b.id <= 2 ? 12 : 6);
    }
    button(PromptService::IDOK)->setDefault(true);
    connect(button(ControlIds::SaveFilesSelectAll), &QPushButton::clicked, this, &VemtoDlgSave::OnSelectAll);
    connect(button(ControlIds::SaveFilesDeselectAll), &QPushButton::clicked, this, &VemtoDlgSave::OnDeselectAll);
    connect(button(ControlIds::SaveFilesDiscardAll), &QPushButton::clicked, this, &VemtoDlgSave::OnDiscardAll);
    connect(button(PromptService::IDOK), &QPushButton::clicked, this, &VemtoDlgSave::accept);
    connect(button(PromptService::IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* VemtoDlgSave::button(int id) const
{
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// Returns null for a row outside the list. The cast relies on OnInitDialog(), which stores nothing
// but ShellDocument pointers in the user role.
ShellDocument* VemtoDlgSave::documentAt(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    return item ? static_cast<ShellDocument*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

// A document's path as its project sees it ("src/a/Main.java"); the whole path for a file
// outside every project of the workspace.
static QString projectRelativePath(CMainFrame* frame, const QString& path)
{
    if (AdmWorkspace* workspace = frame->workspace())
        for (const auto& project : workspace->projects()) {
            // A project without a folder is passed over: every path starts with the empty string,
            // so it would claim them all.
            const QString folder = project->getProjectFolder();
            if (!folder.isEmpty() && path.startsWith(folder))
                return path.mid(folder.size());
        }
    return QDir::toNativeSeparators(path);
}

void VemtoDlgSave::OnInitDialog()
{
    m_list->clear();
    if (!m_frame)
        return;
    ShellDocument* active = m_frame->activeDocument();
    QList<ShellDocument*> listed;
    for (ShellDocument* d : m_frame->documentList()) {
        if (m_skipActive && d == active)
            continue;
        if (d->kind() != ShellDocument::EditorDocument)
            continue;
        // An unmodified document is listed only when it has no file yet.
        if (!d->isModified() && !d->path().isEmpty() && QFileInfo::exists(d->path()))
            continue;
        listed << d;
    }
    // Only the listed documents count, so a title shared with a document left out above is still
    // shown without its path.
    QStringList titles;
    for (ShellDocument* d : listed)
        titles << d->title();
    for (ShellDocument* d : listed) {
        // Two files of one name are told apart by their paths.
        const bool shared = titles.count(d->title()) > 1 && !d->path().isEmpty();
        auto* item = new QListWidgetItem(shared ? projectRelativePath(m_frame, d->path()) : d->title(), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::UserRole, QVariant::fromValue<QObject*>(d));
        item->setToolTip(d->path()); // the tip shows the document's path
    }
}

void VemtoDlgSave::OnSelectAll()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
}

void VemtoDlgSave::OnDeselectAll()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Unchecked);
}

void VemtoDlgSave::OnDiscardAll()
{
    // With every box cleared, accept() has nothing to save and so closes the dialog; updates need
    // not be switched on again.
    m_list->setUpdatesEnabled(false);
    OnDeselectAll();
    accept();
}

void VemtoDlgSave::accept()
{
    // The checked documents are saved first; the unchecked ones are given up only when every
    // checked one is safe. A document whose save failed stays open, modified and checked in the
    // list: the user can try again, uncheck it to discard it, or cancel and save it elsewhere.
    QList<ShellDocument*> unchecked;
    bool failed = false;
    // The loop runs backwards because taking a row out moves the later ones up: with rows 0 to 2,
    // removing row 2 leaves 0 and 1 where they were. prepend() then restores the list's order for
    // the unchecked documents.
    for (int i = m_list->count() - 1; i >= 0; --i) {
        ShellDocument* d = documentAt(i);
        if (!d || d->kind() != ShellDocument::EditorDocument)
            continue;
        // A saved document's row is taken out, so a second OK does not save it again; takeItem()
        // gives up ownership, hence the delete.
        if (m_list->item(i)->checkState() != Qt::Checked)
            unchecked.prepend(d);
        else if (d->SaveDocument(false))
            delete m_list->takeItem(i);
        else
            failed = true;
    }
    if (failed)
        return;
    for (ShellDocument* d : unchecked)
        d->setChangeState(ShellDocument::Declined);
    QDialog::accept();
}

// The answer of the per-file question that discards this and every later file.
constexpr int DiscardAllAnswer = 15;

// Finds the child window that shows the document and closes it without a question, so the caller
// must have settled what happens to its text. A document with no such window is left as it is.
static void closeDocument(CMainFrame* frame, ShellDocument* document)
{
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* child = qobject_cast<CChildFrame*>(sub); child && child->document() == document) {
            child->closeWithoutPrompt();
            return;
        }
}

bool PromptSaveModified(CMainFrame* frame, bool skipActiveDocument)
{
    if (!frame)
        return true;
    bool dialogNeeded = false;
    bool discardAll = false;
    ShellDocument* active = frame->activeDocument();
    // The loop walks its own copy of the list, so closing a document cannot disturb the iteration.
    const QList<ShellDocument*> documents = frame->documentList();
    for (ShellDocument* raw : documents) {
        QPointer<ShellDocument> d(raw);
        if (!d || (skipActiveDocument && d == active))
            continue;
        if (d->kind() == ShellDocument::SystemBrowserDocument)
            continue;
        // Closed at once without a question; a later false return does not bring them back.
        if (d->kind() != ShellDocument::EditorDocument) {
            closeDocument(frame, d);
            continue;
        }
        // A titled document is left open here; if modified, it waits for the one dialog after the
        // loop.
        if (d->isTitled()) {
            if (d->isModified())
                dialogNeeded = true;
            continue;
        }
        // Once Discard All is chosen, later untitled documents skip the question and are closed
        // below.
        if (!discardAll) {
            const int answer = PromptService::messageBox(LoadResourceString(StringIds::SaveFilePrefix) + d->title() + QStringLiteral("?"),
                                                         PromptService::MB_ICONQUESTION,
                                                         { { PromptService::IDYES, LoadResourceString(StringIds::SavePrefix) },
                                                           { PromptService::IDNO, LoadResourceString(StringIds::DontSave) },
                                                           { DiscardAllAnswer, LoadResourceString(StringIds::DiscardAll) } });
            if (answer == PromptService::IDYES) {
                if (d->SaveDocument(false))
                    continue;
                // A save that failed or was cancelled keeps the document and stops the close:
                // only Don't Save or Discard All give its text up.
                return false;
            }
            if (answer == DiscardAllAnswer)
                discardAll = true;
        }
        // The pointer turns null if the document was destroyed while the question was up; then
        // nothing is left to mark or close.
        if (d) {
            d->setChangeState(ShellDocument::Declined);
            closeDocument(frame, d);
        }
    }
    if (dialogNeeded) {
        // One dialog covers all the modified titled documents. A failed save keeps it open after
        // OK, so a result other than Rejected means the checked ones were saved.
        VemtoDlgSave dialog(frame, frame);
        dialog.setSkipActiveDocument(skipActiveDocument);
        dialog.OnInitDialog();
        if (PromptService::execDialog(&dialog) == QDialog::Rejected)
            return false;
    }
    return true;
}
