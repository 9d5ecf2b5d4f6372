#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/LSymbol.h"
#include "codemodel/MethodInfo.h"
#include "refactor/ReferenceSearchOptions.h"

#include <antlr/AST.hpp>

#include <QString>

#include <unordered_set>
#include <vector>

class PackageManager;

// The AST nodes of a project's sources that refer to a symbol (for a method, to any method of
// its family), found through the code model's name-occurrence index and, for a constructor,
// the node sets of its class and of the class's direct subtypes. A resumable iterator: take
// current(), advance(), nextMatch(), while hasCurrent(). The caller holds the code-model lock.
class ReferenceSearch
{
public:
    enum Mode { Finished = 0, Occurrences = 1, ConstructorClass = 2, Subtypes = 3 };

    ReferenceSearch() = default;

    void start(PackageManager* scope, const LSymbolRef& symbol, const ReferenceSearchOptions& options);
    bool hasCurrent() const { return mode != Finished; }
    antlr::RefAST current() const { return currentNode; }
    // Moves one candidate on (the caller then asks nextMatch).
    void advance();
    // Settles on the next candidate that refers to a target, or finishes.
    void nextMatch();
    double progress() const { return total == 0 ? 1.0 : double(examined) / double(total); }
    int getExamined() const { return examined; }
    int getTotal() const { return total; }
    Mode getMode() const { return mode; }
    const std::vector<LSymbolRef>& targets() const { return targetList; }

private:
    bool isTarget(const antlr::RefAST& node) const;
    // A name of an import declaration that names a target (the expression typing does not
    // reach import declarations).
    bool isImportedTarget(const antlr::RefAST& node) const;
    // Stays on an available candidate, else moves to the next source; Finished when none is left.
    void settle();
    void enterSource(Mode next);

    std::vector<LSymbolRef> targetList;
    std::unordered_set<const LSymbol*> targetSymbols;
    bool methodTargets = false; // the symbol is a method or constructor
    std::vector<const void*> occurrences;
    ClassInfoRef constructorClass;
    std::vector<ClassInfoRef> subtypes;
    size_t subtypeIndex = 0;
    std::vector<const void*> source; // the candidates of the current source
    size_t position = 0;
    antlr::RefAST currentNode;
    Mode mode = Finished;
    int examined = 0;
    int total = 0;
};

// The nodes besides the occurrences of a class's name where its constructors may be called:
// the node sets of the class (this(...)) and of its direct subtypes in the scope (super(...)).
std::vector<const void*> constructorCallNodes(PackageManager* scope, ClassInfo* cls);

// Whether find all references on the method should ask about java.lang.Object: a method (not a
// constructor) of a class other than Object whose name Object also declares.
bool isMethodAlsoInObject(PackageManager* scope, const LSymbolRef& symbol, const ReferenceSearchOptions& options);

// The library method (no source in the project) that a method of the project overrides or
// implements, through its whole family and java.lang.Object; null when there is none. Renaming
// or changing such a method would leave the library's declaration behind.
MethodInfoRef libraryMethodOfFamily(PackageManager* scope, const LSymbolRef& symbol);
// The refusal text for such a method, or for one marked @Override whose overridden methods
// cannot be known (unknownOverrideRefusal); empty otherwise.
QString libraryFamilyRefusal(PackageManager* scope, const LSymbolRef& symbol);
// A method marked @Override in a class with a supertype (or a supertype's supertype) that
// the model cannot find: the methods it overrides, which would have to change with it, are
// not known. The refusal text naming that type, or empty.
QString unknownOverrideRefusal(const LSymbolRef& symbol);
