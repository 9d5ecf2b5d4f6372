#pragma once

#include "options/ProfileFieldEditor.h"

#include "shell/kit/DlgWizard3.h"

#include <memory>

class AdmLibrary;
class DlgCompilerDoc;
class DlgLibraryClass;
class DlgLibraryGeneral;

// "Library setting": edits one library of the settings in place, or makes a new one, on the
// pages General, Classpath and Javadoc. A built-in library is shown locked.
class DlgLibrary : public DlgWizard3, public ProfileFieldEditor
{
    Q_OBJECT
public:
    explicit DlgLibrary(AdmLibrary* library, QWidget* parent = nullptr);
    ~DlgLibrary() override;

    std::unique_ptr<AdmLibrary> takeCreated();
    DlgLibraryGeneral* generalPage() const { return m_general; }
    DlgLibraryClass* classPage() const { return m_class; }
    DlgCompilerDoc* docPage() const { return m_doc; }

    void accept() override;

private:
    AdmLibrary* m_library;
    std::unique_ptr<AdmLibrary> m_created;
    DlgLibraryGeneral* m_general = nullptr;
    DlgLibraryClass* m_class = nullptr;
    DlgCompilerDoc* m_doc = nullptr;
};
