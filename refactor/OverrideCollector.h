#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/MethodInfo.h"
#include "refactor/OverrideErasure.h"
#include "refactor/ReferenceSearchOptions.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class PackageManager;

// The family of a method: the methods it overrides and that override it, reached through the
// classes related by a declaration of it. Two methods of the name are of one family when a class
// of the walk inherits both and their parameters erase alike as its members, type arguments
// put in along the way (a method of Visitor<T> taking T and one of a class implementing
// Visitor<String> taking String). The caller holds the code-model lock.
class OverrideCollector
{
public:
    OverrideCollector(const ReferenceSearchOptions& options, PackageManager* scope);

    void collect(const LSymbolRef& method);
    const std::vector<LSymbolRef>& result() const { return methods; }
    // Whether java.lang.Object has a member of the method's name (any signature).
    bool objectDeclares(const LSymbolRef& method);

    // The classes of the scope whose superclass or an interface is the class.
    static std::vector<ClassInfoRef> directSubtypes(PackageManager* scope, ClassInfo* cls);
    static ClassInfoRef javaLangObject();
    // Whether cls is ancestor or inherits from it, through the declared supertypes as they
    // resolve (two classes of one simple name in other packages are not related).
    static bool inheritsFrom(ClassInfo* cls, const ClassInfo* ancestor);

private:
    struct Flags
    {
        bool related = false;
        bool done = false;
    };
    bool walk(ClassInfo* cls, bool down);
    bool collectFromClass(ClassInfo* cls);
    void add(const LSymbolRef& method);
    // Adds the candidates of the target's family: those joined to it through the classes walked.
    void addFamily();

    ReferenceSearchOptions options;
    PackageManager* scope;
    std::unordered_map<const ClassInfo*, Flags> classes;
    std::vector<ClassInfoRef> keep;
    std::vector<LSymbolRef> methods;
    std::unordered_set<const LSymbol*> added;
    // The methods of the name met in the walk, with the class of each, in walk order.
    std::vector<std::pair<ClassInfo*, MethodInfoRef>> candidates;
    std::vector<ClassInfo*> walked;
    MethodInfoRef target;
};
