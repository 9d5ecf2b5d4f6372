#pragma once

#include "options/ProfileFieldEditor.h"

#include "project/AdmRef.h"
#include "shell/kit/VemtoDialog.h"

#include <memory>

class AdmRemoteDebugProfile;
class QLineEdit;

// "Remote Debug Profile": the name, host and port of a virtual machine to attach to, and for
// web projects the generated sources' folder and the page opened once attached.
class DlgRemoteDebugProfile : public VemtoDialog, public ProfileFieldEditor
{
    Q_OBJECT
public:
    // profile: the one to edit, none for a new one; serverAddress: the web project's external
    // server, from which a new profile's startup page is proposed.
    DlgRemoteDebugProfile(AdmRemoteDebugProfile* profile, bool webProject, const QString& serverAddress, QWidget* parent = nullptr);
    ~DlgRemoteDebugProfile() override;

    std::unique_ptr<AdmRemoteDebugProfile> takeCreated();
    // The startup page proposed for an address: trailing "/" removed, "/index.jsp" appended.
    static QString startupUrlFor(const QString& serverAddress);

    void accept() override;

private:
    // The edited profile goes with its project when the workspace closes under the dialog:
    // OK then writes nothing.
    AdmRef<AdmRemoteDebugProfile> m_profile;
    bool m_editsExisting = false;
    std::unique_ptr<AdmRemoteDebugProfile> m_created;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_sourcePath = nullptr;
    QLineEdit* m_startup = nullptr;
};
