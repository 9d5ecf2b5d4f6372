#pragma once

#include "project/BuildRunControl.h"
#include "project/CodeModelFactory.h"
#include "project/DocumentBinding.h"
#include "project/MainClassFinder.h"
#include "project/ParseProgress.h"
#include "project/ProjectPrompts.h"
#include "project/ProjectTreeSink.h"
#include "project/WorkspaceSession.h"
#include "project/WebServerProbe.h"

class AdmProcessLauncher;

// The roles through which the project model reaches the layers above it, handed in by
// whoever makes a workspace or a project (the main frame, a tool, a test). Each object
// uses only the roles it needs; every role not filled in is its quiet default.
struct ProjectRoles {
    ProjectPrompts* prompts = &ProjectPrompts::quiet();
    ProjectTreeSink* tree = &ProjectTreeSink::quiet();
    ParseProgress* progress = &ParseProgress::quiet();
    CodeModelFactory* codeModel = &CodeModelFactory::quiet();
    MainClassFinder* mainClasses = &MainClassFinder::quiet();
    DocumentBinding* documents = &DocumentBinding::quiet();
    WorkspaceSession* session = &WorkspaceSession::quiet();
    BuildRunControl* buildRun = &BuildRunControl::quiet();
    // HTTP to the web servers that web runs start.
    WebServerProbe* webProbe = &WebServerProbe::quiet();
    // The output panes that run the compiler, the program, Ant and the server; none
    // without a main window (nothing can be launched then).
    AdmProcessLauncher* launcher = nullptr;

    // Every role quiet, no launcher.
    static const ProjectRoles& quiet();
};
