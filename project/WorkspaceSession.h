#pragma once

#include <QString>

// The main frame's side of opening and closing a workspace: what runs must stop, which
// panes empty, the recent list, the bookmark numbering. The quiet default keeps only the
// bookmark number.
class WorkspaceSession {
public:
    virtual ~WorkspaceSession() = default;
    static WorkspaceSession& quiet();

    virtual bool isDebugging() const { return false; }
    virtual void stopRunningWork() {}                 // stop Ant, cancel the build, terminate the run
    virtual void stopServers() {}
    virtual void addRecentWorkspace(const QString& path) { (void)path; }
    virtual void clearWorkspacePanes() {}             // bookmarks, build output, outline, history, breakpoints
    virtual void refreshStatePanes() {}               // bookmark, breakpoint and watch panes
    virtual int nextNewBookmarkId() const { return m_nextBookmarkId; }
    virtual void setNextNewBookmarkId(int id) { m_nextBookmarkId = id; }

private:
    int m_nextBookmarkId = 0;
};
