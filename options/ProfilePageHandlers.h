#pragma once

#include <QString>

#include <functional>

class QListWidget;
class QWidget;
class TiXmlElement;
class VemtoListBox;
class VemtoQJavaListBox;

// The list-page handlers that the JDK, library and server pages share, and the few helpers
// every profile dialog uses.
namespace profilepages {

// A folder chosen in "Select the folder", starting in the last visited one, which it becomes;
// empty when none was chosen.
QString ChooseFolderFromLastVisit();
// Add (folder): a folder chosen from the last visited one is appended and remembered.
void OnAddClasspathFolder(QListWidget* list);
// Add Archive: existing .jar/.zip files are appended; a missing one is reported and skipped.
void OnAddClasspathArchive(QListWidget* list);
// New: the list's in-place entry of a new path.
void OnNewClasspathEntry(VemtoQJavaListBox* list);
// Add URL: the address entry box; its text is appended on OK.
void OnAddURL(QListWidget* list);
// The item under the mouse becomes the list's tool tip.
void ShowItemTips(QListWidget* list);

// The name of a copy: the name followed by " - Copy(n)", n counting from 1 while taken says
// that name is used (the name is plain text, never a format).
QString CopyName(const QString& name, const std::function<bool(const QString&)>& taken);

// Replaces one section of the settings file; a failed write is reported ("Cannot write %1.",
// error icon) and false returned.
bool SaveSettingsSection(const TiXmlElement& section);
// Reports a file that could not be written, with the system's reason when there is one.
void ReportWriteFailure(const QString& path, const QString& reason);

} // namespace profilepages
