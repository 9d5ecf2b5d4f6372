#pragma once

#include "project/ProjectSourceObject.h"

#include <memory>

class AdmFile;

// The code-model source object of a script file of a project: its parses make the script's
// JavaScript model. None for a file outside a project with a code model.
std::shared_ptr<ProjectSourceObject> makeScriptSourceObject(AdmFile& file);
