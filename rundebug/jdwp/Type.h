#pragma once

#include "rundebug/jdwp/JdwpProtocol.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace jdwp {

class Field;
class JdwpTransport;
class Location;
class Method;
class VirtualMachine;

// The mirror of a debuggee type, named by its JNI signature.
class Type
{
public:
    explicit Type(const QString& signature);
    virtual ~Type();

    const QString& signature() const { return signature_; }
    // The Java type name, "[]" per array dimension.
    QString typeName() const { return signatureToTypeName(signature_); }

    // The Java type name of a signature; with a known array length (not -1) the first
    // dimension shows it: "int[5]", "java.lang.String[3][]".
    static QString signatureToTypeName(const QString& signature, int length = -1);
    // The part of a type name after its last ".".
    static QString simpleName(const QString& typeName);

protected:
    QString signature_;
};

class PrimitiveType : public Type
{
public:
    using Type::Type;
};

class BooleanType : public PrimitiveType { public: BooleanType() : PrimitiveType("Z") {} };
class ByteType : public PrimitiveType { public: ByteType() : PrimitiveType("B") {} };
class CharType : public PrimitiveType { public: CharType() : PrimitiveType("C") {} };
class DoubleType : public PrimitiveType { public: DoubleType() : PrimitiveType("D") {} };
class FloatType : public PrimitiveType { public: FloatType() : PrimitiveType("F") {} };
class IntegerType : public PrimitiveType { public: IntegerType() : PrimitiveType("I") {} };
class LongType : public PrimitiveType { public: LongType() : PrimitiveType("J") {} };
class ShortType : public PrimitiveType { public: ShortType() : PrimitiveType("S") {} };
class VoidType : public PrimitiveType { public: VoidType() : PrimitiveType("V") {} };

// A class, interface or array type of the debuggee. Its details (fields, methods with
// their line tables, source file name) are asked for once and kept.
class ReferenceType : public Type
{
public:
    enum DebugInfo { DebugInfoUnknown = 0, DebugInfoPresent = 1, DebugInfoAbsent = 2 };

    ReferenceType(VirtualMachine* vm, const QString& signature, quint8 tag, quint64 id);
    ~ReferenceType() override;

    VirtualMachine* virtualMachine() const { return vm_; }
    JdwpTransport& transport() const;
    quint64 id() const { return id_; }
    quint8 tag() const { return tag_; }

    // The source file name (ReferenceType.SourceFile, asked once); empty when absent.
    QString sourceName();
    void setSourceName(const QString& name) { sourceName_ = name; }

    void staticFields(QList<Field*>& list);
    void instanceFields(QList<Field*>& list);
    void addField(std::unique_ptr<Field> field);

    // The methods (ReferenceType.Methods, asked until it succeeds once).
    const std::vector<std::unique_ptr<Method>>& methods();
    // Appends a method of the Methods reply and reads its line table.
    void addMethod(std::unique_ptr<Method> method);
    Method* methodById(quint64 id);

    // The locations of a source line; a line without code inside a method moves to the
    // method's next line with code.
    void locationsOfLine(QList<Location*>& list, int line);
    // Called by Method::addLocation for each line-table entry.
    void addLineLocation(Location* location);

    // ReferenceType.GetValues for the static fields, once per stop.
    void fetchStaticValues();
    void forgetStaticValues() { staticValuesFetched_ = false; }

    int debugInfoState() const { return debugInfo_; }
    void noteDebugInfo(bool present);

private:
    void fetchFields();

    VirtualMachine* vm_;
    quint64 id_;
    quint8 tag_;
    bool staticValuesFetched_ = false;
    bool fieldsFetched_ = false;
    bool methodsFetched_ = false;
    bool sourceFetched_ = false;
    std::vector<std::unique_ptr<Field>> staticFields_;
    std::vector<std::unique_ptr<Field>> instanceFields_;
    std::vector<std::unique_ptr<Method>> methods_;
    QMap<int, QList<Location*>> lineMap_;
    int debugInfo_ = DebugInfoUnknown;
    QString sourceName_;

    friend class JdwpTransport;
};

class ClassType : public ReferenceType
{
public:
    ClassType(VirtualMachine* vm, const QString& signature, quint64 id)
        : ReferenceType(vm, signature, TypeTag::Class, id) {}

    // The superclass (ClassType.Superclass, asked once); null for java.lang.Object.
    ClassType* superclass();
    void setSuperclass(ClassType* type) { superclass_ = type; }

private:
    ClassType* superclass_ = nullptr;
    bool superclassAsked_ = false;
};

class InterfaceType : public ReferenceType
{
public:
    InterfaceType(VirtualMachine* vm, const QString& signature, quint64 id)
        : ReferenceType(vm, signature, TypeTag::Interface, id) {}
};

class ArrayType : public ReferenceType
{
public:
    // The component type is resolved at once from the signature without its first "[".
    ArrayType(VirtualMachine* vm, const QString& signature, quint64 id);
    Type* componentType() const { return component_; }

private:
    Type* component_ = nullptr;
};

} // namespace jdwp
