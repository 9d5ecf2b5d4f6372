#pragma once

#include <QString>

// Path helpers of the project model. Stored paths below a file's own folder are
// written as "./rest"; readers also accept ".\rest" and "\" separators from older files.
namespace AdmPath {

// File name without folder ("Calc.cpj"); empty for a path ending in "/".
QString fileName(const QString& path);
// File name without folder and without the last extension ("Calc").
QString fileTitle(const QString& path);
// The last extension with its dot (".cpj"), empty when there is none.
QString extension(const QString& path);
// Folder of a path with a trailing "/" ("/work/Calc/"); empty for a bare name.
QString folderOf(const QString& path);
// Turns "\" into "/".
QString normalized(const QString& path);
// "./rest" when path lies inside folder (folder compared case-sensitively), else path unchanged.
QString makeRelative(const QString& folder, const QString& path);
// Resolves a stored path against folder: absolute paths stay, "./", ".\", "\" and bare
// relative paths are joined to the folder; ".." steps are resolved by cleaning the path.
QString makeAbsolute(const QString& folder, const QString& stored);
// Case-sensitive path comparison (trailing "/" ignored).
bool equal(const QString& a, const QString& b);
// Folder comparison used where the original compared without case.
bool equalIgnoringCase(const QString& a, const QString& b);

} // namespace AdmPath
