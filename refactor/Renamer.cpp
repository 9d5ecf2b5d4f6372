/*
 * Renames a class, method or field across a project by filing text replacements, and sometimes a
 * file rename, in an operation. run() takes the symbol at the caret, checks it and opens the
 * dialog; setTarget() or setNames() supply it without an editor. createOperation() links a new
 * operation, and computeChanges() fills one from the reference search, the pages and the
 * constructors. These passes share filed, so a place found twice is replaced once, and
 * renamedNodes, which the check of calls reads afterwards. The names must be set before changes
 * are computed, since the old and new text come from them.
 */
#include "refactor/Renamer.h"
#include "foundation/RegularFile.h"

#include "refactor/AstQueries.h"
#include "refactor/PageJavaParts.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/RenameFileChange.h"
#include "refactor/ReplaceChange.h"
#include "refactor/ReferenceSearch.h"
#include "refactor/SignatureCheck.h"
#include "refactor/RefactorMessages.h"
#include "refactor/UnreadCodeGuard.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/ScopeLookup.h"
#include "foundation/NameChecks.h"
#include "foundation/TextConversions.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QString nameOf(const LSymbolRef& symbol)
{
    const String name = symbol ? symbol->getSymbolName() : String();
    // A missing symbol and a null name both end as a null QString, so callers need no check of
    // their own.
    return name.isNull() ? QString() : name.toCString();
}

bool isRenamable(const LSymbolRef& symbol)
{
    LSymbol* s = symbol.get();
    if (dynamic_cast<ClassInfo*>(s) || dynamic_cast<MethodInfo*>(s))
        return true;
    // A FieldInfo counts only when its direct parent is a class; one declared anywhere else is
    // refused.
    return dynamic_cast<FieldInfo*>(s) && dynamic_cast<ClassInfo*>(s->parent);
}

bool isConstructor(const LSymbolRef& symbol)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    return method && method->isConstructor();
}

bool sameParameterTypes(const MethodInfo& a, const MethodInfo& b)
{
    if (a.getParameterCount() != b.getParameterCount())
        return false;
    // Types match when they are equal or merely print the same, position by position. So (int,
    // String) matches (int, String) but not (String, int), and two empty lists match.
    for (int i = 0; i < a.getParameterCount(); ++i)
        if (!a.getParameterType(i).equals(b.getParameterType(i)) && a.getParameterType(i).toString() != b.getParameterType(i).toString())
            return false;
    return true;
}

} // namespace

Renamer::Renamer(const RefactorRoles& given) : RefactorStrategy(given) {}

QString Renamer::refusal(const LSymbolRef& symbol)
{
    if (!symbol || !isRenamable(symbol))
        return QStringLiteral("Please select symbol to rename.");
    if (!symbol->getSourceFile())
        return QStringLiteral("Symbol's source code is not in project.");
    return QString();
}

bool Renamer::acceptsName(const QString& text, const QString& currentName)
{
    const QString name = text.trimmed();
    // The comparison is case-sensitive, so "foo" may become "Foo", while " foo " is trimmed and
    // refused as unchanged.
    return !name.isEmpty() && name != currentName;
}

bool Renamer::isValidName(const QString& text)
{
    const QByteArray name = text.trimmed().toUtf8();
    return !name.isEmpty() && IsValidJavaIdentifier(name);
}

QString Renamer::currentName() const
{
    return nameOf(symbol);
}

QString Renamer::unreadCodeRefusal() const
{
    return UnreadCodeGuard::refusal(scope, symbol, RefactorMessages::occurrencesInUnreadCode());
}

bool Renamer::takeClassOfConstructor()
{
    // Anything but a constructor passes through without a question. For a constructor, Cancel
    // leaves the symbol as it was, and OK puts the owning class in its place, so that every later
    // step works on the class.
    if (!isConstructor(symbol))
        return true;
    if (!roles.askUser().askYesNo(QStringLiteral("This will rename the class instead, ok?"), QStringLiteral("OK"), QStringLiteral("Cancel")))
        return false;
    ClassInfo* owner = dynamic_cast<ClassInfo*>(symbol->parent);
    symbol = LSymbolRef(owner);
    return owner != nullptr;
}

void Renamer::run()
{
    const std::shared_ptr<RefactorStrategy> self = shared_from_this(); // alive until run ends
    RefactorEditorContext& editor = roles.activeEditor();
    scope = editor.activeScope();
    symbol = editor.symbolAtCaret();
    // Must come first: the checks below and the dialog rely on a symbol that is present, renamable
    // and has a source file.
    const QString refused = refusal(symbol);
    if (!refused.isEmpty()) {
        roles.askUser().message(refused);
        return;
    }
    if (const QString library = libraryFamilyRefusal(scope, symbol); !library.isEmpty()) {
        roles.askUser().message(library);
        return;
    }
    if (!prepareRun() || !scope)
        return;
    if (!takeClassOfConstructor())
        return;
    // Asked after the constructor has given way to its class, so the check covers the symbol that
    // will really be renamed.
    if (const QString unread = unreadCodeRefusal(); !unread.isEmpty()) {
        roles.askUser().message(unread);
        return;
    }
    // Lets computeChanges() skip the same check while the symbol is still this one; a different
    // symbol is checked there again.
    checkedForUnreadCode = symbol.get();
    roles.dialogWindows().runRenameDialog(*this);
}

void Renamer::setNames(PackageManager* project, const LSymbolRef& target, const QString& name)
{
    scope = project;
    symbol = target;
    newName = name;
    // The old name is taken from the symbol itself, so the target has to be the declaration being
    // renamed, still under its present name.
    oldName = nameOf(target);
}

std::unique_ptr<RefactorOperation> Renamer::createOperation(const QString& text, int tabWidth)
{
    const QString name = text.trimmed();
    setNames(scope, symbol, name);
    auto operation = std::make_unique<RefactorOperation>();
    operation->tabWidth = tabWidth;
    // shared_from_this() requires that a shared_ptr already owns this strategy. The link comes
    // before the computing because computeChanges() returns at once without an operation.
    operation->setStrategy(shared_from_this());
    holdCodeModel();
    // A taken name does not stop the computing: the message is recorded and the replacements are
    // still filed. It also makes computeChanges() skip the check of calls.
    if (isNameTaken(name))
        operation->errorMessages.append(QStringLiteral("%1 already declared.").arg(name));
    computeRefactoring(*this, nullptr);
    return operation;
}

bool Renamer::isNameTaken(const QString& name) const
{
    if (!symbol)
        return false;
    const String wanted(name);
    LSymbolRef found;
    // Only the symbol's own kind is looked up, so a field may take the name of a method and the
    // other way round.
    const int kind = symbol->getKind() & (CodeUnit::KindField | CodeUnit::KindMethod | CodeUnit::KindClass);
    if (dynamic_cast<ClassInfo*>(symbol.get())) {
        if (PackageInfo* package = symbol->getPackage())
            found = package->lookupIdentifierInTheSameScope(wanted, kind, 0, false);
    } else if (ClassInfo* owner = symbol->getEnclosingClass()) {
        found = owner->lookupIdentifierInTheSameScope(wanted, kind, 0, false);
    }
    if (!found)
        return false;
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (!method)
        return true;
    // For a method, finding the name is not enough, because overloads may share it. Renaming
    // put(int) to add is fine beside add(String) but taken beside add(int), so all declared
    // methods of that name are gathered and compared.
    SymbolsTable declared;
    isIdentifierDeclared(wanted, &declared, symbol->getEnclosingClass(), 12);
    for (auto it = declared.begin(); it != declared.end(); ++it) {
        auto* other = dynamic_cast<MethodInfo*>(it->second.get());
        if (other && sameParameterTypes(*method, *other))
            return true;
    }
    return false;
}

bool Renamer::renameReferences(const LSymbolRef& target)
{
    const ReferenceSearchOptions options = ReferenceSearchOptions::wholeFamily();
    ReferenceSearch search;
    search.start(scope, target, options);
    while (search.hasCurrent()) {
        TNode* node = asTNode(search.current());
        SourceFileInfo* file = sourceFileOfNode(node);
        int codePage = 0;
        const QString path = sourcePathOf(file, codePage);
        // A node without a source path ends the search; replacements filed before it stay in the
        // operation.
        if (path.isEmpty())
            return false;
        // Only nodes that spell the old name: a constructor's this(...) or super(...) call is
        // found as well and keeps its text.
        if (node->getText() == CStringToStdString(oldName, codePage)
            && filed.insert({path, node->getLine(), node->getColumn()}).second) {
            auto change = std::make_unique<ReplaceChange>(node->getLine() - 1, node->getColumn() - 1,
                                                          QByteArray::fromStdString(CStringToStdString(oldName, codePage)),
                                                          QByteArray::fromStdString(CStringToStdString(newName, codePage)));
            if (!addTextChange(*operation, std::move(change), path, codePage))
                return false;
            renamedNodes.insert(node);
        }
        search.advance();
        search.nextMatch();
    }
    return true;
}

void Renamer::renameInPageDirectives(const ClassInfo& cls)
{
    // The class's qualified name as a page imports it: package, enclosing classes, name.
    QStringList parts{nameOf(LSymbolRef(const_cast<ClassInfo*>(&cls)))};
    // Builds the name from the inside out: Inner in Outer in package a.b grows from "Inner" to
    // "Outer.Inner" to "a.b.Outer.Inner". A class in the unnamed package gets no prefix.
    for (CodeUnit* outer = cls.parent; auto* enclosing = dynamic_cast<ClassInfo*>(outer); outer = enclosing->parent)
        parts.prepend(nameOf(LSymbolRef(enclosing)));
    if (PackageInfo* package = cls.getPackage(); package && !package->name.isNull() && !QString(package->name.toCString()).isEmpty())
        parts.prepend(QString(package->name.toCString()));
    const QByteArray qualified = parts.join(QLatin1Char('.')).toUtf8();
    const QByteArray before = oldName.toUtf8();
    const QByteArray after = newName.toUtf8();
    for (const QString& page : PageJavaParts::pagesOf(scope)) {
        const std::optional<QByteArray> text = RegularFile::readWhole(page);
        // A page that cannot be read is passed over, and the others are still searched.
        if (!text)
            continue;
        for (const auto& [line, column] : PageJavaParts::classNamePlaces(*text, qualified, operation->tabWidth))
            if (filed.insert({page, line, column}).second)
                addTextChange(*operation, std::make_unique<ReplaceChange>(line - 1, column - 1, before, after), page, CodePageUtf8);
    }
}

void Renamer::computeChanges(void*)
{
    if (!operation || !symbol)
        return;
    // The strategy holds the model throughout: what a lookup from a unit found stays true, and
    // the references in a nest of classes share the walks out of it.
    LookupMemo lookups;
    // Both sets belong to one computation. Places left from an earlier one would count as already
    // filed and get no replacement in this operation.
    filed.clear();
    renamedNodes.clear();
    // Started without run(): the same refusal, as the only text of an operation that changes
    // nothing.
    if (checkedForUnreadCode != symbol.get()) {
        if (const QString unread = unreadCodeRefusal(); !unread.isEmpty()) {
            operation->errorMessages.append(unread);
            return;
        }
    }
    renameReferences(symbol);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        renameInPageDirectives(*cls);
    // A method keeps its calls and takes no other: beside a method of the new name, each call
    // of either name is resolved before and after as Java chooses among overloads. Beside one
    // of the same parameters ("already declared") no call can be judged.
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (method && !method->isConstructor() && operation->errorMessages.isEmpty()) {
        // Has to follow renameReferences(), which fills renamedNodes. A clash in the signature is
        // reported alone; only without one are the calls examined.
        const SignatureCheck check(scope, MethodInfoRef(method), newName, SignatureCheck::currentRows(*method));
        const QString clash = check.clashText();
        if (!clash.isEmpty())
            operation->errorMessages.append(clash);
        else
            operation->errorMessages.append(check.callsReachingTheChange(renamedNodes));
    }
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get())) {
        if (SourceFileInfo* file = cls->getSourceFile()) {
            int codePage = 0;
            const QString path = sourcePathOf(file, codePage);
            // The file follows the class only if the class is public and the file bears its name,
            // ignoring case: renaming Foo to Bar turns Foo.java into Bar.java, while a public
            // class nested in Other.java leaves that file alone.
            if (!path.isEmpty() && cls->getModifiers().test(JavaModifiers::Public)
                && QFileInfo(path).completeBaseName().compare(oldName, Qt::CaseInsensitive) == 0)
                addFileOperation(std::make_unique<RenameFileChange>(path, newName + QStringLiteral(".java")), *operation);
        }
        // Every constructor of the class, each with its own signature.
        for (const LSymbolRef& member : cls->getMethods())
            if (isConstructor(member))
                renameReferences(member);
    }
    // Sorting waits until the last pass, since references, pages and constructors add their
    // changes in search order.
    sortFileChanges(*operation);
}

void Renamer::cleanup()
{
    scope = nullptr;
    symbol = LSymbolRef();
}
