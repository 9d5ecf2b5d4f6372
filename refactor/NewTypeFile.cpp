#include "refactor/NewTypeFile.h"

#include "refactor/EditText.h"
#include "refactor/MemberSourceText.h"
#include "refactor/RefactorOperation.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/PackageInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QFileInfo>
#include <QRegularExpression>

using antlr::RefAST;

namespace {

QString qtext(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

void addName(QStringList& names, const QString& name)
{
    if (!name.isEmpty() && !names.contains(name))
        names << name;
}

// IDENT nodes that may name a class: the first part of a dotted name, any other identifier.
void walkNames(const RefAST& node, bool withBody, QStringList& names)
{
    for (RefAST c = node; c; c = c->getNextSibling()) {
        if (!withBody && c->getType() == JavaTokenTypes::SLIST)
            continue;
        if (c->getType() == JavaTokenTypes::IDENT)
            addName(names, QString::fromStdString(c->getText()));
        if (c->getType() == JavaTokenTypes::DOT) {
            RefAST first = c->getFirstChild();
            walkNames(first ? RefAST(first) : RefAST(), withBody, names);
            if (first)
                for (RefAST rest = first->getNextSibling(); rest; rest = rest->getNextSibling())
                    if (rest->getType() != JavaTokenTypes::IDENT)
                        walkNames(rest, withBody, names);
            continue;
        }
        if (RefAST first = c->getFirstChild())
            walkNames(first, withBody, names);
    }
}

} // namespace

NewTypeFile::NewTypeFile(ClassInfo* cls, QString newName) : source(cls), name(std::move(newName))
{
    PackageInfo* p = cls ? cls->getPackage() : nullptr;
    package = p ? qtext(p->name) : QString();
    SourceFileInfo* file = cls ? cls->getSourceFile() : nullptr;
    const QString sourcePath = file ? qtext(file->getFilePath()) : QString();
    if (!sourcePath.isEmpty())
        filePath = QFileInfo(sourcePath).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".java");
}

NewTypeFile::~NewTypeFile()
{
    if (parsed)
        parsed->cleanUpSerialized();
}

void NewTypeFile::checkClashes(RefactorOperation& operation) const
{
    PackageInfo* p = source ? source->getPackage() : nullptr;
    if (p && p->lookupIdentifierInTheSameScope(String(name), CodeUnit::KindClass, 0, false))
        operation.errorMessages << QStringLiteral("class %1 already exists in package %2").arg(name, package);
    if (!filePath.isEmpty() && QFileInfo::exists(filePath))
        operation.errorMessages << QStringLiteral("%1 already exists").arg(filePath);
}

QStringList NewTypeFile::clauseTypes(const EditText& text, const RefAST& clause)
{
    TNode* t = asTNode(clause);
    if (!t || !t->hasTokenRange() || !clause->getFirstChild())
        return {};
    const int start = text.findColumn(t->getStartLine() - 1, t->getStartColumn() - 1);
    const int end = text.findColumn(t->getEndLine() - 1, t->getEndColumn(true) - 1);
    QString written = QString::fromUtf8(text.textRange(start, end)).simplified();
    static const QRegularExpression keyword(QStringLiteral("^(extends|implements)\\b"));
    written.remove(keyword);
    QStringList types;
    int depth = 0;
    QString part;
    for (const QChar c : written) {
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            types << part.trimmed();
            part.clear();
            continue;
        }
        part += c;
    }
    if (!part.trimmed().isEmpty())
        types << part.trimmed();
    for (QString& type : types)
        type.replace(QStringLiteral(" <"), QStringLiteral("<")).replace(QStringLiteral("< "), QStringLiteral("<"));
    return types;
}

void NewTypeFile::collectNames(const CommonInfo* member, bool withBody, QStringList& names)
{
    const RefAST node = declarationNodeOf(member);
    if (RefAST first = node ? node->getFirstChild() : RefAST())
        walkNames(first, withBody, names);
}

void NewTypeFile::collectNames(const QString& typeText, QStringList& names)
{
    static const QRegularExpression identifier(QStringLiteral("(?<![\\w$.])[A-Za-z_$][\\w$]*"));
    for (auto it = identifier.globalMatch(typeText); it.hasNext();)
        addName(names, it.next().captured());
}

QByteArray NewTypeFile::importLines(const QStringList& names, const QByteArray& eol) const
{
    SourceFileInfo* file = source ? source->getSourceFile() : nullptr;
    if (!file)
        return {};
    QByteArray lines;
    QStringList written;
    for (const QString& simple : names) {
        if (simple == name)
            continue;
        LSymbolRef found = file->lookupIdentifierInTheSameScope(String(simple), CodeUnit::KindClass, 0, false);
        if (auto* stub = dynamic_cast<ClassStub*>(found.get()))
            found = stub->entry ? LSymbolRef(stub->entry->getClassInfo()) : LSymbolRef();
        auto* cls = dynamic_cast<ClassInfo*>(found.get());
        PackageInfo* p = cls ? cls->getPackage() : nullptr;
        if (!p)
            continue;
        const QString classPackage = qtext(p->name);
        if (classPackage == QLatin1String("java.lang") || classPackage == package)
            continue;
        QString full = qtext(cls->qualifiedName.toString());
        full.replace(QLatin1Char('$'), QLatin1Char('.'));
        if (full.isEmpty() || written.contains(full))
            continue;
        written << full;
        lines += "import " + full.toUtf8() + ";" + eol;
    }
    if (!lines.isEmpty())
        lines += eol;
    return lines;
}

QByteArray NewTypeFile::text(const QByteArray& imports, const QByteArray& declaration, const QByteArray& eol) const
{
    QByteArray all = "/**" + eol + " * @file " + name.toUtf8() + ".java" + eol + " */" + eol;
    if (!package.isEmpty())
        all += "package " + package.toUtf8() + ";" + eol + eol;
    else
        all += eol;
    return all + imports + declaration;
}

ClassInfo* NewTypeFile::parse(const QString& copyPath, int tabWidth)
{
    SourceFileInfo* file = source ? source->getSourceFile() : nullptr;
    if (!file || copyPath.isEmpty())
        return nullptr;
    parsed = SourceFileInfoRef(new SourceFileInfo(file->packageManager, nullptr, PackageInfoRef(source->getPackage())));
    parsed->setFilePath(String(copyPath));
    parsed->parse(SourceParseInput::fromFile(copyPath, tabWidth));
    ClassInfo* first = nullptr;
    for (const auto& entry : parsed->classes)
        if (auto* cls = dynamic_cast<ClassInfo*>(entry.second.get()); cls && (!first || cls->getLine() < first->getLine()))
            first = cls;
    if (first)
        parsed->setFilePath(String(filePath));
    return first;
}
