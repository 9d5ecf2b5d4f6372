#pragma once

#include "project/ProjectPackageManager.h"
#include "project/ProjectSourceObject.h"

#include <memory>

class AdmCompiler;
class AdmFile;
class AdmProject;

// Makes the code-model objects of projects and files and switches the code model's JDK.
// Without a code model the quiet default makes none.
class CodeModelFactory {
public:
    virtual ~CodeModelFactory() = default;
    static CodeModelFactory& quiet();

    virtual std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project)
    {
        (void)project;
        return nullptr;
    }
    virtual std::shared_ptr<ProjectSourceObject> createSourceObject(AdmFile& file, ProjectSourceObject::Kind kind)
    {
        (void)file; (void)kind;
        return nullptr;
    }
    // Makes the JDK's class library (and, for a web project, the server's) the code model's.
    virtual void switchCodeModelJdk(AdmCompiler* jdk, bool webProject) { (void)jdk; (void)webProject; }
};
