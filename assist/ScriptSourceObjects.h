#pragma once

#include "project/ProjectSourceObject.h"

#include <memory>

class AdmFile;
class ScriptFetcher;

// The code-model source object of a script or page file of a project: its parses make the
// script's JavaScript model, or the page's element index and model. None for other kinds and
// for a file outside a project with a code model. Pages fetch their remote scripts through
// the fetcher (none: remote scripts are left out).
std::shared_ptr<ProjectSourceObject> makeWebSourceObject(AdmFile& file, ProjectSourceObject::Kind kind,
                                                         ScriptFetcher* fetcher = nullptr);
