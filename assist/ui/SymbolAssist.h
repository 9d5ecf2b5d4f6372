#pragma once

class ClassInfo;
class FieldInfo;
class LSymbol;

// Go to definition and getters/setters of code assistance, as the outline views call them.
// Disabled until code assistance hands in its implementation.
class SymbolAssist
{
public:
    virtual ~SymbolAssist() = default;
    virtual bool isAvailable() const { return false; }
    // Opens the declaration of a class or member.
    virtual void goToDefinition(LSymbol* symbol) { (void)symbol; }
    virtual void generateGettersAndSetters(ClassInfo* cls, FieldInfo* field) { (void)cls, (void)field; }
};
