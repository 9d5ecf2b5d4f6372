#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a Java source declares at its top, read from its text without a parse: the package
// and the names of its top-level classes, interfaces, enums and records, each of which the
// compiler writes as a class file of that name. Comments, strings, characters and text
// blocks are skipped; the bodies of the types are not looked into.
class JavaSourceDeclarations {
public:
    // Reads the file; nothing when it cannot be read.
    static JavaSourceDeclarations read(const QString& path);
    static JavaSourceDeclarations fromText(const QByteArray& text);

    // "a.b", empty for the default package.
    QString package() const { return m_package; }
    QStringList topLevelTypes() const { return m_types; }

private:
    QString m_package;
    QStringList m_types;
};
