#include "refactor/Renamer.h"

#include "refactor/AstQueries.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/RenameFileChange.h"
#include "refactor/ReplaceChange.h"
#include "refactor/ReferenceSearch.h"
#include "refactor/OverrideCollector.h"
#include "refactor/SignatureCheck.h"
#include "refactor/UnreadCodeCheck.h"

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

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace {

QString nameOf(const LSymbolRef& symbol)
{
    const String name = symbol ? symbol->getSymbolName() : String();
    return name.isNull() ? QString() : name.toCString();
}

bool isRenamable(const LSymbolRef& symbol)
{
    LSymbol* s = symbol.get();
    if (dynamic_cast<ClassInfo*>(s) || dynamic_cast<MethodInfo*>(s))
        return true;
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
    for (int i = 0; i < a.getParameterCount(); ++i)
        if (!a.getParameterType(i).equals(b.getParameterType(i)) && a.getParameterType(i).toString() != b.getParameterType(i).toString())
            return false;
    return true;
}

// Whether an occurrence of a method's name that no symbol answers for may still be a use of the
// method: not the receiver of a call, and a call with as many arguments as the method takes.
bool mayUseMethod(const MethodNameUses& uses, TNode* node)
{
    TNode* call = node->getParent();
    if (call && call->getType() == JavaTokenTypes::DOT) {
        if (asTNode(call->getFirstChild()) == node)
            return false; // a variable, a field or a class in front of the dot
        call = call->getParent();
    }
    if (!call || call->getType() != JavaTokenTypes::METHOD_CALL)
        return true;
    const antlr::RefAST arguments = getCallArgumentList(antlr::RefAST(call));
    int count = 0;
    for (antlr::RefAST a = arguments ? arguments->getFirstChild() : antlr::RefAST(); a; a = a->getNextSibling())
        ++count;
    return uses.mayTake(count);
}

// What may stand for a method (none for a constructor). A member of its family may take the
// last parameter as a variable arity where the method itself takes an array.
std::optional<MethodNameUses> methodNameUses(PackageManager* scope, const LSymbolRef& symbol)
{
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (!method || method->isConstructor())
        return std::nullopt;
    bool variableArity = isVariableArity(*method);
    if (!variableArity && method->getParameterCount() > 0 && method->getParameterType(method->getParameterCount() - 1).dimensions > 0) {
        OverrideCollector family(ReferenceSearchOptions::wholeFamily(), scope);
        family.collect(symbol);
        for (const LSymbolRef& member : family.result())
            if (auto* m = dynamic_cast<MethodInfo*>(member.get()); m && isVariableArity(*m))
                variableArity = true;
    }
    return MethodNameUses(method->getParameterCount(), variableArity, method->getModifiers().test(JavaModifiers::Static));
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
    if (!symbol || !scope)
        return QString();
    QStringList files;
    if (symbol->getModifiers().test(JavaModifiers::Private)) {
        int codePage = 0;
        const QString own = sourcePathOf(symbol->getSourceFile(), codePage);
        if (!own.isEmpty())
            files << own;
    } else {
        files = UnreadCodeCheck::sourceFilesOf(scope);
    }
    const QString name = nameOf(symbol);
    const std::optional<MethodNameUses> uses = methodNameUses(scope, symbol);
    // An element of an annotation type is also named before "=" in an annotation: every token
    // of its name may be an occurrence.
    const ClassInfo* owner = symbol->getEnclosingClass();
    const bool annotationElement = owner && (owner->getKind() & CodeUnit::KindAnnotation);
    UnreadCodeCheck check = uses && !annotationElement ? UnreadCodeCheck(files, name, *uses) : UnreadCodeCheck(files, name);
    // What the index holds of a file that has syntax errors may still stand where no symbol
    // answers for it (a member the recovery left outside its class): the search cannot tell
    // where such an occurrence goes.
    std::vector<std::tuple<QString, int, int>> unresolved;
    for (const void* candidate : scope->getReferences(name)) {
        TNode* node = dynamic_cast<TNode*>(static_cast<antlr::AST*>(const_cast<void*>(candidate)));
        SourceFileInfo* file = node ? sourceFileOfNode(node) : nullptr;
        int codePage = 0;
        const QString path = sourcePathOf(file, codePage);
        if (path.isEmpty())
            continue;
        const UnreadCodeCheck::Position place{node->getLine(), node->getColumn()};
        check.noteIndexed(path, place);
        const SourceErrorList& syntax = file->getErrorLists().syntax();
        if (syntax.empty() || (uses && !mayUseMethod(*uses, node)) || findReferencedSymbol(antlr::RefAST(node)))
            continue;
        std::vector<UnreadCodeCheck::Position> errors;
        for (const SourceError& e : syntax)
            errors.push_back(e.token ? UnreadCodeCheck::Position{e.token->getLine(), e.token->getColumn()} : UnreadCodeCheck::Position{0, 0});
        std::sort(errors.begin(), errors.end());
        unresolved.emplace_back(path, UnreadCodeCheck::errorLineBefore(errors, place), place.first);
    }
    if (const UnreadCodeCheck::Place unindexed = check.firstUnindexed(); !unindexed.path.isEmpty())
        return check.refusal(unindexed);
    if (unresolved.empty())
        return QString();
    const auto& [path, line, at] = *std::min_element(unresolved.begin(), unresolved.end());
    return check.refusal({path, line});
}

bool Renamer::takeClassOfConstructor()
{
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
    if (const QString unread = unreadCodeRefusal(); !unread.isEmpty()) {
        roles.askUser().message(unread);
        return;
    }
    checkedForUnreadCode = symbol.get();
    roles.dialogWindows().runRenameDialog(*this);
}

void Renamer::setNames(PackageManager* project, const LSymbolRef& target, const QString& name)
{
    scope = project;
    symbol = target;
    newName = name;
    oldName = nameOf(target);
}

std::unique_ptr<RefactorOperation> Renamer::createOperation(const QString& text, int tabWidth)
{
    const QString name = text.trimmed();
    setNames(scope, symbol, name);
    auto operation = std::make_unique<RefactorOperation>();
    operation->tabWidth = tabWidth;
    operation->setStrategy(shared_from_this());
    holdCodeModel();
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

void Renamer::computeChanges(void*)
{
    if (!operation || !symbol)
        return;
    // The strategy holds the model throughout: what a lookup from a unit found stays true, and
    // the references in a nest of classes share the walks out of it.
    LookupMemo lookups;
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
    // A method keeps its calls and takes no other: beside a method of the new name, each call
    // of either name is resolved before and after as Java chooses among overloads. Beside one
    // of the same parameters ("already declared") no call can be judged.
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (method && !method->isConstructor() && operation->errorMessages.isEmpty()) {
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
            if (!path.isEmpty() && cls->getModifiers().test(JavaModifiers::Public)
                && QFileInfo(path).completeBaseName().compare(oldName, Qt::CaseInsensitive) == 0)
                addFileOperation(std::make_unique<RenameFileChange>(path, newName + QStringLiteral(".java")), *operation);
        }
        // Every constructor of the class, each with its own signature.
        for (const LSymbolRef& member : cls->getMethods())
            if (isConstructor(member))
                renameReferences(member);
    }
    sortFileChanges(*operation);
}

void Renamer::cleanup()
{
    scope = nullptr;
    symbol = LSymbolRef();
}
