#pragma once

#include "options/ProfileDialogContext.h"
#include "options/ProfileListDialog.h"

class AdmLibrary;

// "Library Manager": the settings' libraries with Add, Edit, Delete and, from the context
// menu, Delete and View Javadoc. Every change writes the "libraries" section at once.
class DlgLibraries : public ProfileListDialog
{
    Q_OBJECT
public:
    explicit DlgLibraries(const ProfileDialogContext& context = ProfileDialogContext::quiet(), QWidget* parent = nullptr);

    bool runCommand(Command command) override;
    void RefreshList();

protected:
    QList<QPair<Command, QString>> contextMenuItems() const override;

private:
    AdmLibrary* libraryAt(int row) const;
    // Why the library may not go: used by a project of the workspace or built in; empty when it may.
    bool inUse(const AdmLibrary* library) const;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnViewJavadoc();
    bool SaveLibraries();

    const ProfileDialogContext& m_context;
};
