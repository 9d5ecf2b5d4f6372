/*
 * Shows the libraries held by CGlobalSetting and lets the user add, edit and delete them or open
 * their Javadoc. Commands arrive in runCommand; a change goes to the settings' own list, is
 * written by SaveLibraries and is then shown by rebuilding the rows. Deletion first asks inUse,
 * because servers and projects refer to libraries by address. There is no pending state, so
 * closing saves nothing and only announces the change through listsChanged.
 */
#include "options/DlgLibraries.h"

#include "options/DlgLibrary.h"
#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmLibrary.h"
#include "project/AdmProject.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListCtrl.h"

#include <tinyxml.h>

#include <algorithm>

DlgLibraries::DlgLibraries(const ProfileDialogContext& context, QWidget* parent)
    : ProfileListDialog(ProfileIds::JdkProfilesDialog, ProfileIds::LibraryList, parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Library Manager"));
    setHelpTopic(QStringLiteral("LibraryManager.html"));
    placeListAndButtons(false);
    setColumns({LoadResourceString(ProfileIds::Strings::ColumnName)}, {100});
    RefreshList();
}

bool DlgLibraries::runCommand(Command command)
{
    switch (command) {
    case Add: OnAdd(); return true;
    case Edit: OnEdit(); return true;
    case Delete: OnDelete(); return true;
    case ViewJavadoc: OnViewJavadoc(); return true;
    case Close:
        // Called on each close, whether or not a library was changed.
        m_context.listsChanged();
        finish();
        return true;
    default:
        return false;
    }
}

QList<QPair<ProfileListDialog::Command, QString>> DlgLibraries::contextMenuItems() const
{
    return {{Delete, LoadResourceString(StringIds::Delete)}, {ViewJavadoc, QStringLiteral("View Javadoc")}};
}

void DlgLibraries::RefreshList()
{
    clearRows();
    // The row data is the library's address, not its position in the list.
    for (const auto& lib : CGlobalSetting::getInstance()->libraries)
        appendRow({lib->getName()}, lib.get());
}

AdmLibrary* DlgLibraries::libraryAt(int row) const
{
    return entryAt(row, CGlobalSetting::getInstance()->libraries);
}

// True when the library must stay: it is built in, a server profile lists it, or a project of the
// context lists it. The tests compare addresses, so an equal name or path does not count as use.
bool DlgLibraries::inUse(const AdmLibrary* library) const
{
    // The built-in servlet library serves every web project and server.
    if (library->isBuiltIn())
        return true;
    for (const auto& server : CGlobalSetting::getInstance()->serverProfiles().profiles()) {
        const auto& items = server->libraryContainers().items();
        if (std::find(items.begin(), items.end(), library) != items.end())
            return true;
    }
    bool used = false;
    // The callback cannot end the walk over the projects, so the result builds up in used; once it
    // is true, the || skips the search in the projects that follow.
    m_context.forEachProject([&used, library](AdmProject& project) {
        const auto& items = project.containers().items();
        used = used || std::find(items.begin(), items.end(), library) != items.end();
    });
    return used;
}

void DlgLibraries::OnAdd()
{
    DlgLibrary dialog(nullptr, this);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return;
    // Ownership moves from the dialog to the settings' list.
    CGlobalSetting::getInstance()->libraries.push_back(dialog.takeCreated());
    SaveLibraries();
    RefreshList();
}

void DlgLibraries::OnEdit()
{
    AdmLibrary* library = firstSelectedEntry(CGlobalSetting::getInstance()->libraries);
    if (!library)
        return;
    DlgLibrary dialog(library, this);
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return;
    SaveLibraries();
    RefreshList();
}

void DlgLibraries::OnDelete()
{
    // The pointers are collected before anything is erased, since erasing shifts the positions of
    // the libraries behind.
    const QList<AdmLibrary*> chosen = selectedEntries(CGlobalSetting::getInstance()->libraries);
    auto& libraries = CGlobalSetting::getInstance()->libraries;
    bool deleted = false;
    for (AdmLibrary* library : chosen) {
        // A library in use is skipped, not the whole request: with three chosen and one in use,
        // the user gets one message, two libraries go and the file is written once.
        if (inUse(library)) {
            PromptService::messageBox(QStringLiteral("Cannot delete library currently use by project."), PromptService::MB_OK);
            continue;
        }
        // The list owns the library, so the pointer must not be used after this line.
        std::erase_if(libraries, [library](const auto& l) { return l.get() == library; });
        deleted = true;
    }
    // Nothing deleted, nothing written.
    if (deleted)
        SaveLibraries();
    RefreshList();
}

void DlgLibraries::OnViewJavadoc()
{
    for (int row : selectedRows())
        if (AdmLibrary* lib = libraryAt(row))
            lib->openDocumentation(*m_context.prompts);
}

bool DlgLibraries::SaveLibraries()
{
    return profilepages::SaveSettingsSection(CGlobalSetting::getInstance()->librariesToXml());
}
