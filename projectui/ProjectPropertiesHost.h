#pragma once

class AdmBase;
class AdmProject;

// What the project properties dialog needs of the project tree while it changes a project.
class ProjectPropertiesHost
{
public:
    virtual ~ProjectPropertiesHost() = default;
    static ProjectPropertiesHost& none();

    // The node is about to be destroyed: its tree item goes first.
    virtual void removeNodeItem(AdmBase* node) { (void)node; }
    // The project's nodes changed: the tree shows them anew.
    virtual void projectChanged(AdmProject& project) { (void)project; }
};
