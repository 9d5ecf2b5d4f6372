#pragma once

#include "codemodel/ClassInfo.h"
#include "codemodel/CodeUnit.h"
#include "codemodel/QualifiedName.h"

#include <unordered_map>
#include <vector>


// Remembers class names resolved from a unit while one thread holds the model lock without
// a break: nothing else can change the model then, so a name seen from the same unit
// resolves the same way again. The holder clears it before each release of the lock. Only
// one memo is active on a thread; resolutions without one are not remembered.
class ClassNameMemo
{
public:
    ClassNameMemo();
    ~ClassNameMemo();
    ClassNameMemo(const ClassNameMemo&) = delete;
    ClassNameMemo& operator=(const ClassNameMemo&) = delete;

    void clear() { units.clear(); }

    // The active memo of this thread, or null.
    static ClassNameMemo* active();

    // nested tells apart resolutions made inside a scope walk, which see fewer names.
    bool find(const CodeUnit* unit, const QualifiedName& name, bool nested, antlr_improved::RefCount<ClassInfo>& result) const;
    void store(CodeUnit* unit, const QualifiedName& name, bool nested, const antlr_improved::RefCount<ClassInfo>& result);

private:
    struct Entry
    {
        QualifiedName name;
        bool nested = false;
        antlr_improved::RefCount<ClassInfo> result;
    };
    struct Unit
    {
        CodeUnitRef keep; // the key's address stays this unit's while it is remembered
        std::vector<Entry> entries;
    };
    std::unordered_map<const CodeUnit*, Unit> units;
    ClassNameMemo* previous = nullptr;
};
