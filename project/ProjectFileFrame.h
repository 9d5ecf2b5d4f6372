#pragma once

#include <QString>
#include <QStringList>

class TiXmlDocument;
class TiXmlElement;

// The shared frame of the project, workspace and workspace-state files: a root "project"
// with "version" and "formatVersion", holding "target" sections found and replaced by name.

// "030001": the numbers 3, 0 and 1, each two digits wide.
QString GetFileFormatVersion();
// The same as a number (30001), for readers that compare versions.
int fileFormatVersionNumber();

// Removes every "target" section of that name and appends a copy of section as the root's
// last child; builds the root when the document has none. Always true.
bool putTargetSection(TiXmlDocument& doc, const QString& name, const TiXmlElement& section);
// The first "target" below the root "project" whose "name" equals name (case-sensitive).
TiXmlElement* findTargetSection(TiXmlDocument& doc, const QString& name);
const TiXmlElement* findTargetSection(const TiXmlDocument& doc, const QString& name);
// Loads a project-family file: false (with the reason) unless it parses and its root is "project".
bool loadProjectFamilyFile(const QString& path, TiXmlDocument& doc, QString* error = nullptr);
// A new "target" element with that name (the caller fills and owns it).
TiXmlElement makeTargetSection(const QString& name);
// A section holding one element per text, the text in the given attribute.
TiXmlElement makeListSection(const QString& name, const char* element, const char* attribute, const QStringList& texts);
