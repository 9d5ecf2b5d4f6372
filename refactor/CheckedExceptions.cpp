#include "refactor/CheckedExceptions.h"

#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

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

// The exceptions a method or constructor declares: a read class's from its Exceptions
// attribute, a source's from its throws clause (named from the method's own scope).
std::vector<ClassInfo*> declaredExceptions(MethodInfo& method, MethodInfo* scope)
{
    std::vector<ClassInfo*> classes;
    const auto add = [&](MethodInfo* from, const QString& name) {
        if (ClassInfo* c = resolveClassByName(from, name))
            classes.push_back(c);
    };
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

} // namespace

CheckedExceptions::CheckedExceptions(const RefAST& body, const AstRange& selected, MethodInfo* method) : range(selected), scope(method)
{
    if (body && scope)
        visit(body);
}

void CheckedExceptions::visit(const RefAST& node)
{
    for (RefAST n = node; n; n = n->getNextSibling()) {
        TNode* t = asTNode(n);
        const AstPosition at = t ? AstPosition{t->getLine(), t->getColumn()} : AstPosition{};
        const bool inside = t && t->getLine() > 0 && range.start <= at && at < range.end;
        if (inside) {
            const int type = n->getType();
            if (type == JavaTokenTypes::METHOD_CALL || type == JavaTokenTypes::LITERAL_new) {
                const LSymbolRef symbol = findReferencedSymbol(calledName(n));
                std::vector<MethodInfo*> called;
                if (auto* method = dynamic_cast<MethodInfo*>(symbol.get())) {
                    called.push_back(method);
                } else if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()); cls && type == JavaTokenTypes::LITERAL_new) {
                    // The class of "new": its constructors that take that many arguments.
                    ArgumentPositions at;
                    collectCallArgumentPositions(at, n);
                    for (const LSymbolRef& member : cls->getMethods())
                        if (auto* m = dynamic_cast<MethodInfo*>(member.get()); m && m->isConstructor() && m->getParameterCount() + 1 == int(at.starts.size()))
                            called.push_back(m);
                }
                for (MethodInfo* method : called)
                    for (ClassInfo* exception : declaredExceptions(*method, scope))
                        thrown(exception, n);
            } else if (type == JavaTokenTypes::LITERAL_throw) {
                const JavaType value = computeExpressionType(n->getFirstChild() && n->getFirstChild()->getType() == JavaTokenTypes::EXPR
                                                                 ? n->getFirstChild()->getFirstChild()
                                                                 : n->getFirstChild());
                if (value.kind == JavaType::ClassType && value.dimensions == 0)
                    thrown(resolveClassByName(scope, value.toString().toCString()), n);
            }
        }
        visit(n->getFirstChild());
    }
}

void CheckedExceptions::thrown(ClassInfo* exception, const RefAST& at)
{
    if (!exception || std::find(seen.begin(), seen.end(), exception) != seen.end())
        return;
    if (!isChecked(*exception) || caughtInside(*exception, at))
        return;
    seen.push_back(exception);
    found << writtenName(*exception);
}

bool CheckedExceptions::isChecked(ClassInfo& exception) const
{
    for (const char* unchecked : {"java.lang.RuntimeException", "java.lang.Error"})
        if (ClassInfo* base = resolveClassByName(scope, QString::fromLatin1(unchecked)); base && isSubtypeOf(*base, exception))
            return false;
    ClassInfo* throwable = resolveClassByName(scope, QStringLiteral("java.lang.Throwable"));
    return throwable && isSubtypeOf(*throwable, exception);
}

// Whether a try statement of the range holds the place in its block and catches the class.
bool CheckedExceptions::caughtInside(ClassInfo& exception, const RefAST& at) const
{
    TNode* child = asTNode(at);
    for (TNode* parent = child ? child->getParent() : nullptr; parent; child = parent, parent = parent->getParent()) {
        if (parent->getType() != JavaTokenTypes::LITERAL_try || asTNode(parent->getFirstChild()) != child)
            continue;
        if (!(range.start <= AstPosition{parent->getLine(), parent->getColumn()}))
            return false; // the try is outside the range
        for (RefAST c = parent->getFirstChild(); c; c = c->getNextSibling()) {
            if (c->getType() != JavaTokenTypes::LITERAL_catch)
                continue;
            const RefAST parameter = c->getFirstChild();
            RefAST type = parameter ? parameter->getFirstChild() : RefAST(); // modifiers, then the type
            while (type && type->getType() != JavaTokenTypes::TYPE)
                type = type->getNextSibling();
            ClassInfo* caught = resolveClassByName(scope, dottedText(type));
            if (caught && isSubtypeOf(*caught, exception))
                return true;
        }
    }
    return false;
}

QString CheckedExceptions::writtenName(ClassInfo& exception) const
{
    const QString qualified = exception.qualifiedName.toString().toCString();
    const QString simple = qualified.mid(qualified.lastIndexOf(QLatin1Char('.')) + 1);
    return resolveClassByName(scope, simple) == &exception ? simple : qualified;
}
