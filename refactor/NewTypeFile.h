#pragma once

#include "analysis/SourceFileInfo.h"
#include "codemodel/ClassInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class EditText;
class RefactorOperation;
class RefactorStrategy;

// The new type's file of extract interface and extract superclass: its path and the clash
// checks, the import lines it needs, its text, and its parse as a file of the class's package
// while the changes are computed. The parsed copy leaves the code model with this object: after
// an apply the real file is parsed like any other, and a dropped operation leaves nothing.
class NewTypeFile
{
public:
    NewTypeFile(ClassInfo* cls, QString name);
    ~NewTypeFile();
    NewTypeFile(const NewTypeFile&) = delete;
    NewTypeFile& operator=(const NewTypeFile&) = delete;

    QString path() const { return filePath; }
    QString packageName() const { return package; }
    // Records "class %s already exists in package %s" and "%s already exists" as possible errors.
    void checkClashes(RefactorOperation& operation) const;

    // The types of an extends or implements clause as written, type arguments included.
    static QStringList clauseTypes(const EditText& text, const antlr::RefAST& clause);
    // The comments written in a class header's extends and implements clauses, in order (a line
    // comment without its line end).
    static QStringList clauseComments(const EditText& text, const antlr::RefAST& classNode);
    // The simple names a member's declaration uses, in order (without its body when the copy
    // has none), appended to names.
    static void collectNames(const CommonInfo* member, bool withBody, QStringList& names);
    static void collectNames(const QString& typeText, QStringList& names);
    // One line per name that the class's file resolves to a class of another package than
    // java.lang and the new file's, in first-use order, then one more line end.
    QByteArray importLines(const QStringList& names, const QByteArray& eol) const;
    // The comment, the package line, the imports and the declaration.
    QByteArray text(const QByteArray& imports, const QByteArray& declaration, const QByteArray& eol) const;

    // Parses the preview copy as a file of the package; the first class, or null. The caller
    // lets the strategy's hold of the code model go meanwhile.
    ClassInfo* parse(const QString& copyPath, int tabWidth);

private:
    ClassInfo* source;
    QString name;
    QString package;
    QString filePath;
    SourceFileInfoRef parsed;
};
