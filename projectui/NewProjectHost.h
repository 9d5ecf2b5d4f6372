#pragma once

class AdmCompiler;
class AdmProject;
class AdmWorkspace;
class ProjectRoles;

// What the new project wizard needs of the main frame.
class NewProjectHost
{
public:
    virtual ~NewProjectHost() = default;
    // Closes the open workspace with its save prompts; false when the user cancelled.
    virtual bool closeWorkspace() = 0;
    virtual AdmWorkspace* workspace() = 0;
    virtual AdmWorkspace* createWorkspace() = 0;
    virtual const ProjectRoles& projectRoles() = 0;
    virtual AdmCompiler* defaultJdkProfile() = 0;
    // The project was written and joined the workspace: show it.
    virtual void projectCreated(AdmProject* project) = 0;
};
