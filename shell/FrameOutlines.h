#pragma once

#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineHost.h"
#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "codemodel/Delta.h"
#include "editors/ClassViewSelection.h"
#include "project/AdmRef.h"
#include "projectui/ProjectManagerHost.h"

#include <QPointer>

#include <memory>
#include <QString>

#include <vector>

class CMainFrame;
class FrameProjectManagerLink;
class ShellDocument;

// The main frame's side of the outline and package panes: makes them in their docks, answers
// what they ask of the frame and the documents, and keeps the frame's queue of code-model
// changes with the places Back returns to.
class FrameOutlines : public OutlineHost, public OutlineEditors, public ProjectOutlineViews, public ClassViewSelection
{
public:
    explicit FrameOutlines(CMainFrame& frame);
    ~FrameOutlines() override;

    // Puts the outline pane into dock 16846 and the package view into dock 16826.
    void createPanes();
    PanOutlines* outlines() const { return m_outlines; }
    PanPackageView* packages() const { return m_packages; }
    DeltaQueue& deltaQueue() { return m_queue; }
    // Shows the outline of the active document's file node (by its kind), or none.
    void showOutlineOfDocument(ShellDocument* document);
    // Close All and Close Others: the class view makes no nodes while the documents close,
    // and shows its subject in full again afterwards when that subject changed meanwhile.
    void suspendClassViewFill();
    void resumeClassViewFill();
    // After a workspace opened or closed: the package view shows the active project.
    void followActiveProject();

    // --- ProjectOutlineViews (the project tree's selection) ---
    void showOutlineForFile(AdmFile& file) override;
    void showNoOutline() override;
    void nodesRemoved() override;
    void setPackageViewProject(AdmProject* project) override;

    // --- OutlineHost ---
    void processCodeModelDeltas() override;
    void addNavigationPoint() override;
    AdmProject* activeProject() const override;
    bool isAntRunning() const override;
    void showAntOutput() override;
    bool isPaneOpen(int paneId) const override;
    void showPane(int paneId) override;
    void setPaneTitle(int paneId, const QString& title) override;
    void showHelp(const QString& topic) override;
    void showWaitCursor(bool on) override;

    // --- OutlineEditors (over the editor views) ---
    bool showPosition(const QString& path, int line, int column) override;
    bool showParsedPosition(const QString& path, int line, int column, bool selectWord) override;
    QString openDocumentText(const QString& path) const override;
    bool toggleFoldAt(int line, bool collapse) override;
    // The active editor view follows its caret in the class view at its next idle step.
    void requestOutlineSync() override;

    // --- ClassViewSelection (the editors' caret) ---
    bool showsClassView() const override;
    void selectClassViewItem(quint64 handle) override;
    void selectTagAt(const QString& path, int line, int column) override;

private:
    // A class file: the outline of its source when the workspace has it, else of the class.
    void showClassFile(const QString& path);

    CMainFrame& m_frame;
    DeltaQueue m_queue;
    QPointer<PanOutlines> m_outlines;
    QPointer<PanPackageView> m_packages;
    AdmRef<AdmProject> m_shownProject;
    AdmRef<AdmFile> m_fileBeforeSuspend;
    std::unique_ptr<FrameProjectManagerLink> m_projectManagerLink;
};
