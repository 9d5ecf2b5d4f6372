#include "refactor/CheckedExceptions.h"

#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GenericSignature.h"
#include "codemodel/MethodInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QRegularExpression>

#include <algorithm>

using antlr::RefAST;

namespace {

// The name node of a call: f in f(...) and in a.f(...).
RefAST calledName(const RefAST& call)
{
    RefAST name = call->getFirstChild();
    if (name && name->getType() == JavaTokenTypes::DOT) {
        RefAST member = name->getFirstChild();
        while (member && member->getNextSibling())
            member = member->getNextSibling();
        return member;
    }
    return name;
}

// Bodies of classes declared in a method: their code runs when their methods are called.
bool isClassBody(int type)
{
    return type == JavaTokenTypes::OBJBLOCK || type == JavaTokenTypes::CLASS_DEF || type == JavaTokenTypes::INTERFACE_DEF
           || type == JavaTokenTypes::ENUM_DEF || type == JavaTokenTypes::ANNOTATION_DEF;
}

AstPosition positionOf(TNode* node)
{
    return node ? AstPosition{node->getLine(), node->getColumn()} : AstPosition{};
}

// The parameter name of a catch clause.
QString catchParameterName(const RefAST& catchNode)
{
    const RefAST parameter = catchNode->getFirstChild();
    RefAST name;
    for (RefAST c = parameter ? parameter->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::IDENT)
            name = c;
    return name ? QString::fromStdString(name->getText()) : QString();
}

// Whether the catch clause's body assigns its parameter (which then throws what it is declared
// as, no longer what the try block threw).
bool assignsParameter(const RefAST& catchNode, const QString& name)
{
    bool assigned = false;
    walkSubtree(catchNode, [&](const RefAST& n) {
        const RefAST target = n->getFirstChild();
        if (n->getType() == JavaTokenTypes::ASSIGN && target && target->getType() == JavaTokenTypes::IDENT
            && QString::fromStdString(target->getText()) == name)
            assigned = true;
    });
    return assigned;
}

QString placeOf(const RefAST& node)
{
    const AstPosition at = positionOf(asTNode(node));
    return QStringLiteral("%1:%2").arg(at.line).arg(at.column);
}

} // namespace

CheckedExceptions::CheckedExceptions(const RefAST& body, const AstRange& selected, MethodInfo* method) : range(selected), scope(method)
{
    if (!body || !scope)
        return;
    Walk walk;
    visit(body, walk);
    for (ClassInfo* exception : walk.classes)
        found << writtenName(*exception);
}

void CheckedExceptions::visit(const RefAST& node, Walk& walk)
{
    for (RefAST n = node; n; n = n->getNextSibling()) {
        TNode* t = asTNode(n);
        const AstPosition at = positionOf(t);
        const bool inside = walk.limit || (t && t->getLine() > 0 && range.start <= at && at < range.end);
        // A class declared in the range (its node placed by its recorded start).
        if (isClassBody(n->getType()) && (walk.limit || (range.start <= nodeStart(n) && nodeStart(n) < range.end)))
            continue;
        if (inside) {
            const int type = n->getType();
            if (type == JavaTokenTypes::METHOD_CALL || type == JavaTokenTypes::LITERAL_new)
                called(n, walk);
            else if (type == JavaTokenTypes::LITERAL_throw)
                thrownValue(n, walk);
        }
        visit(n->getFirstChild(), walk);
    }
}

void CheckedExceptions::called(const RefAST& call, Walk& walk)
{
    // An array's clone() throws nothing; "new" of an array calls no constructor.
    if (arrayCloneType(call).kind != JavaType::NoType)
        return;
    const bool creation = call->getType() == JavaTokenTypes::LITERAL_new;
    if (creation && !childOfType(call, JavaTokenTypes::ELIST))
        return;
    const RefAST name = calledName(call);
    const LSymbolRef symbol = name ? findReferencedSymbol(name) : LSymbolRef();
    std::vector<MethodInfo*> methods;
    if (auto* method = dynamic_cast<MethodInfo*>(symbol.get())) {
        methods.push_back(method);
    } else if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()); cls && creation) {
        // The class of "new": its constructors that take that many arguments.
        ArgumentPositions at;
        collectCallArgumentPositions(at, call);
        for (const LSymbolRef& member : cls->getMethods())
            if (auto* m = dynamic_cast<MethodInfo*>(member.get()); m && m->isConstructor() && m->getParameterCount() + 1 == int(at.starts.size()))
                methods.push_back(m);
    } else {
        refuse(QStringLiteral("The exceptions of the call of %1 at %2 cannot be resolved.")
                   .arg(name ? QString::fromStdString(name->getText()) : QStringLiteral("?"), placeOf(call)));
        return;
    }
    for (MethodInfo* method : methods)
        for (ClassInfo* exception : declaredExceptions(*method))
            thrown(exception, call, walk);
}

// The exceptions a method or constructor declares: a read class's from its Exceptions
// attribute (a type variable from its generic signature), a source's from its throws clause
// (named from the method's own scope).
std::vector<ClassInfo*> CheckedExceptions::declaredExceptions(MethodInfo& method)
{
    std::vector<ClassInfo*> classes;
    const String symbolName = method.getSymbolName();
    const QString methodName = symbolName.isNull() ? QString() : QString(symbolName.toCString());
    const auto add = [&](MethodInfo* from, const QString& name) {
        if (ClassInfo* c = resolveClassByName(from, name))
            classes.push_back(c);
        else
            refuse(QStringLiteral("The exception type %1 that %2 throws cannot be resolved.").arg(name, methodName));
    };
    if (const String signature = GenericSignature::ofMethod(method); !signature.isNull()) {
        static const QRegularExpression variable(QStringLiteral("\\^T([^;]+);"));
        if (const QRegularExpressionMatch m = variable.match(signature.toCString()); m.hasMatch()) {
            refuse(QStringLiteral("The exception type %1 that %2 throws cannot be resolved.").arg(m.captured(1), methodName));
            return classes;
        }
    }
    // Full names: the scope's project finds them.
    for (const std::string& slashName : method.getThrownNames())
        add(scope, QString::fromStdString(slashName).replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char('$'), QLatin1Char('.')));
    auto* handle = dynamic_cast<TreeNodeHandle*>(method.getDeclarationNode().get());
    const RefAST declaration = handle ? handle->getNode() : RefAST();
    for (RefAST c = declaration ? declaration->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::LITERAL_throws)
            for (RefAST type = c->getFirstChild(); type; type = type->getNextSibling())
                add(&method, dottedText(type));
    return classes;
}

void CheckedExceptions::thrownValue(const RefAST& throwNode, Walk& walk)
{
    RefAST value = throwNode->getFirstChild();
    if (value && value->getType() == JavaTokenTypes::EXPR)
        value = value->getFirstChild();
    // A catch parameter thrown again throws what its try block threw of its type (when the
    // catch does not assign it).
    if (value && value->getType() == JavaTokenTypes::IDENT) {
        const QString name = QString::fromStdString(value->getText());
        bool belowLimit = true;
        for (TNode* up = asTNode(throwNode); up; up = up->getParent()) {
            if (up == walk.limit)
                belowLimit = false;
            if (up->getType() != JavaTokenTypes::LITERAL_catch || catchParameterName(RefAST(up)) != name)
                continue;
            const RefAST catchNode(up);
            if (assignsParameter(catchNode, name))
                break;
            ClassInfo* declared = caughtType(catchNode);
            if (!declared)
                return;
            const std::vector<ClassInfo*> narrowed = rethrown(catchNode, *declared);
            const bool catchInside = walk.limit ? belowLimit : range.start <= positionOf(up);
            if (catchInside) {
                for (ClassInfo* exception : narrowed)
                    thrown(exception, throwNode, walk);
            } else if (isChecked(*declared) && !(narrowed.size() == 1 && narrowed.front() == declared)) {
                // Passed in as its declared type, it would throw more than the code around
                // the call handles.
                refuse(QStringLiteral("The selection throws the exception %1 again, which its catch outside the selection narrows.").arg(name));
            } else {
                thrown(declared, throwNode, walk);
            }
            return;
        }
    }
    const JavaType type = computeExpressionType(value);
    ClassInfo* exception =
        type.kind == JavaType::ClassType && type.dimensions == 0 ? resolveClassByName(scope, type.toString().toCString()) : nullptr;
    if (!exception) {
        refuse(QStringLiteral("The type of the exception thrown at %1 cannot be resolved.").arg(placeOf(throwNode)));
        return;
    }
    thrown(exception, throwNode, walk);
}

// What "throw p" throws for the parameter p of a catch clause: each checked exception its try
// block throws that the clause catches and no clause before it does, narrowed to the clause's
// type where the block throws a supertype of it.
std::vector<ClassInfo*> CheckedExceptions::rethrown(const RefAST& catchNode, ClassInfo& declared)
{
    std::vector<ClassInfo*> result;
    TNode* tryNode = asTNode(catchNode)->getParent();
    const RefAST block = tryNode ? tryNode->getFirstChild() : RefAST();
    if (!block)
        return result;
    Walk inner;
    inner.limit = asTNode(block);
    visit(block->getFirstChild(), inner);
    std::vector<ClassInfo*> earlier;
    for (RefAST c = block->getNextSibling(); c && c != catchNode; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::LITERAL_catch)
            if (ClassInfo* caught = caughtType(c))
                earlier.push_back(caught);
    for (ClassInfo* exception : inner.classes) {
        if (std::any_of(earlier.begin(), earlier.end(), [&](ClassInfo* e) { return isSubtypeOf(*e, *exception); }))
            continue;
        ClassInfo* narrowed = isSubtypeOf(declared, *exception) ? exception : isSubtypeOf(*exception, declared) ? &declared : nullptr;
        if (narrowed && std::find(result.begin(), result.end(), narrowed) == result.end())
            result.push_back(narrowed);
    }
    return result;
}

void CheckedExceptions::thrown(ClassInfo* exception, const RefAST& at, Walk& walk)
{
    if (!exception || std::find(walk.classes.begin(), walk.classes.end(), exception) != walk.classes.end())
        return;
    if (!isChecked(*exception) || caughtInside(*exception, at, walk))
        return;
    walk.classes.push_back(exception);
}

bool CheckedExceptions::isChecked(ClassInfo& exception) const
{
    for (const char* unchecked : {"java.lang.RuntimeException", "java.lang.Error"})
        if (ClassInfo* base = resolveClassByName(scope, QString::fromLatin1(unchecked)); base && isSubtypeOf(*base, exception))
            return false;
    ClassInfo* throwable = resolveClassByName(scope, QStringLiteral("java.lang.Throwable"));
    return throwable && isSubtypeOf(*throwable, exception);
}

// Whether a try statement of the walk holds the place in its block and catches the class.
bool CheckedExceptions::caughtInside(ClassInfo& exception, const RefAST& at, const Walk& walk)
{
    TNode* child = asTNode(at);
    for (TNode* parent = child ? child->getParent() : nullptr; parent; child = parent, parent = parent->getParent()) {
        if (walk.limit && child == walk.limit)
            return false; // the try block the walk narrows
        if (parent->getType() != JavaTokenTypes::LITERAL_try || asTNode(parent->getFirstChild()) != child)
            continue;
        if (!walk.limit && !(range.start <= positionOf(parent)))
            return false; // the try is outside the range
        for (RefAST c = parent->getFirstChild(); c; c = c->getNextSibling())
            if (c->getType() == JavaTokenTypes::LITERAL_catch)
                if (ClassInfo* caught = caughtType(c); caught && isSubtypeOf(*caught, exception))
                    return true;
    }
    return false;
}

// The class a catch clause catches; null (and the refusal said) when it cannot be resolved.
ClassInfo* CheckedExceptions::caughtType(const RefAST& catchNode)
{
    const RefAST parameter = catchNode->getFirstChild();
    RefAST type = parameter ? parameter->getFirstChild() : RefAST(); // modifiers, then the type
    while (type && type->getType() != JavaTokenTypes::TYPE)
        type = type->getNextSibling();
    ClassInfo* caught = resolveClassByName(scope, dottedText(type));
    if (!caught)
        refuse(QStringLiteral("The exception type %1 caught at %2 cannot be resolved.").arg(dottedText(type), placeOf(catchNode)));
    return caught;
}

QString CheckedExceptions::writtenName(ClassInfo& exception) const
{
    const QString qualified = exception.qualifiedName.toString().toCString();
    const QString simple = qualified.mid(qualified.lastIndexOf(QLatin1Char('.')) + 1);
    return resolveClassByName(scope, simple) == &exception ? simple : qualified;
}

void CheckedExceptions::refuse(const QString& reason)
{
    if (unknown.isEmpty())
        unknown = reason;
}
