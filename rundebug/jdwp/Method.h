#pragma once

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace jdwp {

class Location;
class ReferenceType;
class Type;

// One entry of a method's variable table.
struct VariableSlot
{
    quint64 codeIndex = 0;
    QString name;
    QString signature;
    int length = 0;
    int slot = 0;
};

// A method of a debuggee type with its line table.
class Method
{
public:
    Method(quint64 id, const QString& name, const QString& signature, int modifiers);
    ~Method();

    quint64 id() const { return id_; }
    const QString& name() const { return name_; }
    const QString& signature() const { return signature_; }
    int modifiers() const { return modifiers_; }
    bool isStatic() const;
    ReferenceType* declaringType() const { return declaringType_; }
    void setDeclaringType(ReferenceType* type) { declaringType_ = type; }

    // Records one line-table entry.
    Location* addLocation(quint64 codeIndex, int line);
    // The location of a code index: its own entry, else the entry with the greatest code
    // index not above it; null when every entry lies above it.
    Location* locationOfCodeIndex(quint64 codeIndex) const;
    Location* firstLocation() const { return first_; }
    Location* lastLocation() const { return last_; }
    const std::vector<std::unique_ptr<Location>>& locations() const { return locations_; }

    // The types of the signature's parameters, in order.
    void argumentTypes(QList<Type*>& list) const;
    // The parameters' field descriptors, in order.
    static QStringList argumentSignatures(const QString& signature);

    // A method whose variable table the debuggee refused has no variables; only this
    // method loses them, not the other methods of its class.
    bool variablesAbsent() const { return variablesAbsent_; }
    void setVariablesAbsent() { variablesAbsent_ = true; }
    // The variable table is asked for once per method, however many frames run it.
    bool hasVariableTable() const { return variableTableRead_; }
    const std::vector<VariableSlot>& variableTable() const { return variables_; }
    void setVariableTable(std::vector<VariableSlot> table)
    {
        variables_ = std::move(table);
        variableTableRead_ = true;
    }
    bool lineTableAbsent() const { return lineTableAbsent_; }
    void setLineTableAbsent() { lineTableAbsent_ = true; }

private:
    quint64 id_;
    QString name_;
    QString signature_;
    int modifiers_;
    ReferenceType* declaringType_ = nullptr;
    std::vector<std::unique_ptr<Location>> locations_;
    std::map<quint64, Location*> byCodeIndex_;
    Location* first_ = nullptr;
    Location* last_ = nullptr;
    std::vector<VariableSlot> variables_;
    bool variableTableRead_ = false;
    bool variablesAbsent_ = false;
    bool lineTableAbsent_ = false;
};

// A code position of a method: its code index and source line.
class Location
{
public:
    Location(Method* method, quint64 codeIndex, int line)
        : method_(method), codeIndex_(codeIndex), line_(line) {}

    Method* method() const { return method_; }
    quint64 codeIndex() const { return codeIndex_; }
    int lineNumber() const { return line_; }

private:
    Method* method_;
    quint64 codeIndex_;
    int line_;
};

} // namespace jdwp
