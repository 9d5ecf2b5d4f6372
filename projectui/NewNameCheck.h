#pragma once

#include <QString>

// True when a name typed for a file or folder names an entry of its own folder: not empty,
// not "." or "..", and without "/" (which would move it elsewhere).
bool IsAcceptableNewName(const QString& name);
