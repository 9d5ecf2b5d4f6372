#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace jdwp {
class Fields;
class Type;
class TypeValueComponent;
class Value;
}

// One node of the debugger's value tree: a variable or field, an array element, or the
// "super" part of an object. Children are built from the debuggee mirror on first demand.
// Nodes refer to the mirrors of one stop and live until the Locals pane clears its rows.
class JdvComponent
{
public:
    enum Kind { Variable = 0, Element = 1, SuperPart = 2 };

    JdvComponent() = default;
    ~JdvComponent();
    JdvComponent(const JdvComponent&) = delete;
    JdvComponent& operator=(const JdvComponent&) = delete;

    void initFromVariable(jdwp::TypeValueComponent* component);
    void initFromElement(jdwp::Type* arrayType, jdwp::Value* value, int index);
    void initFromSuper(jdwp::Fields* part);

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const QString& typeText() const { return typeText_; }
    const QString& valueText() const { return valueText_; }
    bool hasValue() const { return !noValue_; }
    bool isPlain() const { return plain_; }

    const std::vector<std::unique_ptr<JdvComponent>>& getChildren();
    bool hasChildren() const;
    // 0 object, 1 primitive, 2 array: the image of the node's row.
    int valueKind() const;
    JdvComponent* findChild(const QString& name);
    JdvComponent* findPath(const QString& path);

private:
    void initValue(jdwp::Value* value);
    void buildChildrenOfValue(jdwp::Value* value);
    void buildChildrenOfPart(jdwp::Fields* part);
    JdvComponent* search(const QString& name, bool exact);
    JdvComponent* searchPath(const QString& head, const QString& tail, bool exact);

    Kind kind_ = Variable;
    jdwp::TypeValueComponent* component_ = nullptr;
    jdwp::Value* value_ = nullptr;
    jdwp::Fields* part_ = nullptr;
    jdwp::Type* declaredType_ = nullptr;
    QString name_;
    QString typeText_;
    QString valueText_;
    bool noValue_ = false;
    bool plain_ = false;
    bool childrenBuilt_ = false;
    std::vector<std::unique_ptr<JdvComponent>> children_;
};
