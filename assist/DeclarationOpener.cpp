/*
 * Finds where a symbol's declaration can be read and hands that place to the host. open() asks
 * locate(), which tries the symbol's own source file, then an entry of the JDK's source archive,
 * then a generated prototype. For the last two, keyOf() reduces the symbol to plain names, and
 * findInText() parses the text and searches its tree for the declaration that fits those names
 * best. The model lock is taken in short separate scopes: keyOf() and locate() take it themselves,
 * and the archive is read and texts are parsed outside it.
 */
#include "assist/DeclarationOpener.h"

#include "analysis/SourceFileInfo.h"
#include "assist/NavigationHost.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/CommonInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/JarReader.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/ModelLog.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PrototypeSource.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/LogCategory.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// The simple name of a written or model type: no package, no type arguments, no dimensions.
QString simpleTypeName(QString name)
{
    // The type arguments go first, since they may hold dots of their own:
    // java.util.Map<java.lang.String,X>[] becomes java.util.Map here and Map at the end.
    const qsizetype angle = name.indexOf(QLatin1Char('<'));
    if (angle >= 0)
        name.truncate(angle);
    name.remove(QStringLiteral("[]"));
    name.remove(QStringLiteral("..."));
    name = name.trimmed();
    // The later of the two separators counts, so a.b.Outer$Inner gives Inner. With neither present
    // both searches give -1 and the name stays whole.
    const qsizetype dot = std::max(name.lastIndexOf(QLatin1Char('.')), name.lastIndexOf(QLatin1Char('$')));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

// Looks at direct children only and answers the first of the type. A null node is taken as one
// without children, so callers can chain lookups without checking each step.
antlr::RefAST childOfType(const antlr::RefAST& node, int type)
{
    for (antlr::RefAST c = node ? node->getFirstChild() : antlr::RefAST(); c; c = c->getNextSibling())
        if (c->getType() == type)
            return c;
    return antlr::RefAST();
}

// The name written last in a TYPE subtree (the class of a.b.C<X>[]; a primitive's keyword).
QString writtenTypeName(const antlr::RefAST& type)
{
    // Walks down until a node carries plain text. For a.b.C<X>[] it goes from the array node to
    // the DOT, and there to C, the last child before the type arguments. A null on the way ends
    // the loop with an empty name.
    antlr::RefAST node = type ? type->getFirstChild() : antlr::RefAST();
    while (node) {
        const int t = node->getType();
        if (t == JavaTokenTypes::DOT) {
            antlr::RefAST last = node->getFirstChild();
            while (last && last->getNextSibling() && last->getNextSibling()->getType() != JavaTokenTypes::TYPE_ARGUMENTS)
                last = last->getNextSibling();
            node = last;
        } else if (t == JavaTokenTypes::ARRAY_DECLARATOR) {
            node = node->getFirstChild();
        } else {
            return QString::fromStdString(node->getText());
        }
    }
    return QString();
}

struct Match
{
    // Lies below the scores a candidate can get (1 to 3), so the first candidate is taken whatever
    // its score, and findInText() can tell that nothing was found.
    int score = -1;
    int line = 0;
    int column = 0;
};

void consider(Match& best, int score, const antlr::RefAST& name)
{
    TNode* t = asTNode(name);
    // Only a strictly better score replaces the match: among overloads that score alike, the one
    // declared first stays.
    if (!t || score <= best.score)
        return;
    best.score = score;
    best.line = t->getLine();
    best.column = t->getColumn();
}

// Rates an overload: 3 when the simple type names agree in order, 2 when only their number does, 1
// otherwise. Even the 1 counts as a match, so the caret still reaches a member of the right name.
// For a key with (Object), a written (T) scores 2 and (T, int) scores 1; two empty lists are equal
// and score 3.
int parameterScore(const antlr::RefAST& definition, const DeclarationKey& key)
{
    antlr::RefAST parameters = childOfType(definition, JavaTokenTypes::PARAMETERS);
    QStringList written;
    for (antlr::RefAST p = parameters ? parameters->getFirstChild() : antlr::RefAST(); p; p = p->getNextSibling())
        written << simpleTypeName(writtenTypeName(childOfType(p, JavaTokenTypes::TYPE)));
    if (written.size() != key.parameterTypes.size())
        return 1;
    // Erased class-file types (Object for T) still match by count.
    return written == key.parameterTypes ? 3 : 2;
}

// Follows key.classNames inwards, with depth as the index of the name looked for among these
// siblings. For {Outer, Inner}, Outer matches at depth 0 and its body is searched at depth 1,
// where Inner is the last name and its members are compared.
void searchBlock(const antlr::RefAST& first, const DeclarationKey& key, int depth, Match& best)
{
    for (antlr::RefAST node = first; node; node = node->getNextSibling()) {
        const int t = node->getType();
        const bool isType = t == JavaTokenTypes::CLASS_DEF || t == JavaTokenTypes::INTERFACE_DEF || t == JavaTokenTypes::ENUM_DEF
            || t == JavaTokenTypes::ANNOTATION_DEF;
        if (isType) {
            antlr::RefAST name = childOfType(node, JavaTokenTypes::IDENT);
            // The depth test comes before the index, which keeps classNames[depth] in range. A
            // type off the path is skipped with all it contains.
            if (!name || depth >= key.classNames.size() || QString::fromStdString(name->getText()) != key.classNames[depth])
                continue;
            if (depth + 1 == key.classNames.size() && key.kind == DeclarationKey::Class) {
                // For a class key the name itself is the goal; it gets the top score and the
                // members are not looked at.
                consider(best, 3, name);
                return;
            }
            if (depth + 1 < key.classNames.size()) {
                antlr::RefAST block = childOfType(node, JavaTokenTypes::OBJBLOCK);
                searchBlock(block ? block->getFirstChild() : antlr::RefAST(), key, depth + 1, best);
                continue;
            }
            // Reached only in the class that the last name stands for, with a key that asks for a
            // member. Only the direct children of the body are compared, so a member of the same
            // name in a nested class cannot match.
            antlr::RefAST block = childOfType(node, JavaTokenTypes::OBJBLOCK);
            for (antlr::RefAST m = block ? block->getFirstChild() : antlr::RefAST(); m; m = m->getNextSibling()) {
                const int mt = m->getType();
                if (key.kind == DeclarationKey::Constructor && mt == JavaTokenTypes::CTOR_DEF) {
                    antlr::RefAST name = childOfType(m, JavaTokenTypes::IDENT);
                    // Constructors are told apart by parameters alone, as the key's member name is
                    // "<init>" and never stands in the source. Without a name node the
                    // definition's own position serves.
                    consider(best, parameterScore(m, key), name ? name : m);
                } else if (key.kind == DeclarationKey::Method && (mt == JavaTokenTypes::METHOD_DEF || mt == JavaTokenTypes::ANNOTATION_FIELD_DEF)) {
                    antlr::RefAST name = childOfType(m, JavaTokenTypes::IDENT);
                    if (name && QString::fromStdString(name->getText()) == key.memberName)
                        consider(best, mt == JavaTokenTypes::METHOD_DEF ? parameterScore(m, key) : 1, name);
                } else if (key.kind == DeclarationKey::Field
                           && (mt == JavaTokenTypes::VARIABLE_DEF || mt == JavaTokenTypes::ENUM_CONSTANT_DEF)) {
                    antlr::RefAST name = childOfType(m, JavaTokenTypes::IDENT);
                    if (name && QString::fromStdString(name->getText()) == key.memberName)
                        consider(best, 3, name);
                }
            }
        }
    }
}

// The parser counts a tab to the next stop of 8 columns; the editor's caret counts characters.
int characterColumn(const QString& text, int line, int column)
{
    // Moves to the start of the wanted line. "\r\n", a lone "\r" and a lone "\n" each end one
    // line. If the text has fewer lines, the answer is column 1.
    qsizetype at = 0;
    for (int l = 1; l < line && at < text.size(); ++l) {
        while (at < text.size() && text[at] != QLatin1Char('\n') && text[at] != QLatin1Char('\r'))
            ++at;
        if (at < text.size() && text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n'))
            ++at;
        ++at;
    }
    int visual = 1;
    int characters = 1;
    for (; at < text.size() && visual < column; ++at, ++characters) {
        const QChar c = text[at];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        // A tab moves visual to the next of 9, 17, 25 and so on, but characters by one. In a line
        // of a tab and "int x", the parser has x at column 13: the tab leads to 9, "int " to 13,
        // and characters is then 6.
        visual = c == QLatin1Char('\t') ? ((visual - 1) / 8 + 1) * 8 + 1 : visual + 1;
    }
    return characters;
}

// The generated source of the symbol's class, with the caret on the symbol's name in it. The
// title is the class's entry name, so the editor shows and colours it like a source file.
DeclarationPlace prototypePlace(const LSymbolRef& symbol, const DeclarationKey& key)
{
    DeclarationPlace place;
    DeclarationKey inText = key;
    {
        // Held while the class is read and its source generated; the parse in findInText() needs
        // only the text and runs after the release. Without a class the place keeps the kind None.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ClassInfo* cls = symbol->getEnclosingClass();
        if (!cls)
            return place;
        modelLog(LogCategories::GotoDefinition, LogLevelPlain, QStringLiteral("Source file is not found, generating a temporary memory file"));
        place.text = GeneratePrototypeSource(ClassInfoRef(cls));
        // The prototype declares the symbol's own class alone, under its own name.
        inText.classNames = QStringList{textOf(cls->name)};
        // These stand as the fallback: findInText() writes line and column only when it finds the
        // name.
        place.line = symbol->getLine();
        place.column = symbol->getColumn();
    }
    place.kind = DeclarationPlace::Prototype;
    place.entry = inText.entryName();
    DeclarationOpener::findInText(place.text, inText, place.line, place.column);
    return place;
}

} // namespace

QString DeclarationKey::entryName() const
{
    if (classNames.isEmpty())
        return QString();
    // A nested class is filed under its outermost one: package a.b with {Outer, Inner} gives
    // a/b/Outer.java. The default package adds no folder.
    QString path = packageName;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    return (path.isEmpty() ? QString() : path + QLatin1Char('/')) + classNames.first() + QStringLiteral(".java");
}

namespace DeclarationOpener {

// Sets valid only at the very end. A key returned earlier may already hold a package or class
// names, so callers must test valid before they use it.
DeclarationKey keyOf(const LSymbolRef& symbol)
{
    DeclarationKey key;
    if (!symbol || !dynamic_cast<CommonInfo*>(symbol.get()))
        return key;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfo* cls = symbol->getEnclosingClass();
    if (!cls)
        return key;
    key.packageName = cls->package ? textOf(cls->package->name) : QString();
    QString qualified = textOf(cls->qualifiedName.toString());
    // The dot in the comparison keeps package a.b from matching a name that starts with a.bc. What
    // is left of a.b.Outer$Inner is Outer$Inner, which the split below turns into {Outer, Inner};
    // Outer$1 gives a part that starts with a digit and ends the search for a key.
    if (!key.packageName.isEmpty() && qualified.startsWith(key.packageName + QLatin1Char('.')))
        qualified = qualified.mid(key.packageName.size() + 1);
    key.classNames = qualified.split(QRegularExpression(QStringLiteral("[.$]")), Qt::SkipEmptyParts);
    // Local and anonymous classes have no name a source search could follow.
    for (const QString& part : key.classNames)
        if (part.isEmpty() || part[0].isDigit())
            return key;
    if (key.classNames.isEmpty())
        return key;
    if (auto* method = dynamic_cast<MethodInfo*>(symbol.get())) {
        key.memberName = textOf(method->name);
        key.kind = key.memberName == QLatin1String("<init>") ? DeclarationKey::Constructor : DeclarationKey::Method;
        // Types are reduced by the same simpleTypeName() that parameterScore() applies to the
        // written ones; the lists can only be compared while both sides use it.
        for (int i = 0; i < method->getParameterCount(); ++i)
            key.parameterTypes << simpleTypeName(textOf(method->getParameterType(i).toString()));
    } else if (dynamic_cast<FieldInfo*>(symbol.get())) {
        key.kind = DeclarationKey::Field;
        key.memberName = textOf(symbol->name);
    } else if (symbol.get() != cls) {
        // Neither a method, a field nor the class itself, so the key stays invalid. For the class,
        // kind keeps its default, Class.
        return key;
    }
    key.valid = true;
    return key;
}

QString sourceArchive(const QString& jdkHome)
{
    if (jdkHome.isEmpty())
        return QString();
    for (const QString& candidate : {jdkHome + QStringLiteral("/lib/src.zip"), jdkHome + QStringLiteral("/src.zip")})
        if (QFileInfo(candidate).isFile())
            return candidate;
    return QString();
}

QString findEntryBySuffix(const QString& archive, const QString& entry, QString* text)
{
    JarReader reader{String(archive)};
    if (entry.isEmpty() || !reader.open())
        return QString();
    const std::string wanted = entry.toStdString();
    // The leading slash makes the match start at a folder border: java/lang/String.java is found
    // as java.base/java/lang/String.java, but not inside a folder called xjava. The first hit in
    // archive order is taken.
    const std::string suffix = '/' + wanted;
    QString found;
    for (reader.goToFirstFile(); !(reader.getFlags() & JarReader::NoCurrentEntry); reader.goToNextFile()) {
        const std::string name = reader.getCurrentNameBytes();
        const bool hit = name == wanted
            || (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
        if (!hit)
            continue;
        found = QString::fromStdString(name);
        if (text) {
            std::vector<uint8_t> bytes;
            // An entry that cannot be read is answered like a missing one, so locate() goes on to
            // the prototype.
            if (!reader.readCurrentEntry(bytes))
                return QString();
            *text = QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        }
        break;
    }
    reader.close();
    return found;
}

bool findInText(const QString& text, const DeclarationKey& key, int& line, int& column)
{
    if (!key.valid)
        return false;
    const JavaParseResult parsed = parseJavaText(text.toStdString());
    Match best;
    searchBlock(parsed.tree, key, 0, best);
    if (best.score < 0)
        return false;
    line = best.line;
    // The line can be used as parsed, but the column still counts tab stops and has to be
    // converted against the same text.
    column = characterColumn(text, best.line, best.column);
    return true;
}

DeclarationPlace locate(const LSymbolRef& symbol, const QString& jdkHome)
{
    DeclarationPlace place;
    if (!symbol || !dynamic_cast<CommonInfo*>(symbol.get()))
        return place;
    {
        // This scope must end before keyOf() below, which takes the lock itself. A symbol with a
        // source file needs no parse, as the model holds its position.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (SourceFileInfo* file = symbol->getSourceFile()) {
            place.kind = DeclarationPlace::SourceFile;
            place.path = textOf(file->filePath);
            place.line = symbol->getLine();
            place.column = symbol->getColumn();
            return place;
        }
    }
    const DeclarationKey key = keyOf(symbol);
    // Without a JDK the class path is unknown: no archive and no prototype.
    if (!key.valid || jdkHome.isEmpty())
        return place;
    const QString archive = sourceArchive(jdkHome);
    QString text;
    // With no archive the entry is left empty too, so a missing archive and a missing entry take
    // the same way on. For the default package, place is still None at that point.
    const QString entry = archive.isEmpty() ? QString() : findEntryBySuffix(archive, key.entryName(), &text);
    if (entry.isEmpty())
        return key.packageName.isEmpty() ? place : prototypePlace(symbol, key);
    place.kind = DeclarationPlace::ArchiveEntry;
    place.path = archive;
    place.entry = entry;
    place.text = text;
    if (!findInText(text, key, place.line, place.column)) {
        // Not found again: the symbol's own position, when the model has one.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        place.line = symbol->getLine();
        place.column = symbol->getColumn();
    }
    return place;
}

bool open(const LSymbolRef& symbol, NavigationHost& host)
{
    if (!symbol || !dynamic_cast<CommonInfo*>(symbol.get()))
        return false;
    {
        // Taken just to read the signature for the log; locate() takes the lock again where it
        // needs it, and the host is called with none held here.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        modelLog(LogCategories::GotoDefinition, LogLevelPlain,
                 QStringLiteral("Goto definition for symbol ") + textOf(symbol->getSignatureText(false)));
    }
    const DeclarationPlace place = locate(symbol, host.jdkHome());
    switch (place.kind) {
    case DeclarationPlace::SourceFile:
        return host.openSourceAt(place.path, place.line, place.column);
    case DeclarationPlace::ArchiveEntry:
    case DeclarationPlace::Prototype:
        // Both kinds carry their text with them, so the host gets it directly, with the entry name
        // as the title.
        return host.openReadOnlyText(place.entry, place.text, place.line, place.column);
    case DeclarationPlace::None:
        break;
    }
    return false;
}

} // namespace DeclarationOpener
