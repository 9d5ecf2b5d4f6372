/*
 * Builds the source file of a type extracted from a class. The constructor fixes name, package and
 * path from that class, and the later steps read them. Names flow from collectNames into one list;
 * importLines looks each up in the class's file and turns those that resolve to classes elsewhere
 * into imports, and text joins these with the declaration. parse then reads a written copy back
 * and keeps the result until the destructor cleans it up.
 */
#include "refactor/NewTypeFile.h"

#include "refactor/AstQueries.h"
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

// Keeps first-use order and drops repeats, which also fixes the order of the import lines.
void addName(QStringList& names, const QString& name)
{
    if (!name.isEmpty() && !names.contains(name))
        names << name;
}

// IDENT nodes that may name a class: the first part of a dotted name, any other identifier.
void walkNames(const RefAST& node, bool withBody, QStringList& names)
{
    // The loop takes the node's following siblings too, so a caller that wants one subtree passes
    // its first child.
    for (RefAST c = node; c; c = c->getNextSibling()) {
        // Without the body each statement list is passed over with all below it, so a type used
        // only by a local variable brings no import.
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
    // With an unknown source path filePath stays empty, and checkClashes then leaves out the test
    // on disk.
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

namespace {

// The text without its comments; each comment found is added to comments.
QString withoutComments(const QString& text, QStringList* comments)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && (next == QLatin1Char('/') || next == QLatin1Char('*'))) {
            const bool line = next == QLatin1Char('/');
            // The search for the closing mark starts past both opening characters, so a slash
            // right after them cannot close the comment with the opening's own star. A line
            // comment stops before its line end, and an unclosed comment runs to the end of the
            // text.
            int end = line ? int(text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")), i)) : int(text.indexOf(QStringLiteral("*/"), i + 2));
            end = end < 0 ? int(text.size()) : line ? end : end + 2;
            if (comments)
                *comments << text.mid(i, end - i);
            // The space keeps the words on both sides apart: without it a comment between extends
            // and Base would leave extendsBase.
            plain += QLatin1Char(' ');
            i = end - 1;
        } else if (c == QLatin1Char('"')) {
            // A string is copied whole, so slashes inside it start no comment. A backslash skips
            // two characters, so an escaped quote does not end the string.
            int end = i + 1;
            while (end < text.size() && text.at(end) != QLatin1Char('"'))
                end += text.at(end) == QLatin1Char('\\') ? 2 : 1;
            plain += text.mid(i, end + 1 - i);
            i = end;
        } else {
            plain += c;
        }
    }
    return plain;
}

} // namespace

QStringList NewTypeFile::clauseComments(const EditText& text, const antlr::RefAST& classNode)
{
    AstPosition start, end;
    QString lead;
    if (!getClassClausesRange(classNode, start, end, lead) || !lead.isEmpty())
        return {};
    QStringList comments;
    // Tree positions count from one and EditText from zero, hence the subtractions.
    withoutComments(QString::fromUtf8(text.textRange(text.findColumn(start.line - 1, start.column - 1), text.findColumn(end.line - 1, end.column - 1))),
                    &comments);
    return comments;
}

QStringList NewTypeFile::clauseTypes(const EditText& text, const RefAST& clause)
{
    TNode* t = asTNode(clause);
    if (!t || !t->hasTokenRange() || !clause->getFirstChild())
        return {};
    const int start = text.findColumn(t->getStartLine() - 1, t->getStartColumn() - 1);
    const int end = text.findColumn(t->getEndLine() - 1, t->getEndColumn(true) - 1);
    // simplified leaves at most one space in a row, which the replacements at the end rely on to
    // close up the angle brackets.
    QString written = withoutComments(QString::fromUtf8(text.textRange(start, end)), nullptr).simplified();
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
        // Only a comma outside all angle brackets separates types: implements Map<K, V>, Runnable
        // gives Map<K, V> and Runnable, since the comma after K is met at depth 1.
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
    // The walk starts at the first child because walkNames follows siblings: from the declaration
    // itself it would run on into the members after it.
    if (RefAST first = node ? node->getFirstChild() : RefAST())
        walkNames(first, withBody, names);
}

void NewTypeFile::collectNames(const QString& typeText, QStringList& names)
{
    // An identifier counts only where no word character, dollar sign or dot precedes it, so
    // java.util.List<String> gives java and String. Words that name no class may stay in the list,
    // as importLines drops what does not resolve to one.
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
        // A stub stands in for its class: the entry supplies the ClassInfo, and a stub without an
        // entry is dropped like an unresolved name.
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
        // An import writes a nested class with a dot: java.util.Map$Entry becomes
        // java.util.Map.Entry.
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
    // Held in the member before parsing, so the destructor cleans the file up even when it turns
    // out to have no class.
    parsed = SourceFileInfoRef(new SourceFileInfo(file->packageManager, nullptr, PackageInfoRef(source->getPackage())));
    parsed->setFilePath(String(copyPath));
    parsed->parse(SourceParseInput::fromFile(copyPath, tabWidth));
    ClassInfo* first = nullptr;
    for (const auto& entry : parsed->classes)
        if (auto* cls = dynamic_cast<ClassInfo*>(entry.second.get()); cls && (!first || cls->getLine() < first->getLine()))
            first = cls;
    // The text was read from the preview copy; from here on the parsed file bears the path of the
    // new type's real file.
    if (first)
        parsed->setFilePath(String(filePath));
    return first;
}
