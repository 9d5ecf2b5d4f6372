#pragma once

class AdmCustomFile;
class AdmFolder;
class AdmProject;

// The project manager pane as the outline and package views use it. "Show Project Manager"
// stays disabled until the project tree hands in its implementation.
class ProjectManagerLink
{
public:
    virtual ~ProjectManagerLink() = default;
    virtual bool isAvailable() const { return false; }
    // Selects and reveals a file or folder node; false when its tree item cannot be made.
    virtual bool selectFileNode(AdmCustomFile* node) { (void)node; return false; }
    virtual void selectProject(AdmProject* project) { (void)project; }
    // Makes the selected project the active one (the package view is rebuilt then).
    virtual void setSelectedProjectActive() {}
    // The new class or interface wizard on a folder of the project (its first source folder
    // when none); disabled until the wizards are handed in.
    virtual bool canCreateClass() const { return false; }
    virtual void createClass(AdmProject* project, AdmFolder* folder, bool isInterface)
    {
        (void)project; (void)folder; (void)isInterface;
    }
};
