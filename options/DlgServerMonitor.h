#pragma once

#include "options/ProfileDialogContext.h"
#include "options/ProfileListDialog.h"

class AdmServer;
class AdmServerList;

// "Server Monitor": the server profiles with their state ("On" while this program runs the
// server), Add, Edit, Delete and, from the context menu, Duplicate, Set As Default and Turn
// Off. Add, Edit, Duplicate and Delete write the "servers" section at once; Set As Default is
// written on Close.
class DlgServerMonitor : public ProfileListDialog
{
    Q_OBJECT
public:
    explicit DlgServerMonitor(const ProfileDialogContext& context = ProfileDialogContext::quiet(), QWidget* parent = nullptr);
    ~DlgServerMonitor() override;

    bool runCommand(Command command) override;
    void RefreshList();
    bool modified() const { return m_modified; }

protected:
    const void* defaultData() const override;
    QList<QPair<Command, QString>> contextMenuItems() const override;
    bool commandEnabled(Command command) const override;

private:
    AdmServerList& servers() const;
    AdmServer* serverAt(int row) const;
    AdmServer* firstSelected() const;
    void OnAdd();
    void OnEdit();
    void OnDuplicate();
    void OnDelete();
    void OnSetDefault();
    void OnTurnOff();
    void OnClose();
    // Runs the profile editor on a profile not yet in the list; on OK it joins the list.
    void addEdited(std::unique_ptr<AdmServer> profile);
    bool SaveServers();
    // Whether the active web project runs on server (a run or the server in the output panes).
    bool runsForActiveProject(const AdmServer* server) const;

    const ProfileDialogContext& m_context;
    bool m_modified = false;
};
