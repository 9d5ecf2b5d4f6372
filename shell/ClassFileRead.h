#pragma once

#include "codemodel/ClassInfo.h"

#include <QString>

class AdmFile;
class AdmWorkspace;

// A class file as the project tree shows and opens it: the class read from disk into the
// code model and, when a project of the workspace holds its source, that source's node.
struct ClassFileRead
{
    ClassInfoRef cls;
    AdmFile* source = nullptr;
};

// Reads under the code-model lock; an unreadable file gives no class.
ClassFileRead ReadClassFile(const QString& path, AdmWorkspace* workspace);
