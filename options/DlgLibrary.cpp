/*
 * Edits a library of the settings, or builds a new one when none is given, on three pages that are
 * filled once in the constructor. The pages hold the changes until accept checks the name and
 * copies everything back, so cancelling leaves the library as it was. A new library stays in
 * m_created until the caller fetches it with takeCreated after OK.
 */
#include "options/DlgLibrary.h"

#include "options/ProfileIds.h"

#include "options/DlgCompilerDoc.h"
#include "options/DlgLibraryClass.h"
#include "options/DlgLibraryGeneral.h"

#include "project/AdmLibrary.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoListBox.h"

#include <QLineEdit>

DlgLibrary::DlgLibrary(AdmLibrary* library, QWidget* parent)
    : DlgWizard3(parent), m_library(library)
{
    setWindowTitle(QStringLiteral("Library setting"));
    setHelpTopic(QStringLiteral("Welcome.html"));
    m_general = new DlgLibraryGeneral(this);
    m_class = new DlgLibraryClass(this);
    m_doc = new DlgCompilerDoc(this, QStringLiteral("LibraryManJavadoc.html"));
    AddPage(m_general);
    AddPage(m_class);
    AddPage(m_doc);
    addField(QStringLiteral("name"), m_general->nameEdit());
    addField(QStringLiteral("cp"), m_class->list());
    addField(QStringLiteral("docs"), m_doc->list());
    // Without a library the pages stay empty and unlocked.
    if (m_library) {
        m_general->nameEdit()->setText(m_library->getName());
        for (const auto& entry : m_library->entries())
            m_class->list()->addItem(entry->getPath());
        m_doc->list()->addItems(m_library->docs());
        const bool locked = m_library->isBuiltIn() != 0;
        m_general->nameEdit()->setEnabled(!locked);
        m_class->setButtonsEnabled(!locked);
        m_doc->setButtonsEnabled(!locked);
    }
    ShowTab(0);
}

DlgLibrary::~DlgLibrary() = default;

std::unique_ptr<AdmLibrary> DlgLibrary::takeCreated()
{
    // Leaves m_created empty, so only the first call yields the library; after editing an existing
    // one the result is null.
    return std::move(m_created);
}

void DlgLibrary::accept()
{
    if (m_library && m_library->isBuiltIn()) {
        // The built-in library is only shown: nothing of it changes.
        DlgWizard3::accept();
        return;
    }
    const QString name = m_general->nameEdit()->text();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        PromptService::messageBox(LoadResourceString(ProfileIds::Strings::NameNull), PromptService::MB_ICONERROR);
        return;
    }
    // Surrounding blanks and case do not make a name different: " Tools " clashes with "tools".
    // The edited library is left out, or keeping its own name would be refused; for a new one
    // m_library is null and no entry is left out.
    for (const auto& other : CGlobalSetting::getInstance()->libraries)
        if (other.get() != m_library && other->getName().trimmed().compare(trimmed, Qt::CaseInsensitive) == 0) {
            PromptService::messageBox(LoadResourceString(ProfileIds::Strings::NameExists), PromptService::MB_ICONERROR);
            return;
        }
    // Made only after the checks have passed, so a refused name leaves no half-made library
    // behind.
    if (!m_library) {
        m_created = std::make_unique<AdmLibrary>();
        m_library = m_created.get();
    }
    m_library->setName(name);
    // The class path is rebuilt in the page's order. Without the clearing, the old entries would
    // remain beside the new ones; blank lines are dropped.
    m_library->clearEntries();
    for (const QString& item : m_class->items())
        if (!item.trimmed().isEmpty())
            m_library->addEntry(item.trimmed());
    m_library->docs() = m_doc->items();
    DlgWizard3::accept();
}
