#include "codemodel/AbstractMethods.h"

#include <set>

namespace {

bool isAbstractMember(const ClassInfo& owner, const MethodInfo& method)
{
    if (method.isConstructor() || method.isStaticInitializer() || method.synthetic)
        return false;
    if (method.modifiers.test(JavaModifiers::Abstract))
        return true;
    // A source interface leaves "abstract" unwritten: a method without a body that is
    // neither static nor private is abstract all the same (a default method has a body).
    const bool interfaceOwner = owner.modifiers.test(JavaModifiers::Interface);
    return interfaceOwner && !owner.fromClassFile && !method.getBody() && !method.modifiers.test(JavaModifiers::Static) &&
           !method.modifiers.test(JavaModifiers::Private);
}

void collect(const ClassInfo& cls, std::set<const ClassInfo*>& visited, std::set<QString>& seen,
             std::vector<MethodInfoRef>& result)
{
    if (!visited.insert(&cls).second)
        return;
    for (const LSymbolRef& symbol : cls.getMethods()) {
        auto* method = dynamic_cast<MethodInfo*>(symbol.get());
        if (!method || method->isConstructor() || method->isStaticInitializer())
            continue;
        // Any declaration of a signature hides the same signature further up.
        if (!seen.insert(QString(method->getSignatureKey().toCString())).second)
            continue;
        if (isAbstractMember(cls, *method))
            result.emplace_back(method);
    }
    if (ClassInfoRef super = cls.getSuperclass())
        collect(*super, visited, seen, result);
    for (const QualifiedName& name : cls.interfaces)
        if (ClassInfoRef i = cls.resolveInterface(name))
            collect(*i, visited, seen, result);
}

} // namespace

std::vector<MethodInfoRef> collectAbstractMethods(const ClassInfo& cls)
{
    std::vector<MethodInfoRef> result;
    std::set<const ClassInfo*> visited;
    std::set<QString> seen;
    collect(cls, visited, seen, result);
    return result;
}
