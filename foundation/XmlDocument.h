#pragma once

#include <QString>
#include <tinyxml.h>

// XML files and texts of the program on TinyXML, opened and saved by their Qt paths. Every
// XML text the program reads reaches TinyXML through ParseXmlText.

// Parses the text, up to its first NUL byte, into the emptied document. A text that TinyXML
// would nest deeper than it can recurse, or that holds an element with more attributes than
// it can compare (XmlNesting.h), is refused before TinyXML sees it. False when the text was
// refused or is not well formed; the document then holds an error and error (when given)
// says what is wrong: the refusal, or TinyXML's description with its line and column.
bool ParseXmlText(TiXmlDocument& document, const QByteArray& text,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING, QString* error = nullptr);

// Loads the document from the path (any characters) as TinyXML loads a file: line ends become
// "\n", then ParseXmlText. The document's value becomes the path's local 8-bit form. When the
// file cannot be opened, the document gets error id 2 ("Failed to open file", no location)
// unless it already holds an error, and false is returned; a parse error is left in the
// document's error state and, like a refusal, told in error.
bool LoadXmlFile(TiXmlDocument& document, const QString& path,
                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING, QString* error = nullptr);

// The bytes SaveXmlDocument writes: a UTF-8 byte-order mark when the document was read
// from a file that had one, then the document printed by TinyXML with "\n" line ends.
QByteArray XmlDocumentBytes(const TiXmlDocument& document);

// Writes the document to the path atomically. False when it could not be written; the
// old file is then left whole and error (when given) gets the reason.
bool SaveXmlDocument(const QString& path, const TiXmlDocument& document, QString* error = nullptr);
