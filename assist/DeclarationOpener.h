#pragma once

#include "codemodel/LSymbol.h"

#include <QString>
#include <QStringList>

class NavigationHost;

// Where the declaration of a code-model symbol is: its own source file, an entry of the JDK's
// source archive, a prototype source generated from the class path, or nowhere. An archive
// entry or a prototype is parsed to find the symbol again, so that the caret lands on its
// name even when the class file gave no position.
struct DeclarationPlace
{
    enum Kind { None, SourceFile, ArchiveEntry, Prototype };
    Kind kind = None;
    QString path;  // the source file, or the archive
    QString entry; // the archive entry, or the prototype's title (a/b/C.java)
    QString text;  // the entry's or the prototype's text
    int line = 0;  // 1-based; 0: not found again
    int column = 0;
};

// What identifies a declaration in a source text: the class names from the top-level class
// inwards, the member's name ("<init>" for a constructor; empty for the class itself) and
// the simple names of its parameter types.
struct DeclarationKey
{
    enum MemberKind { Class, Field, Method, Constructor };
    QStringList classNames;
    QString packageName;
    MemberKind kind = Class;
    QString memberName;
    QStringList parameterTypes;
    bool valid = false;

    // The entry a source archive keeps the top-level class under: a/b/C.java.
    QString entryName() const;
};

namespace DeclarationOpener {

// Takes the code-model lock itself.
DeclarationKey keyOf(const LSymbolRef& symbol);
// The JDK's source archive: lib/src.zip, else src.zip; empty when neither exists.
QString sourceArchive(const QString& jdkHome);
// The archive entry whose name is entry or ends in "/" + entry; empty when none.
QString findEntryBySuffix(const QString& archive, const QString& entry, QString* text);
// The 1-based line and character column of the declaration's name in a Java text (a tab is
// one character, not a run to the parser's tab stop); false when it is not there.
bool findInText(const QString& text, const DeclarationKey& key, int& line, int& column);
// Where the symbol's declaration can be read; the code-model lock is taken only to read the symbol.
// Without a source, a class-path symbol gets a prototype when there is a JDK (the archive's
// place); a class of the default package gets none.
DeclarationPlace locate(const LSymbolRef& symbol, const QString& jdkHome);
// Opens the declaration through the host; false when nothing opens (a package, a symbol
// without any source).
bool open(const LSymbolRef& symbol, NavigationHost& host);

} // namespace DeclarationOpener
