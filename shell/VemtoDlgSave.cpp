#include "shell/VemtoDlgSave.h"

#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

VemtoDlgSave::VemtoDlgSave(CMainFrame* frame, QWidget* parent)
    : VemtoDialog(36090, parent), m_frame(frame)
{
    setWindowTitle(QStringLiteral("Save Files"));
    SetClientSize(300, 150);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("36092"));
    m_list->setMouseTracking(true);
    AddAnchoredControlDlu(m_list, 4, 4, 238, 142, 15);
    struct B { int id; const char* text; int top; };
    const B buttons[] = { { 36093, "Select All", 4 }, { 36094, "Deselect All", 22 }, { 36091, "Discard All", 40 },
                          { 1, "&OK", 114 }, { 2, "&Cancel", 132 } };
    for (const B& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        button->setAutoDefault(b.id == 1);
        AddAnchoredControlDlu(button, 246, b.top, 50, 14, b.id <= 2 ? 12 : 6);
    }
    button(1)->setDefault(true);
    connect(button(36093), &QPushButton::clicked, this, &VemtoDlgSave::OnSelectAll);
    connect(button(36094), &QPushButton::clicked, this, &VemtoDlgSave::OnDeselectAll);
    connect(button(36091), &QPushButton::clicked, this, &VemtoDlgSave::OnDiscardAll);
    connect(button(1), &QPushButton::clicked, this, &VemtoDlgSave::accept);
    connect(button(2), &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* VemtoDlgSave::button(int id) const
{
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

ShellDocument* VemtoDlgSave::documentAt(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    return item ? static_cast<ShellDocument*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

void VemtoDlgSave::OnInitDialog()
{
    m_list->clear();
    if (!m_frame)
        return;
    ShellDocument* active = m_frame->activeDocument();
    for (ShellDocument* d : m_frame->documentList()) {
        if (m_skipActive && d == active)
            continue;
        if (d->kind() != ShellDocument::EditorDocument)
            continue;
        // An unmodified document is listed only when it has no file yet.
        if (!d->isModified() && !d->path().isEmpty() && QFileInfo::exists(d->path()))
            continue;
        auto* item = new QListWidgetItem(d->title(), m_list);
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
    m_list->setUpdatesEnabled(false);
    OnDeselectAll();
    accept();
}

void VemtoDlgSave::accept()
{
    for (int i = 0; i < m_list->count(); ++i) {
        ShellDocument* d = documentAt(i);
        if (!d || d->kind() != ShellDocument::EditorDocument)
            continue;
        const bool checked = m_list->item(i)->checkState() == Qt::Checked;
        if (!checked || !d->SaveDocument(false))
            d->setChangeState(ShellDocument::Declined);
    }
    QDialog::accept();
}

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
    const QList<ShellDocument*> documents = frame->documentList();
    for (ShellDocument* raw : documents) {
        QPointer<ShellDocument> d(raw);
        if (!d || (skipActiveDocument && d == active))
            continue;
        if (d->kind() == ShellDocument::SystemBrowserDocument)
            continue;
        if (d->kind() != ShellDocument::EditorDocument) {
            closeDocument(frame, d);
            continue;
        }
        if (d->isTitled()) {
            if (d->isModified())
                dialogNeeded = true;
            continue;
        }
        if (!discardAll) {
            const int answer = PromptService::messageBox(LoadResourceString(32804) + d->title() + QStringLiteral("?"),
                                                         PromptService::MB_ICONQUESTION,
                                                         { { PromptService::IDYES, LoadResourceString(32801) },
                                                           { PromptService::IDNO, LoadResourceString(32808) },
                                                           { 15, LoadResourceString(32809) } });
            if (answer == PromptService::IDYES && d->SaveDocument(false))
                continue;
            if (answer == 15)
                discardAll = true;
        }
        if (d) {
            d->setChangeState(ShellDocument::Declined);
            closeDocument(frame, d);
        }
    }
    if (dialogNeeded) {
        VemtoDlgSave dialog(frame, frame);
        dialog.setSkipActiveDocument(skipActiveDocument);
        dialog.OnInitDialog();
        if (PromptService::execDialog(&dialog) == QDialog::Rejected)
            return false;
    }
    return true;
}
