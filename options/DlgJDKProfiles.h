#pragma once

#include "options/ProfileDialogContext.h"
#include "options/ProfileListDialog.h"

class AdmCompiler;
class AdmCompilerList;

// "JDK Profiles": the list of JDK profiles with Add, Edit, Delete, Auto Detect and, from the
// context menu, Duplicate, Set As Default and View Javadoc. Add, Edit and Delete write the
// "compilers" section at once; the other changes are written on Close.
class DlgJDKProfiles : public ProfileListDialog
{
    Q_OBJECT
public:
    explicit DlgJDKProfiles(const ProfileDialogContext& context = ProfileDialogContext::quiet(), QWidget* parent = nullptr);
    ~DlgJDKProfiles() override;

    bool runCommand(Command command) override;
    void RefreshList();
    bool listChanged() const { return m_listChanged; }

protected:
    const void* defaultData() const override;
    QList<QPair<Command, QString>> contextMenuItems() const override;

private:
    AdmCompilerList& profiles() const;
    AdmCompiler* profileAt(int row) const;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnSetDefault();
    void OnDuplicate();
    void OnViewJavadoc();
    void OnAutoDetect();
    void OnClose();
    bool SaveProfiles();

    const ProfileDialogContext& m_context;
    bool m_listChanged = false;
};
