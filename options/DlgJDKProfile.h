#pragma once

#include "options/ProfileDialogContext.h"
#include "options/ProfileFieldEditor.h"

#include "shell/kit/DlgWizard3.h"

#include <memory>

class AdmCompiler;
class DlgCompilerClass;
class DlgCompilerCommand;
class DlgCompilerDoc;
class DlgCompilerGeneral;

// "JDK Profile": edits one JDK profile of the list in place, or makes a new one, on the
// pages General, Classpath, Command and Javadoc. Nothing changes in the profile before OK.
class DlgJDKProfile : public DlgWizard3, public ProfileFieldEditor
{
    Q_OBJECT
public:
    // profile: the list's profile to edit; none for a new one.
    explicit DlgJDKProfile(AdmCompiler* profile, const ProfileDialogContext& context = ProfileDialogContext::quiet(),
                           QWidget* parent = nullptr);
    ~DlgJDKProfile() override;

    // The compiler command of what the pages show.
    QString GetDefaultCommand() const;
    void SetCustomEditMode(bool custom);
    // After OK for a new profile: the profile made, handed to the caller.
    std::unique_ptr<AdmCompiler> takeCreated();
    AdmCompiler* profile() const { return m_profile; }

    DlgCompilerGeneral* generalPage() const { return m_general; }
    DlgCompilerClass* classPage() const { return m_class; }
    DlgCompilerCommand* commandPage() const { return m_command; }
    DlgCompilerDoc* docPage() const { return m_doc; }

    void accept() override;

private:
    void OnCustomEdit(bool checked);
    void showCommand();

    AdmCompiler* m_profile;
    std::unique_ptr<AdmCompiler> m_created;
    const ProfileDialogContext& m_context;
    DlgCompilerGeneral* m_general = nullptr;
    DlgCompilerClass* m_class = nullptr;
    DlgCompilerCommand* m_command = nullptr;
    DlgCompilerDoc* m_doc = nullptr;
    // The hand-made command kept when Custom Edit was cleared, stored on OK.
    QString m_keptCustomCommand;
    bool m_restored = false;
};
