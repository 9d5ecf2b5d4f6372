#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace jdwp {

class ClassType;
class JdwpTransport;
class Location;
class ObjectReference;
class ReferenceType;
class Type;
class Value;
class VirtualMachine;

// A named, typed slot that holds a value: a field or a local variable.
class TypeValueComponent
{
public:
    // The type is resolved from the signature at once.
    TypeValueComponent(VirtualMachine* vm, const QString& name, const QString& signature);
    virtual ~TypeValueComponent();

    const QString& name() const { return name_; }
    const QString& signature() const { return signature_; }
    Type* type() const { return type_; }
    // The Java type name of the signature, "[]" per dimension.
    QString typeName() const;
    Value* value() const { return value_; }
    void setValue(Value* value) { value_ = value; }
    VirtualMachine* virtualMachine() const { return vm_; }

protected:
    TypeValueComponent(VirtualMachine* vm, const QString& name, const QString& signature,
                       Type* type)
        : vm_(vm), name_(name), signature_(signature), type_(type) {}

    VirtualMachine* vm_;
    QString name_;
    QString signature_;
    Type* type_ = nullptr;
    Value* value_ = nullptr;
};

class Field : public TypeValueComponent
{
public:
    Field(VirtualMachine* vm, quint64 id, const QString& name, const QString& signature,
          int modifiers);

    quint64 id() const { return id_; }
    int modifiers() const { return modifiers_; }
    bool isStatic() const;
    // A copy for one object's class part, holding that object's value.
    std::unique_ptr<Field> copy() const;

private:
    Field(const Field& other) = default;

    quint64 id_;
    int modifiers_;
};

class LocalVariable : public TypeValueComponent
{
public:
    LocalVariable(VirtualMachine* vm, quint64 codeIndex, const QString& name,
                  const QString& signature, int length, int slot);

    int slot() const { return slot_; }
    quint64 codeIndex() const { return codeIndex_; }
    int length() const { return length_; }
    char signatureLetter() const;
    // Live at c when start <= c < start + length.
    bool isLiveAt(quint64 codeIndex) const;

private:
    quint64 codeIndex_;
    int length_;
    int slot_;
};

// One class part of an object: the fields that one class of the object's class chain
// declares, static ones shared with the class, instance ones holding this object's values.
class Fields
{
public:
    Fields(ObjectReference* object, ReferenceType* type);
    ~Fields();

    ObjectReference* object() const { return object_; }
    ReferenceType* referenceType() const { return type_; }

    void load();
    // The part of the superclass, null for java.lang.Object's part.
    Fields* superclassPart();
    void staticFields(QList<Field*>& list);
    void instanceFields(QList<Field*>& list);
    // ReferenceType.GetValues for this part's class and every superclass part's class.
    void fetchStaticValues();
    // ObjectReference.GetValues for this part's instance fields.
    int fetchInstanceValues();
    const std::vector<std::unique_ptr<Field>>& ownInstanceFields() const { return instance_; }

private:
    ObjectReference* object_;
    ReferenceType* type_;
    std::unique_ptr<Fields> super_;
    bool loaded_ = false;
    bool superResolved_ = false;
    std::vector<Field*> static_;
    std::vector<std::unique_ptr<Field>> instance_;
};

// A frame of a suspended thread, with its variables and their values.
class StackFrame
{
public:
    StackFrame(VirtualMachine* vm, quint64 threadId, quint64 frameId, Location* location,
               quint64 codeIndex);
    ~StackFrame();

    quint64 id() const { return id_; }
    quint64 threadId() const { return threadId_; }
    Location* location() const { return location_; }
    // The exact code index the frame stands at (the location is its line's entry).
    quint64 codeIndex() const { return codeIndex_; }
    ObjectReference* thisObject() const { return this_; }
    void setThisObject(ObjectReference* object) { this_ = object; }

    // The frame's variables with their values, read on the first call.
    void variables(QList<LocalVariable*>& list);
    const std::vector<std::unique_ptr<LocalVariable>>& variableList() const { return vars_; }
    void addVariable(std::unique_ptr<LocalVariable> variable);
    // Reads the values of the live variables, and "this"; once per frame.
    void load();
    // A frame whose values the debuggee refused shows only "this"; only this frame.
    bool valuesAbsent() const { return valuesAbsent_; }

    // "f(int x)": the method's name with its parameter types and names.
    QString methodText();

private:
    const LocalVariable* parameterAt(int slot) const;
    // The variables of the method's table, without values; the table is read once per method.
    void buildVariables();

    VirtualMachine* vm_;
    quint64 threadId_;
    quint64 id_;
    Location* location_;
    quint64 codeIndex_;
    ObjectReference* this_ = nullptr;
    std::vector<std::unique_ptr<LocalVariable>> vars_;
    QString methodText_;
    bool methodTextBuilt_ = false;
    bool valuesAbsent_ = false;
    bool variablesBuilt_ = false;
    bool loaded_ = false;
};

// A thread of the debuggee as one event saw it; its frames are asked for once.
class ThreadReference
{
public:
    ThreadReference(VirtualMachine* vm, quint64 id);
    ~ThreadReference();

    quint64 id() const { return id_; }
    void frames(QList<StackFrame*>& list);
    void addFrame(std::unique_ptr<StackFrame> frame);

private:
    VirtualMachine* vm_;
    quint64 id_;
    bool framesFetched_ = false;
    std::vector<std::unique_ptr<StackFrame>> frames_;
};

} // namespace jdwp
