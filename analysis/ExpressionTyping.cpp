#include "analysis/ExpressionTyping.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/JavaTypeAst.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/ScopeLookup.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <set>
#include <vector>

using antlr::RefAST;

namespace {

RefAST parentOf(const RefAST& node)
{
    TNode* t = asTNode(node);
    return t && t->getParent() ? RefAST(t->getParent()) : RefAST();
}

int typeOf(const RefAST& node)
{
    return node ? node->getType() : 0;
}

bool isFirstChildOf(const RefAST& node, const RefAST& parent)
{
    return parent && parent->getFirstChild() == node;
}

// The nearest ancestor that is not a DOT (the node itself is skipped).
RefAST firstNonDotAncestor(const RefAST& node)
{
    RefAST p = parentOf(node);
    while (p && p->getType() == JavaTokenTypes::DOT)
        p = parentOf(p);
    return p;
}

String nodeText(const RefAST& node, int codePage)
{
    (void)codePage; // node text is UTF-8 whatever the file's code page
    return String::fromStdString(node->getText());
}

ClassInfoRef asClassInfo(const LSymbolRef& symbol)
{
    if (!symbol)
        return ClassInfoRef();
    if (auto* stub = dynamic_cast<ClassStub*>(symbol.get()))
        return stub->entry ? stub->entry->getClassInfo() : ClassInfoRef();
    return ClassInfoRef(dynamic_cast<ClassInfo*>(symbol.get()));
}

bool resolvedClassOrOpenPrefix(ExpressionType& e)
{
    return e.getResolvedClass() || e.hasFlag(ExpressionType::PrefixOpen);
}

// True for the name of the class whose constructor a new expression calls: the last part of
// the created type's name. A qualifier of that name (new Outer.Inner(), new a.b.C()) names a
// class or package, and an array creation (new C[n], new C[] {...}) calls no constructor: there
// the name denotes the class itself.
bool isInNewExpression(const RefAST& node)
{
    RefAST part = node;
    RefAST parent = parentOf(node);
    for (; typeOf(parent) == JavaTokenTypes::DOT; part = parent, parent = parentOf(parent))
        if (isFirstChildOf(part, parent))
            return false;
    if (typeOf(parent) != JavaTokenTypes::LITERAL_new)
        return false;
    for (RefAST c = parent->getFirstChild(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::ARRAY_DECLARATOR)
            return false;
    return true;
}

// The name of the class that a new expression creates: its first part after the constructor's
// type arguments (new <T>C<U>(...)).
bool isCreatedTypeName(const RefAST& node)
{
    RefAST creation = parentOf(node);
    if (typeOf(creation) != JavaTokenTypes::LITERAL_new || typeOf(node) != JavaTokenTypes::IDENT)
        return false;
    RefAST first = creation->getFirstChild();
    while (first && first->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
        first = first->getNextSibling();
    return first == node;
}

// The qualifier of a qualified class instance creation (expr.new Inner(...), this.new Inner(),
// Outer.this.new Inner(), a.b().new Inner() { }) when the node names the class it creates: that
// class is a member class of the qualifier's type, not a name looked up where the expression is.
RefAST creationQualifier(const RefAST& node)
{
    if (!isCreatedTypeName(node))
        return RefAST();
    RefAST creation = parentOf(node);
    RefAST dot = parentOf(creation);
    if (typeOf(dot) != JavaTokenTypes::DOT || isFirstChildOf(creation, dot))
        return RefAST();
    return dot->getFirstChild();
}

// The name of the constructor that an explicit this(...) or super(...) call stands in.
String enclosingConstructorName(const RefAST& call)
{
    for (RefAST p = parentOf(call); p; p = parentOf(p)) {
        if (p->getType() != JavaTokenTypes::CTOR_DEF)
            continue;
        for (RefAST c = p->getFirstChild(); c; c = c->getNextSibling())
            if (c->getType() == JavaTokenTypes::IDENT)
                return String::fromStdString(c->getText());
        break;
    }
    return String();
}

// Chooses among overloads by the call's arguments when the name is that of a call.
ExpressionType::OverloadChooser chooserFor(ExpressionType& e, const RefAST& name)
{
    RefAST call = firstNonDotAncestor(name);
    const int t = typeOf(call);
    SourceFileInfo* file = sourceFileOf(e.origin.get());
    if (!file || (t != JavaTokenTypes::METHOD_CALL && t != JavaTokenTypes::SPLIT_ERROR_EXPR))
        return {};
    return [file, call](SymbolsTable& candidates) -> LSymbolRef {
        MethodInfoRef chosen;
        return matchArguments(*file, call, candidates, chosen) ? LSymbolRef(chosen) : LSymbolRef();
    };
}

// The file as the scope of the nodes outside every declaration (the package statement and
// the imports): found through a top-level declaration of the same tree, which follows them.
CodeUnit* fileScopeOf(TNode* node)
{
    TNode* top = node;
    while (top && top->getParent())
        top = top->getParent();
    for (TNode* t = top; t; t = asTNode(t->getNextSibling()))
        if (CodeUnit* unit = TreeNodeHandle::codeUnitOf(t))
            if (SourceFileInfo* file = sourceFileOf(unit))
                return file;
    return nullptr;
}

// An unqualified enum constant as a case label: Java looks it up in the switch's enum.
LSymbolRef enumCaseConstant(const RefAST& name, const String& text)
{
    RefAST expression = parentOf(name);
    RefAST label = parentOf(expression);
    RefAST group = parentOf(label);
    RefAST sw = parentOf(group);
    if (typeOf(expression) != JavaTokenTypes::EXPR || typeOf(label) != JavaTokenTypes::LITERAL_case ||
        typeOf(group) != JavaTokenTypes::CASE_GROUP || typeOf(sw) != JavaTokenTypes::LITERAL_switch)
        return nullptr;
    RefAST selector = sw->getFirstChild();
    if (typeOf(selector) == JavaTokenTypes::EXPR)
        selector = selector->getFirstChild();
    if (!selector)
        return nullptr;
    ExpressionType e;
    evaluateExpressionType(selector, e);
    ClassInfoRef cls = resolveExpressionClass(selector, e, nullptr);
    // Enums read from class files are plain classes with the enum mark.
    if (!cls || !(cls->getKind() & CodeUnit::KindEnum))
        return nullptr;
    return cls->getFieldScope().get(text);
}

// The element name of an annotation's name-value pair: a method of the annotation type.
LSymbolRef annotationElement(const RefAST& name, const String& text)
{
    RefAST pair = parentOf(name);
    RefAST annotation = parentOf(pair);
    if (typeOf(pair) != JavaTokenTypes::ANNOTATION_MEMBER_VALUE_PAIR || !isFirstChildOf(name, pair) ||
        typeOf(annotation) != JavaTokenTypes::ANNOTATION)
        return nullptr;
    RefAST typeName = annotation->getFirstChild();
    if (typeOf(typeName) == JavaTokenTypes::DOT)
        typeName = typeName->getFirstChild() ? typeName->getFirstChild()->getNextSibling() : RefAST();
    if (!typeName)
        return nullptr;
    ExpressionType e;
    evaluateExpressionType(typeName, e);
    ClassInfoRef cls = asClassInfo(resolveReferencedSymbol(e, typeName, nullptr, nullptr, nullptr));
    if (!cls)
        return nullptr;
    LSymbolRef element;
    lookupSymbol(CodeUnit::KindMethod, element, cls.get(), 0, 0, LookupMembers, true, text);
    return element;
}

bool isStringValue(ExpressionType probe)
{
    if (!probe.hasFlag(ExpressionType::HasType))
        return false;
    ClassInfoRef cls = probe.getResolvedClass();
    return cls && cls->qualifiedName.toString().toCString() == QLatin1String("java.lang.String");
}

// The next part of a dotted name: type arguments of a qualifying type (Outer<E>.Inner) are
// not a part of their own.
RefAST nextNamePart(const RefAST& node)
{
    RefAST next = node ? node->getNextSibling() : RefAST();
    while (next && next->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
        next = next->getNextSibling();
    return next;
}

// The type part of a class literal that names no class: a primitive type, void or an array.
bool isPrimitiveOrArrayClassLiteral(const RefAST& part)
{
    if (typeOf(nextNamePart(part)) != JavaTokenTypes::LITERAL_class)
        return false;
    switch (typeOf(part)) {
    case JavaTokenTypes::LITERAL_boolean:
    case JavaTokenTypes::LITERAL_byte:
    case JavaTokenTypes::LITERAL_char:
    case JavaTokenTypes::LITERAL_short:
    case JavaTokenTypes::LITERAL_int:
    case JavaTokenTypes::LITERAL_long:
    case JavaTokenTypes::LITERAL_float:
    case JavaTokenTypes::LITERAL_double:
    case JavaTokenTypes::LITERAL_void:
    case JavaTokenTypes::ARRAY_DECLARATOR:
        return true;
    default:
        return false;
    }
}

} // namespace

ExpressionType& evaluateExpressionType(const RefAST& node, ExpressionType& e)
{
    e = ExpressionType();
    e.codePage = -1;
    if (!node)
        return e;
    CodeUnit* unit = TreeNodeHandle::enclosingCodeUnitOf(asTNode(node));
    if (!unit)
        unit = fileScopeOf(asTNode(node));
    if (!unit)
        return e;
    e.origin = CodeUnitRef(unit);
    e.context = CodeUnitRef(unit);
    e.lookupOptions = unit->isStaticContext() ? 1 : 0;
    TNode* t = asTNode(node);
    e.lookupFirst = t ? t->getLine() : 0;
    e.lookupSecond = t ? t->getColumn() : 0;
    SourceFileInfo* file = sourceFileOf(unit);
    e.codePage = file ? int(file->codePage) : 0;
    return e;
}

int lookupKindOfName(const RefAST& start)
{
    RefAST node = start;
    RefAST parent = parentOf(node);
    if (!parent)
        return NameValueOrClass;
    if (isCreatedTypeName(node))
        return NameClass;
    if (parent->getType() == JavaTokenTypes::METHOD_DEF || parent->getType() == JavaTokenTypes::CTOR_DEF ||
        parent->getType() == JavaTokenTypes::ANNOTATION_FIELD_DEF)
        return NameMethod;
    if (parent->getType() == JavaTokenTypes::DOT && parentOf(parent) && !isFirstChildOf(node, parent)) {
        node = parent;
        parent = parentOf(parent);
    }
    if (isFirstChildOf(node, parent)) {
        switch (parent->getType()) {
        case JavaTokenTypes::INDEX_OP:
            return NameField;
        case JavaTokenTypes::METHOD_CALL:
            return NameMethod;
        case JavaTokenTypes::DOT:
            return NameValueOrClass;
        default:
            break;
        }
    }
    if (parent->getType() == JavaTokenTypes::SPLIT_ERROR_EXPR || parent->getType() == JavaTokenTypes::STATIC_IMPORT)
        return NameAny;
    return NameValueOrClass;
}

int qualifierMask(int containerType)
{
    switch (containerType) {
    case JavaTokenTypes::PACKAGE_DEF:
        return -256;
    case JavaTokenTypes::EXTENDS_CLAUSE:
    case JavaTokenTypes::IMPLEMENTS_CLAUSE:
    case JavaTokenTypes::IMPORT:
        return -4;
    default:
        return -1;
    }
}

String dottedNameText(const RefAST& node)
{
    if (!node)
        return String::emptyString();
    if (node->getType() != JavaTokenTypes::DOT)
        return String::fromStdString(node->getText());
    // Left to right without recursion: the chain leans to the left.
    std::vector<RefAST> rights;
    RefAST n = node;
    while (n && n->getType() == JavaTokenTypes::DOT) {
        RefAST left = n->getFirstChild();
        rights.push_back(left ? left->getNextSibling() : RefAST());
        n = left;
    }
    std::string text = n ? n->getText() : std::string();
    for (auto it = rights.rbegin(); it != rights.rend(); ++it)
        if (*it)
            text += "." + (*it)->getText();
    return String::fromStdString(text);
}

bool evaluateQualifier(ExpressionType& e, const RefAST& node, ResolutionCache* cache)
{
    if (!e.hasFlag(ExpressionType::Untyped) || !e.context || !node)
        return false;
    // The dots above the name; a plain name (most of them) has none and needs no set.
    std::set<const antlr::AST*> path;
    RefAST root = node;
    for (RefAST p = parentOf(root); p && p->getType() == JavaTokenTypes::DOT; p = parentOf(p)) {
        if (path.empty())
            path.insert(node.get());
        root = p;
        path.insert(p.get());
    }
    RefAST container = parentOf(root);
    if (container && container->getType() == JavaTokenTypes::SPLIT_ERROR_EXPR)
        container = parentOf(container);
    e.nodeType = typeOf(container);
    e.wantedKinds = qualifierMask(e.nodeType);
    if (root == node) {
        const RefAST qualifier = creationQualifier(node);
        if (!qualifier)
            return true;
        // The class is looked up among the members of the qualifier's type (and its
        // supertypes'), as a selector after it would be.
        evaluateNode(e, qualifier, NameValueOrClass, cache);
        return e.getResolvedClass() != nullptr;
    }
    bool evaluated = false;
    bool failed = false;
    RefAST current = root;
    while (current && current != node) {
        RefAST child = current->getFirstChild();
        if (!child)
            return false;
        if (path.count(child.get())) {
            current = child;
            continue;
        }
        if (!failed) {
            evaluateNode(e, child, NameValueOrClass, cache);
            evaluated = true;
            failed = !resolvedClassOrOpenPrefix(e);
        }
        current = nextNamePart(child);
        if (current && !path.count(current.get()))
            return false; // a shape the chain walk does not know
    }
    return !evaluated || !failed;
}

void evaluateNode(ExpressionType& e, const RefAST& node, int kind, ResolutionCache* cache)
{
    if (!node)
        return;
    switch (node->getType()) {
    case JavaTokenTypes::TYPECAST: {
        RefAST type = node->getFirstChild();
        if (type && type->getType() == JavaTokenTypes::TYPE) {
            const JavaType cast = JavaType::fromAst(type, false);
            if (cast.kind == JavaType::ClassType || cast.dimensions > 0)
                e.setFromType(cast);
        }
        break;
    }
    case JavaTokenTypes::PLUS: {
        // Of the operators only string concatenation makes a value with members.
        const ExpressionType start = e;
        for (RefAST operand = node->getFirstChild(); operand; operand = operand->getNextSibling()) {
            ExpressionType probe = start;
            evaluateNode(probe, operand, NameValueOrClass, cache);
            if (isStringValue(probe)) {
                e = start;
                e.setFromTypeText(String("java.lang.String"));
                return;
            }
        }
        break;
    }
    case JavaTokenTypes::QUESTION: {
        // The branch that has a type (both have the same one in valid code).
        RefAST condition = node->getFirstChild();
        const ExpressionType start = e;
        for (RefAST branch = condition ? condition->getNextSibling() : RefAST(); branch; branch = branch->getNextSibling()) {
            ExpressionType value = start;
            evaluateNode(value, branch, NameValueOrClass, cache);
            ExpressionType probe = value;
            if (value.hasFlag(ExpressionType::HasType) && probe.getResolvedClass()) {
                e = value;
                return;
            }
        }
        break;
    }
    case JavaTokenTypes::INDEX_OP:
    case JavaTokenTypes::ASSIGN:
    case JavaTokenTypes::PLUS_ASSIGN:
    case JavaTokenTypes::METHOD_CALL:
    case JavaTokenTypes::LITERAL_new: {
        const int t = node->getType();
        const int inner = t == JavaTokenTypes::METHOD_CALL ? NameMethod : t == JavaTokenTypes::LITERAL_new ? NameClass : NameField;
        evaluateNode(e, node->getFirstChild(), inner, cache);
        if (e.hasFlag(ExpressionType::HasType))
            applyNode(e, node, NameAny);
        break;
    }
    case JavaTokenTypes::IDENT:
        e.memberKinds = kind;
        applyNode(e, node, kind);
        break;
    case JavaTokenTypes::LITERAL_super:
    case JavaTokenTypes::LITERAL_this:
    case JavaTokenTypes::STRING_LITERAL:
        applyNode(e, node, kind);
        break;
    case JavaTokenTypes::DOT: {
        if (cache) {
            auto hit = cache->find(node.get());
            if (hit != cache->end()) {
                e = hit->second.first;
                e.codePage = hit->second.second;
                return;
            }
        }
        RefAST child = node->getFirstChild();
        if (isPrimitiveOrArrayClassLiteral(child)) {
            // int.class, String[].class: no class to look the literal up in, but its type is Class.
            e.typeClassLiteral();
            child = nextNamePart(child);
        } else {
            evaluateNode(e, child, nextNamePart(child) ? NameValueOrClass : kind, cache);
        }
        while (child && nextNamePart(child) && e.hasFlag(ExpressionType::HasType)) {
            applyNode(e, node, NameAny);
            if (!resolvedClassOrOpenPrefix(e))
                break;
            child = nextNamePart(child);
            evaluateNode(e, child, nextNamePart(child) ? NameValueOrClass : kind, cache);
        }
        if (cache)
            cache->insert_or_assign(node.get(), std::make_pair(e, e.codePage));
        break;
    }
    case JavaTokenTypes::LITERAL_class: {
        ClassInfoRef cls = e.getResolvedClass();
        if (cls && e.lookupOptions == ExpressionType::StaticAccess && (cls->getKind() & CodeUnit::KindClass))
            applyNode(e, node, NameAny);
        else
            e.clear();
        break;
    }
    default:
        // Literals other than strings, operators and conditionals are not typed here.
        break;
    }
}

void applyNode(ExpressionType& e, const RefAST& node, int kind)
{
    if (!node)
        return;
    switch (node->getType()) {
    case JavaTokenTypes::IDENT:
        if (kind == NameMethod)
            e.applyMethodCall(nodeText(node, e.codePage), chooserFor(e, node));
        else
            e.applySelector(nodeText(node, e.codePage));
        break;
    case JavaTokenTypes::STRING_LITERAL:
        e.typeStringLiteral();
        break;
    case JavaTokenTypes::INDEX_OP:
        e.applyIndex();
        break;
    case JavaTokenTypes::METHOD_CALL:
        e.applyCall();
        break;
    case JavaTokenTypes::DOT:
        e.enterMemberScope();
        break;
    case JavaTokenTypes::LITERAL_super:
        e.typeThisOrSuper(ExpressionType::Super);
        break;
    case JavaTokenTypes::LITERAL_this:
        e.typeThisOrSuper(ExpressionType::This);
        break;
    case JavaTokenTypes::ASSIGN:
    case JavaTokenTypes::PLUS_ASSIGN:
        e.flags &= ~ExpressionType::Untyped;
        break;
    case JavaTokenTypes::LITERAL_class:
        e.typeClassLiteral();
        break;
    case JavaTokenTypes::LITERAL_new:
        e.takeClassInstance();
        break;
    default:
        break;
    }
}

void collectMembers(ClassInfo* cls, SymbolsTable& target, int line, int column, int contextMode, const String& name, int kind)
{
    collectMembersFrom(cls, target, line, column, contextMode, name, kind);
}

void collectMembersFrom(CodeUnit* unit, SymbolsTable& target, int line, int column, int contextMode, const String& name, int kind)
{
    if (!unit)
        return;
    if (name.toCString() == QLatin1String("<init>")) {
        // Constructors are never inherited: the class's own table holds all of them.
        ClassInfoRef cls = asClassInfo(LSymbolRef(dynamic_cast<LSymbol*>(unit)));
        if (!cls)
            return;
        std::set<QString> signatures;
        SymbolsTable::Range range = cls->methods.equalRange(name);
        std::vector<LSymbolRef> found;
        for (auto it = range.first; it != range.second; ++it)
            found.push_back(it->second);
        for (const LSymbolRef& symbol : found)
            if (auto* method = dynamic_cast<MethodInfo*>(symbol.get()))
                if (signatures.insert(method->getParameterListText(true, true).toCString()).second)
                    target.add(symbol, 0);
        return;
    }
    LSymbolRef first;
    lookupIdentifier(contextMode, first, &target, unit, line, column, name, kind, true);
}

LSymbolRef resolveReferencedSymbol(ExpressionType& e, const RefAST& node, SymbolsTable* candidates, bool* packagePrefix,
                                   ResolutionCache* cache)
{
    if (packagePrefix)
        *packagePrefix = false;
    if (!node || !evaluateQualifier(e, node, cache))
        return nullptr;
    const int t = node->getType();
    const bool constructorMode = t == JavaTokenTypes::CTOR_CALL || t == JavaTokenTypes::SUPER_CTOR_CALL;
    const String name = constructorMode ? enclosingConstructorName(node) : nodeText(node, e.codePage);
    if (name.isNull() || name.length() == 0)
        return nullptr;
    const int kind = lookupKindOfName(node);
    if (typeOf(parentOf(node)) == JavaTokenTypes::ANNOTATION_MEMBER_VALUE_PAIR && isFirstChildOf(node, parentOf(node))) {
        LSymbolRef element = annotationElement(node, name);
        if (element)
            e.setSymbol(element);
        return element;
    }

    // A name inside its own method's declaration denotes that method.
    if (((e.wantedKinds & kind) & NameMethod) && e.hasFlag(ExpressionType::Untyped) && e.state != ExpressionType::PackagePrefix) {
        auto* method = e.context && (e.context->getKind() & CodeUnit::KindMethod) ? dynamic_cast<MethodInfo*>(e.context.get()) : nullptr;
        if (method) {
            const bool constructor = method->name.toCString() == QLatin1String("<init>");
            ClassInfo* owner = method->getEnclosingClass();
            const String own = constructor && owner ? owner->name : method->name;
            if (own.toCString() == name.toCString() && (method->isStaticContext() || !(e.lookupOptions & 1)))
                return LSymbolRef(method);
        }
    }

    ExpressionType before = e;
    e.memberKinds = kind;
    e.applySelector(name);
    LSymbolRef found = e.denoted;
    if (found && (found->getKind() & CodeUnit::KindClass) && dynamic_cast<ClassStub*>(found.get()))
        found = LSymbolRef(asClassInfo(found));
    if (!found && e.state != ExpressionType::PackagePrefix && kind != NameMethod)
        if (LSymbolRef constant = enumCaseConstant(node, name)) {
            e.setSymbol(constant);
            found = constant;
        }
    if (found && !candidates && kind == NameMethod && (found->getKind() & CodeUnit::KindMethod)) {
        // The name of a call: the overload its arguments choose, the argument checks recording
        // their findings on the way. When none is chosen the nearest method stays the answer.
        ExpressionType call = before;
        call.memberKinds = kind;
        call.applyMethodCall(name, chooserFor(call, node));
        if (call.denoted && (call.denoted->getKind() & CodeUnit::KindMethod)) {
            e = call;
            found = call.denoted;
        }
    }
    if (!found && kind == NameMethod && e.state != ExpressionType::PackagePrefix && before.context) {
        // The nearest method of the name may be an instance method seen from a static
        // context while a static overload of it is callable.
        SymbolsTable overloads;
        collectMembersFrom(before.context.get(), overloads, before.lookupFirst, before.lookupSecond, before.lookupOptions, name, NameMethod);
        if (!overloads.isEmpty()) {
            found = overloads.begin()->second;
            e.setSymbol(found);
        }
    }
    if (!found) {
        if (e.state == ExpressionType::PackagePrefix) {
            if (packagePrefix)
                *packagePrefix = true;
            return LSymbolRef(findClassInPackage(e));
        }
        return nullptr;
    }
    if (!candidates)
        return found;
    if ((isInNewExpression(node) || constructorMode) && (found->getKind() & CodeUnit::KindClass)) {
        ClassInfoRef cls = asClassInfo(found);
        if (cls && t == JavaTokenTypes::SUPER_CTOR_CALL)
            cls = cls->getSuperclass();
        if (!cls)
            return found;
        collectMembersFrom(cls.get(), *candidates, e.lookupFirst, e.lookupSecond, e.lookupOptions, String("<init>"), NameMethod);
        std::vector<LSymbolRef> foreign;
        for (auto& entry : *candidates)
            if (!entry.second || entry.second->getEnclosingClass() != cls.get())
                foreign.push_back(entry.second);
        for (const LSymbolRef& symbol : foreign)
            candidates->remove(symbol);
        return candidates->isEmpty() ? found : candidates->begin()->second;
    }
    if (found->getKind() & CodeUnit::KindMethod) {
        e = before;
        CodeUnitRef searched = e.state == ExpressionType::PackagePrefix ? CodeUnitRef(findClassInPackage(e)) : e.context;
        collectMembersFrom(searched.get(), *candidates, e.lookupFirst, e.lookupSecond, e.lookupOptions, name, NameMethod);
        if (!candidates->isEmpty())
            return candidates->begin()->second;
    }
    return found;
}

ClassInfoRef resolveExpressionClass(const RefAST& node, ExpressionType& e, int* contextMode)
{
    if (!evaluateQualifier(e, node, nullptr))
        return nullptr;
    evaluateNode(e, node, lookupKindOfName(node), nullptr);
    ClassInfoRef cls = e.getResolvedClass();
    if (contextMode)
        *contextMode = e.lookupOptions;
    return cls;
}

ClassInfoRef findClassInPackage(ExpressionType& e)
{
    if (e.state != ExpressionType::PackagePrefix || e.type.name.isEmpty())
        return nullptr;
    SymbolsTable* index = nullptr;
    e.getPrefixText(&index);
    if (!index)
        return nullptr;
    const QualifiedName& parts = e.type.name;
    QString packageName;
    for (int i = 0; i + 1 < parts.size(); ++i)
        packageName += (i ? QStringLiteral(".") : QString()) + parts.at(i).toCString();
    PackageInfoRef package(index->get(String(packageName)));
    return package ? package->findClass(parts.last()) : ClassInfoRef();
}

ClassInfoRef getResolvedOrPackageClass(ExpressionType& e)
{
    if (e.state == ExpressionType::PackagePrefix)
        return findClassInPackage(e);
    return e.getResolvedClass();
}

SourceFileInfo* sourceFileOf(CodeUnit* unit)
{
    if (!unit)
        return nullptr;
    // A source file answers with itself.
    if (SourceFileInfo* file = unit->getSourceFile())
        return file;
    ClassInfo* cls = unit->getEnclosingClass();
    return cls ? cls->sourceFile : nullptr;
}

ResolutionCache* checkRunCache(SourceFileInfo* file)
{
    return file && file->checkInProgress ? &file->resolutionCache : nullptr;
}
