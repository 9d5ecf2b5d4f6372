#pragma once

#include <QString>
#include <tinyxml.h>

// XML files of the program on TinyXML, opened and saved by their Qt paths.

// Loads the document from the path (any characters). The document's value becomes the
// path's local 8-bit form. When the file cannot be opened, the document gets error id 2
// ("Failed to open file", no location) unless it already holds an error, and false is
// returned; a parse error is left in the document's error state.
bool LoadXmlFile(TiXmlDocument& document, const QString& path,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// The bytes SaveXmlDocument writes: a UTF-8 byte-order mark when the document was read
// from a file that had one, then the document printed by TinyXML with "\n" line ends.
QByteArray XmlDocumentBytes(const TiXmlDocument& document);

// Writes the document to the path atomically. False when it could not be written; the
// old file is then left whole and error (when given) gets the reason.
bool SaveXmlDocument(const QString& path, const TiXmlDocument& document, QString* error = nullptr);
