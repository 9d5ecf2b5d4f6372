/*
 * Edits the project's class path as an ordered list of rows, with buttons that add, remove and
 * move them. Folder and archive rows are plain text and pass through addEntry, which refuses
 * duplicates. Library rows also carry a container pointer, which containerOf reads back and which
 * tells the two sorts of row apart.
 */
#include "projectui/DlgProjectClasspath.h"

#include "projectui/PageControls.h"

#include "project/AdmLibrary.h"
#include "project/AdmLibraryContainer.h"
#include "projectui/ProfileDialogsRole.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoQJavaListBox.h"

namespace {
// The row stores only the address and does not own the container, so the container must still
// exist when the pointer is used.
const int ContainerRole = Qt::UserRole + 9;
}

DlgProjectClasspath::DlgProjectClasspath(QDialog* owner, ProfileDialogsRole* profiles)
    : DlgWizardPane(DialogIds::ProjectClasspathPage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("Libraries"));
    setDescription(LoadResourceString(StringIds::PageClasspathDescription));
    setHelpTopic(QStringLiteral("ProPropClass.html"));
    m_list = pagecontrols::place(this, new VemtoQJavaListBox(this), ControlIds::ProjectClasspathList, 4, 4, 238, 192, 15);
    const int right = VemtoDialog::AnchorTop | VemtoDialog::AnchorRight;
    struct B { int id; const char* text; int y; };
    // The connections below pick buttons by position, made[0] to made[5], so a new entry in the
    // middle of this table shifts them all.
    const B buttons[] = {{ControlIds::ProjectClasspathAddFolder, "&Add Folder", 4}, {ControlIds::ProjectClasspathAddArchive, "Add A&rchive", 22},
                         {ControlIds::ProjectClasspathAddLibrary, "Add &Library", 40}, {ControlIds::ProjectClasspathExclude, "&Exclude", 58},
                         {ControlIds::ProjectClasspathUp, "&Up", 76}, {ControlIds::ProjectClasspathDown, "&Down", 94}};
    QList<QPushButton*> made;
    for (const B& b : buttons) {
        auto* button = pagecontrols::place(this, new QPushButton(QString::fromLatin1(b.text), this), b.id, 246, b.y, 50, 14, right);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these instead of the dialog's default button.
        button->setAutoDefault(false);
        made << button;
    }
    connect(made[0], &QPushButton::clicked, this, [this] {
        const QString folder = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder), m_baseFolder);
        if (!folder.isEmpty())
            addEntry(folder);
    });
    connect(made[1], &QPushButton::clicked, this, [this] {
        // Files go in one at a time, so a duplicate brings up its message and the remaining files
        // are still added.
        for (const QString& file : PromptService::openFileNames(m_baseFolder, QStringLiteral("Archive Files(*.jar;*.zip)|*.jar;*.zip||"), true))
            addEntry(file);
    });
    made[2]->setEnabled(profiles != nullptr);
    if (profiles)
        connect(made[2], &QPushButton::clicked, this, [this, profiles] {
            AdmLibrary* library = profiles->selectLibrary(window());
            if (!library)
                return;
            // A library whose name already stands in the list is passed over without a message;
            // unlike addEntry, this comparison respects letter case.
            for (int i = 0; i < m_list->count(); ++i)
                if (m_list->item(i)->text() == library->getName())
                    return;
            addContainer(library->getName(), library);
        });
    connect(made[3], &QPushButton::clicked, m_list, &VemtoListBox::DeleteSelected);
    connect(made[4], &QPushButton::clicked, m_list, &VemtoListBox::MoveSelectedUp);
    connect(made[5], &QPushButton::clicked, m_list, &VemtoListBox::MoveSelectedDown);
}

bool DlgProjectClasspath::addEntry(const QString& path)
{
    // Only the text is compared: "/lib/a.jar" and "/LIB/A.jar" count as the same entry, while two
    // spellings of one folder, such as a relative and a full path, do not.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().compare(path, Qt::CaseInsensitive) == 0) {
            PromptService::messageBox(LoadResourceString(StringIds::DuplicateClasspath) + QLatin1Char(' ') + path, PromptService::MB_ICONERROR);
            return false;
        }
    m_list->addItem(path);
    return true;
}

void DlgProjectClasspath::addContainer(const QString& text, AdmLibraryContainer* container)
{
    // Giving the list as parent appends the row and hands its ownership to the list. Duplicates
    // are not checked here; that is left to the caller.
    setContainerOf(new QListWidgetItem(text, m_list), container);
}

void DlgProjectClasspath::setContainerOf(QListWidgetItem* item, AdmLibraryContainer* container)
{
    // The pointer is stored as an AdmLibraryContainer pointer, the same type containerOf casts
    // back to. Storing a derived pointer as void directly could yield a wrong address.
    item->setData(ContainerRole, QVariant::fromValue(static_cast<void*>(container)));
}

AdmLibraryContainer* DlgProjectClasspath::containerOf(const QListWidgetItem* item)
{
    // A row without this data yields a null pointer.
    return static_cast<AdmLibraryContainer*>(item->data(ContainerRole).value<void*>());
}
