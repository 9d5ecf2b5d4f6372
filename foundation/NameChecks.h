#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Checks of names, extensions and columns.

// Where the name checks find the keyword list of the Java text styles and the
// file-type table. The settings (a higher layer) implement it and register it with
// setNameCheckSource; without one, the Java language's own keywords are used and no
// extension is known.
class NameCheckSource
{
public:
    virtual ~NameCheckSource() = default;
    // Blank-separated keyword list of the Java text styles.
    virtual QString javaKeywords() const = 0;
    // True when a file type of the table lists the (lower-case, dotted) extension.
    virtual bool isKnownExtension(const QString& lowerCaseExtension) const = 0;
};

// Registers the source (nullptr unregisters). The caller keeps it alive meanwhile.
void setNameCheckSource(NameCheckSource* source);

// The Java keywords used when no source is registered, blank-separated.
QString defaultJavaKeywords();

// True when the UTF-8 name is usable as a Java identifier: no blank, not a keyword
// of the list (case-sensitive), first byte an ASCII letter, "_" or "$", every further
// byte an ASCII letter or digit, "_" or "$". An empty name passes.
bool IsValidJavaIdentifier(const QByteArray& utf8Name, const QString& keywordList);
// The same with the registered keyword list.
bool IsValidJavaIdentifier(const QByteArray& utf8Name);

// True when the file-type table lists the extension (with its dot; letter case ignored).
bool IsKnownFileType(const QString& extension);

// True for ".java", ".jsp", ".html", ".htm" (letter case ignored); with
// includeMarkupAndScript also for ".xml" and ".js".
bool IsParsedSourceFile(const QString& extension, bool includeMarkupAndScript);

// Column after the last character with tab stops every 8 columns.
int GetVisualColumn(const QString& text);

// Sorts in place in ascending code-unit order.
void SortStringArray(QStringList& strings);
