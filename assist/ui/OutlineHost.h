#pragma once

#include <QString>

class AdmProject;

// What the outline and package panes need of the main frame. The shell implements it; the
// defaults do nothing, so the panes also run alone (tests, the dump tool).
class OutlineHost
{
public:
    virtual ~OutlineHost() = default;

    // Applies the oldest queued code-model change set to the views.
    virtual void processCodeModelDeltas() {}
    // Records the active editor's place for Back.
    virtual void addNavigationPoint() {}
    virtual AdmProject* activeProject() const { return nullptr; }
    // The Ant output pane: whether Ant runs, and bringing it forward.
    virtual bool isAntRunning() const { return false; }
    virtual void showAntOutput() {}
    // Docking panes by id.
    virtual bool isPaneOpen(int paneId) const { (void)paneId; return true; }
    virtual void showPane(int paneId) { (void)paneId; }
    virtual void setPaneTitle(int paneId, const QString& title) { (void)paneId, (void)title; }
    // Shows a page of the help file ("ClassView.html").
    virtual void showHelp(const QString& topic) { (void)topic; }
    // A busy cursor while a package's folder is parsed.
    virtual void showWaitCursor(bool on) { (void)on; }
};
