/*
 * Fills in the frames of a thread, the variables of a frame and the fields of an object on first
 * use and keeps them. A frame turns its method's variable table into variables, has the transport
 * supply their values, and asks for the receiver if no variables are left. The call text needs the
 * table but no values. An object's fields follow its class chain, one part per class. The flags
 * that guard loading are set before the request, so a refused one is not sent again.
 */
#include "rundebug/jdwp/StackFrame.h"

#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <limits>

namespace jdwp {

TypeValueComponent::TypeValueComponent(VirtualMachine* vm, const QString& name,
                                       const QString& signature)
    : vm_(vm), name_(name), signature_(signature), type_(vm ? vm->typeOf(signature) : nullptr)
{
}

TypeValueComponent::~TypeValueComponent() = default;

QString TypeValueComponent::typeName() const
{
    return Type::signatureToTypeName(signature_);
}

Field::Field(VirtualMachine* vm, quint64 id, const QString& name, const QString& signature,
             int modifiers)
    : TypeValueComponent(vm, name, signature), id_(id), modifiers_(modifiers)
{
}

bool Field::isStatic() const
{
    return (modifiers_ & ModifierStatic) != 0;
}

std::unique_ptr<Field> Field::copy() const
{
    auto f = std::unique_ptr<Field>(new Field(*this));
    // The defaulted copy also takes over the value pointer, which must not pass for this object's
    // value.
    f->value_ = nullptr;
    return f;
}

LocalVariable::LocalVariable(VirtualMachine* vm, quint64 codeIndex, const QString& name,
                             const QString& signature, int length, int slot)
    : TypeValueComponent(vm, name, signature), codeIndex_(codeIndex), length_(length), slot_(slot)
{
}

char LocalVariable::signatureLetter() const
{
    return signature_.isEmpty() ? '\0' : char(signature_[0].unicode());
}

bool LocalVariable::isLiveAt(quint64 codeIndex) const
{
    // With start 5 and length 10 the variable is live at 5 to 14. The cast to quint32 keeps a
    // negative length from sign-extending: -1 adds 4294967295, whereas 2^64 - 1 would wrap the end
    // round to 4.
    return codeIndex_ <= codeIndex && codeIndex < codeIndex_ + quint64(quint32(length_));
}

Fields::Fields(ObjectReference* object, ReferenceType* type)
    : object_(object), type_(type)
{
}

Fields::~Fields() = default;

Fields* Fields::superclassPart()
{
    if (!superResolved_) {
        superResolved_ = true;
        // Interfaces and arrays are not a ClassType, so the chain ends at their part.
        auto* cls = dynamic_cast<ClassType*>(type_);
        if (cls) {
            if (ClassType* super = cls->superclass())
                super_ = std::make_unique<Fields>(object_, super);
        }
    }
    return super_.get();
}

void Fields::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    if (Fields* super = superclassPart())
        super->load();
    QList<Field*> list;
    type_->staticFields(list);
    // The type keeps ownership of the static fields, and its objects share them. Instance fields
    // are copied below, or two objects of one class would overwrite each other's values.
    static_.assign(list.begin(), list.end());
    list.clear();
    type_->instanceFields(list);
    for (Field* f : list)
        instance_.push_back(f->copy());
}

void Fields::staticFields(QList<Field*>& list)
{
    load();
    for (Field* f : static_)
        list.append(f);
}

void Fields::instanceFields(QList<Field*>& list)
{
    load();
    for (const auto& f : instance_)
        list.append(f.get());
}

void Fields::fetchStaticValues()
{
    for (Fields* part = this; part; part = part->superclassPart())
        part->type_->fetchStaticValues();
}

int Fields::fetchInstanceValues()
{
    // The request is given only this part, so its instance fields have to exist first. A part
    // without instance fields sends nothing and returns 0, as on success.
    load();
    if (instance_.empty() || !object_->virtualMachine())
        return 0;
    return object_->virtualMachine()->transport().objectGetValues(this);
}

StackFrame::StackFrame(VirtualMachine* vm, quint64 threadId, quint64 frameId, Location* location,
                       quint64 codeIndex)
    : vm_(vm), threadId_(threadId), id_(frameId), location_(location), codeIndex_(codeIndex)
{
}

StackFrame::~StackFrame() = default;

void StackFrame::variables(QList<LocalVariable*>& list)
{
    load();
    for (const auto& v : vars_)
        list.append(v.get());
}

void StackFrame::addVariable(std::unique_ptr<LocalVariable> variable)
{
    vars_.push_back(std::move(variable));
    // A variable added from outside counts as the built list, so buildVariables() will not put the
    // table's entries on top of it.
    variablesBuilt_ = true;
}

void StackFrame::buildVariables()
{
    if (variablesBuilt_)
        return;
    variablesBuilt_ = true;
    Method* method = location_ ? location_->method() : nullptr;
    if (!method || !vm_ || method->variablesAbsent())
        return;
    // A refused variable table costs only this method its variables.
    if (!method->hasVariableTable() && vm_->transport().methodVariableTable(method) != 0) {
        method->setVariablesAbsent();
        return;
    }
    for (const VariableSlot& e : method->variableTable())
        vars_.push_back(std::make_unique<LocalVariable>(vm_, e.codeIndex, e.name, e.signature, e.length, e.slot));
}

void StackFrame::load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // The value request below is given only the frame, so the variables have to be in place before
    // it.
    buildVariables();
    Method* method = location_ ? location_->method() : nullptr;
    if (!method || !vm_)
        return;
    ReferenceType* declaring = method->declaringType();
    JdwpTransport& t = vm_->transport();
    // Refused values cost only this frame its values.
    if (!method->variablesAbsent()) {
        if (t.stackFrameGetValues(this) != 0) {
            valuesAbsent_ = true;
            // Variables without values are dropped, and the empty list lets the code below go on
            // to ask for the receiver.
            vars_.clear();
        } else if (declaring) {
            declaring->noteDebugInfo(true);
        }
    }
    if (!vars_.empty() || method->isStatic())
        return;
    if (t.stackFrameThisObject(this) == 0 && this_) {
        ReferenceType* type = this_->referenceType();
        // Start 0 with the greatest int as length makes it live at code indices 0 to 2147483646;
        // slot 0 is the receiver's.
        auto self = std::make_unique<LocalVariable>(vm_, 0, QStringLiteral("this"),
                                                    type ? type->signature() : QString(),
                                                    std::numeric_limits<int>::max(), 0);
        self->setValue(this_);
        vars_.push_back(std::move(self));
    }
}

// An entry that starts at code index 0 wins wherever it stands in the table, so the search goes on
// past one that is merely live. If slot 1 has entries starting at 12 and at 0 and the frame stands
// at 15, the one at 0 is returned. Null means that the parameter is shown without a name.
const LocalVariable* StackFrame::parameterAt(int slot) const
{
    const LocalVariable* live = nullptr;
    for (const auto& v : vars_) {
        if (v->slot() != slot)
            continue;
        if (v->codeIndex() == 0)
            return v.get(); // in scope from the method's start
        if (!live && v->isLiveAt(codeIndex_))
            live = v.get();
    }
    return live;
}

QString StackFrame::methodText()
{
    if (methodTextBuilt_)
        return methodText_;
    buildVariables();
    Method* method = location_ ? location_->method() : nullptr;
    if (!method)
        return QString();
    // Parameters are named by their slots (the receiver takes slot 0 of an instance
    // method; long and double take two), since a variable table need not list them first.
    int slot = method->isStatic() ? 0 : 1;
    QString text = method->name() + u'(';
    const QStringList params = Method::argumentSignatures(method->signature());
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += Type::signatureToTypeName(params[i]);
        if (const LocalVariable* v = parameterAt(slot))
            text += u' ' + v->name();
        // For an instance method with parameters I, J and Ljava/lang/String; the slots looked up
        // are 1, 2 and 4. An array such as [J is a reference and takes one slot.
        slot += (params[i] == QLatin1String("J") || params[i] == QLatin1String("D")) ? 2 : 1;
    }
    text += u')';
    methodText_ = text;
    methodTextBuilt_ = true;
    return text;
}

ThreadReference::ThreadReference(VirtualMachine* vm, quint64 id)
    : vm_(vm), id_(id)
{
}

ThreadReference::~ThreadReference() = default;

void ThreadReference::frames(QList<StackFrame*>& list)
{
    if (!framesFetched_ && vm_) {
        framesFetched_ = true;
        vm_->transport().threadFrames(this);
    }
    for (const auto& f : frames_)
        list.append(f.get());
}

void ThreadReference::addFrame(std::unique_ptr<StackFrame> frame)
{
    // Growth moves the unique_ptrs, not the frames, so pointers handed out by frames() stay valid.
    frames_.push_back(std::move(frame));
}

} // namespace jdwp
