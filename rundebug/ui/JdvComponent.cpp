/*
 * Turns debuggee values into a tree of nodes with a name, a type and a text. One of the three init
 * methods fills a node, and getChildren later builds its children once, from an array's elements
 * or an object's fields, with inherited fields below a "super" node. The path search walks the
 * same tree and builds children on its way, so a lookup can also fetch values. Nodes keep raw
 * pointers to the mirrors, which must outlive any later call that builds children.
 */
#include "rundebug/ui/JdvComponent.h"

#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"

using namespace jdwp;

namespace {

const QString ObjectSignature = QStringLiteral("Ljava/lang/Object;");
// A lookup examines at most the first 100 children of a node, so in an array it reaches the
// elements 0 to 99.
constexpr int SearchLimit = 100;

bool isNullObject(Value* value)
{
    auto* object = dynamic_cast<ObjectReference*>(value);
    return object && object->isNull();
}

} // namespace

JdvComponent::~JdvComponent() = default;

void JdvComponent::initValue(Value* value)
{
    value_ = value;
    noValue_ = !value || isNullObject(value);
    valueText_ = noValue_ ? QStringLiteral("<null>") : value->getText();
    // Plain nodes never build children: null, primitives, strings and values whose type is exactly
    // java.lang.Object, which declares no fields.
    plain_ = noValue_ || dynamic_cast<PrimitiveValue*>(value) || dynamic_cast<StringReference*>(value)
             || (value->type() && value->type()->signature() == ObjectSignature);
}

void JdvComponent::initFromVariable(TypeValueComponent* component)
{
    kind_ = Variable;
    component_ = component;
    declaredType_ = component->type();
    name_ = component->name();
    typeText_ = component->typeName();
    initValue(component->value());
}

void JdvComponent::initFromElement(Type* arrayType, Value* value, int index)
{
    kind_ = Element;
    name_ = QStringLiteral("[%1]").arg(index);
    auto* array = dynamic_cast<ArrayType*>(arrayType);
    // An element shows the component type when it is known, else the array's own type.
    Type* shown = array && array->componentType() ? array->componentType() : arrayType;
    typeText_ = shown ? shown->typeName() : QString();
    initValue(value);
}

// value_ stays null here; the children come from part_ instead.
void JdvComponent::initFromSuper(Fields* part)
{
    kind_ = SuperPart;
    part_ = part;
    name_ = QStringLiteral("super");
    typeText_ = part->referenceType() ? part->referenceType()->typeName() : QString();
    valueText_ = typeText_;
    noValue_ = false;
    plain_ = part->referenceType() && part->referenceType()->signature() == ObjectSignature;
}

const std::vector<std::unique_ptr<JdvComponent>>& JdvComponent::getChildren()
{
    if (childrenBuilt_)
        return children_;
    // Set before building, so a plain or empty node is not tried again on the next call.
    childrenBuilt_ = true;
    if (plain_)
        return children_;
    if (kind_ == SuperPart)
        buildChildrenOfPart(part_);
    else
        buildChildrenOfValue(value_);
    if (children_.empty())
        plain_ = true;
    return children_;
}

void JdvComponent::buildChildrenOfValue(Value* value)
{
    if (!value || isNullObject(value))
        return;
    if (auto* array = dynamic_cast<ArrayReference*>(value)) {
        QList<Value*> elements;
        array->getValues(elements);
        for (int i = 0; i < elements.size(); ++i) {
            auto node = std::make_unique<JdvComponent>();
            node->initFromElement(array->type(), elements[i], i);
            // The array's name goes in front: "a" gives "a[0]", and an array inside that gives
            // "a[0][1]". Lookups compare this whole name.
            node->name_ = name_ + node->name_;
            children_.push_back(std::move(node));
        }
        return;
    }
    if (auto* object = dynamic_cast<ObjectReference*>(value)) {
        // Only the first part is used; the superclass parts are reached from it one by one through
        // superclassPart.
        QList<Fields*> parts;
        object->fields(parts);
        if (!parts.isEmpty())
            buildChildrenOfPart(parts.first());
    }
}

void JdvComponent::buildChildrenOfPart(Fields* part)
{
    if (!part)
        return;
    // Values must be fetched before the field nodes are made, because initFromVariable copies each
    // value's text at once.
    part->load();
    part->fetchStaticValues();
    part->fetchInstanceValues();
    // The super node is added first, which keeps it within SearchLimit however many fields follow.
    if (Fields* super = part->superclassPart()) {
        auto node = std::make_unique<JdvComponent>();
        node->initFromSuper(super);
        children_.push_back(std::move(node));
    }
    QList<Field*> fields;
    part->instanceFields(fields);
    part->staticFields(fields);
    for (Field* field : fields) {
        auto node = std::make_unique<JdvComponent>();
        node->initFromVariable(field);
        children_.push_back(std::move(node));
    }
}

// Before the children are built this is an estimate that avoids fetching: a value that is neither
// null nor primitive is assumed to have some. Afterwards the real list decides.
bool JdvComponent::hasChildren() const
{
    if (childrenBuilt_)
        return !children_.empty();
    return !noValue_ && valueKind() != 1;
}

int JdvComponent::valueKind() const
{
    switch (kind_) {
    case SuperPart:
        return 0;
    case Variable:
        if (dynamic_cast<PrimitiveType*>(declaredType_))
            return 1;
        // The name test also catches arrays whose declared type is not an ArrayType object, such
        // as one shown as "int[]".
        return dynamic_cast<ArrayType*>(declaredType_) || typeText_.endsWith(QLatin1String("[]")) ? 2 : 0;
    case Element: {
        // Elements have no declaredType_, so the type's name has to decide.
        static const QStringList primitives = {"int", "float", "double", "char", "long", "short", "boolean", "byte"};
        if (primitives.contains(typeText_))
            return 1;
        return plain_ ? 0 : 2;
    }
    }
    return 0;
}

// Java names are case-sensitive: an exact name wins; case is ignored only when no name
// matches exactly.
JdvComponent* JdvComponent::findChild(const QString& name)
{
    if (JdvComponent* hit = search(name, true))
        return hit;
    return search(name, false);
}

// A node's own names win over inherited ones: the super part is searched only after this level has
// no match, and it gets a fresh limit of its own.
JdvComponent* JdvComponent::search(const QString& name, bool exact)
{
    const auto& list = getChildren();
    JdvComponent* super = nullptr;
    const Qt::CaseSensitivity cs = exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (std::size_t i = 0; i < list.size() && i < SearchLimit; ++i) {
        JdvComponent* child = list[i].get();
        if (child->name_.compare(name, cs) == 0)
            return child;
        if (child->kind_ == SuperPart)
            super = child;
    }
    return super ? super->search(name, exact) : nullptr;
}

// Splits at the first dot: "a.b.c" looks for "a" here and then for "b.c" below it. An empty path
// means the node itself.
JdvComponent* JdvComponent::findPath(const QString& path)
{
    if (path.isEmpty())
        return this;
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0)
        return findChild(path);
    const QString head = path.left(dot);
    const QString tail = path.mid(dot + 1);
    if (JdvComponent* hit = searchPath(head, tail, true))
        return hit;
    return searchPath(head, tail, false);
}

JdvComponent* JdvComponent::searchPath(const QString& head, const QString& tail, bool exact)
{
    const auto& list = getChildren();
    JdvComponent* super = nullptr;
    const Qt::CaseSensitivity cs = exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (std::size_t i = 0; i < list.size() && i < SearchLimit; ++i) {
        JdvComponent* child = list[i].get();
        if (child->name_.compare(head, cs) == 0) {
            // A matching head is not final. If the tail is missing below it the search goes on, so
            // "x.y" can still be found through a field x of the superclass when the object's own x
            // has no y.
            if (JdvComponent* hit = child->findPath(tail))
                return hit;
        }
        if (child->kind_ == SuperPart)
            super = child;
    }
    return super ? super->searchPath(head, tail, exact) : nullptr;
}
