#pragma once

#include <QByteArray>
#include <QString>

class ShellDocument;

// Opening documents that are no file on disk: a text in memory in the Java editor, and an
// entry of an archive (the JDK's source archive keeps its entries under a module folder,
// "java.base/java/lang/String.java", so a name without it is found by its ending).
ShellDocument* OpenDocumentFromMemory(const QByteArray& bytes, const QString& title);
ShellDocument* OpenZipEntryAsDocument(const QString& archivePath, const QString& entryName);
