#pragma once

#include <QString>

#include <optional>
#include <tinyxml.h>

// XML reading and writing of the project model's files on TinyXML: UTF-8 texts,
// load errors with their reason, and atomic saves.
namespace AdmXml {

// The largest project-family or settings file that is read: such files hold a few kilobytes, and
// TinyXML needs about forty times a file's size in memory.
constexpr qint64 MaxXmlFileBytes = 16 * 1024 * 1024;

// Loads path into doc. False with a reason (missing file, parse error with its row) otherwise.
// hadBom tells whether the file began with the UTF-8 byte-order mark.
bool load(const QString& path, TiXmlDocument& doc, QString* error = nullptr, bool* hadBom = nullptr);
// Writes doc atomically (temporary file, flush, rename); the old file stays on failure.
bool save(const QString& path, const TiXmlDocument& doc, QString* error = nullptr, bool withBom = false);

QString attr(const TiXmlElement* e, const char* name);                 // empty when missing
std::optional<QString> attrIfPresent(const TiXmlElement* e, const char* name);
void setAttr(TiXmlElement* e, const char* name, const QString& value);
// The text escaped for a double-quoted attribute value written by hand.
QString escapeAttr(const QString& value);
void setAttr(TiXmlElement* e, const char* name, int value);
QString text(const TiXmlElement* e);                                   // first child text, or empty
void setText(TiXmlElement* e, const QString& value);
// The leading decimal integer of a text ("12ab" -> 12, "x" -> 0), as the C library reads it.
int leadingInt(const QString& text);
// Strict number: nullopt when the text is not a whole decimal number.
std::optional<int> strictInt(const QString& text);

// Program log of the project model (category, level 0 error, 1 warning, 2 info).
void log(const char* category, int level, const QString& text);

} // namespace AdmXml
