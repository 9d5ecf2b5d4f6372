#pragma once

#include <QString>

class AdmFile;
class AdmFolder;
class AdmProject;
class AdmWorkspace;

// What the project manager needs of the main frame. The defaults stand for a frame
// without a workspace, so a pane can live on its own (tools, tests).
class ProjectManagerHost {
public:
    virtual ~ProjectManagerHost() = default;
    static ProjectManagerHost& none();

    virtual AdmWorkspace* workspace() const { return nullptr; }
    virtual void setWorkspace(AdmWorkspace* workspace) { (void)workspace; }
    virtual void showPane(int paneId) { (void)paneId; }
    // Detaches (false) or attaches (true) the code model's change queue of the frame.
    virtual void enableDeltaQueue(bool on) { (void)on; }
    virtual void activateOrOpenDocument(const QString& path) { (void)path; }
    virtual void startBackgroundParse(AdmProject* project) { (void)project; }
    // The path of a node the model selects when it adds it.
    virtual void setPathToSelect(const QString& path) { (void)path; }
    virtual QString pathToSelect() const { return QString(); }
};

// The outline and package views as the project manager drives them; they do nothing until
// those views exist.
class ProjectOutlineViews {
public:
    virtual ~ProjectOutlineViews() = default;
    static ProjectOutlineViews& none();

    virtual void showOutlineForFile(AdmFile& file) { (void)file; }
    virtual void showNoOutline() {}
    virtual void setPackageViewProject(AdmProject* project) { (void)project; }
    virtual void selectPackage(AdmFolder& folder) { (void)folder; }
};
