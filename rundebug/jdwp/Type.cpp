/*
 * Turns JNI signatures into Java type names and loads the details of a debuggee type through the
 * transport when they are first needed. Fields, source name and superclass are asked for once,
 * even if the request fails, while the method list is asked for until it succeeds. Adding a method
 * also reads its line table, which feeds the line map, so a line can be looked up only after the
 * methods are loaded.
 */
#include "rundebug/jdwp/Type.h"

#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/VirtualMachine.h"

namespace jdwp {

Type::Type(const QString& signature)
    : signature_(signature)
{
}

Type::~Type() = default;

// The leading brackets are counted first and written back after the element name: "[[I" with
// length 5 gives "int[5][]", without a length "int[][]". An empty signature or an unknown letter
// gives an empty element name.
QString Type::signatureToTypeName(const QString& signature, int length)
{
    int dims = 0;
    while (dims < signature.size() && signature[dims] == u'[')
        ++dims;
    QString name;
    const QChar letter = dims < signature.size() ? signature[dims] : QChar();
    switch (letter.unicode()) {
    case 'B': name = QStringLiteral("byte"); break;
    case 'C': name = QStringLiteral("char"); break;
    case 'D': name = QStringLiteral("double"); break;
    case 'F': name = QStringLiteral("float"); break;
    case 'I': name = QStringLiteral("int"); break;
    case 'J': name = QStringLiteral("long"); break;
    case 'S': name = QStringLiteral("short"); break;
    case 'V': name = QStringLiteral("void"); break;
    case 'Z': name = QStringLiteral("boolean"); break;
    case 'L': {
        const qsizetype end = signature.indexOf(u';', dims);
        // In "[Ljava/lang/String;" dims is 1 and the semicolon stands at 18, so 16 characters are
        // taken from position 2. Without a semicolon the rest of the signature is the name.
        name = signature.mid(dims + 1, end < 0 ? -1 : end - dims - 1);
        name.replace(u'/', u'.');
        break;
    }
    default:
        break;
    }
    for (int d = 0; d < dims; ++d) {
        if (d == 0 && length != -1)
            name += QStringLiteral("[%1]").arg(length);
        else
            name += QStringLiteral("[]");
    }
    return name;
}

QString Type::simpleName(const QString& typeName)
{
    const qsizetype dot = typeName.lastIndexOf(u'.');
    return dot < 0 ? typeName : typeName.mid(dot + 1);
}

ReferenceType::ReferenceType(VirtualMachine* vm, const QString& signature, quint8 tag, quint64 id)
    : Type(signature), vm_(vm), id_(id), tag_(tag)
{
}

ReferenceType::~ReferenceType() = default;

JdwpTransport& ReferenceType::transport() const
{
    return vm_->transport();
}

// Absent is final: it replaces either other state, and a later positive note changes only an
// unknown one.
void ReferenceType::noteDebugInfo(bool present)
{
    if (!present)
        debugInfo_ = DebugInfoAbsent;
    else if (debugInfo_ == DebugInfoUnknown)
        debugInfo_ = DebugInfoPresent;
}

QString ReferenceType::sourceName()
{
    if (!sourceFetched_) {
        sourceFetched_ = true;
        noteDebugInfo(transport().referenceTypeSourceFile(this) == 0);
    }
    return sourceName_;
}

void ReferenceType::fetchFields()
{
    if (fieldsFetched_)
        return;
    fieldsFetched_ = true;
    transport().referenceTypeFields(this);
}

void ReferenceType::addField(std::unique_ptr<Field> field)
{
    if (field->isStatic())
        staticFields_.push_back(std::move(field));
    else
        instanceFields_.push_back(std::move(field));
}

void ReferenceType::staticFields(QList<Field*>& list)
{
    fetchFields();
    for (const auto& f : staticFields_)
        list.append(f.get());
}

void ReferenceType::instanceFields(QList<Field*>& list)
{
    fetchFields();
    for (const auto& f : instanceFields_)
        list.append(f.get());
}

const std::vector<std::unique_ptr<Method>>& ReferenceType::methods()
{
    // The flag is set only after the request returns, so code that runs within it must not call
    // methods(), which would send a second one.
    if (!methodsFetched_ && vm_)
        methodsFetched_ = transport().referenceTypeMethods(this) == 0;
    return methods_;
}

void ReferenceType::addMethod(std::unique_ptr<Method> method)
{
    Method* m = method.get();
    // This has to come before the line table is read, because its entries reach addLineLocation()
    // through the method's declaring type.
    m->setDeclaringType(this);
    methods_.push_back(std::move(method));
    // A method without a line table (native, abstract, or compiled without lines) loses
    // only its own locations.
    if (transport().methodLineTable(m) != 0)
        m->setLineTableAbsent();
    else
        noteDebugInfo(true);
}

Method* ReferenceType::methodById(quint64 id)
{
    // With 4-byte method ids only the low 32 bits count, so 0xffffffff80000001 and 0x80000001 name
    // the same method.
    const bool narrow = vm_ && vm_->idSizes().method == 4;
    for (const auto& m : methods()) {
        if (narrow ? quint32(m->id()) == quint32(id) : m->id() == id)
            return m.get();
    }
    return nullptr;
}

void ReferenceType::addLineLocation(Location* location)
{
    lineMap_[location->lineNumber()].append(location);
}

void ReferenceType::locationsOfLine(QList<Location*>& list, int line)
{
    // Called before the line map is searched, since loading the methods is what fills the map.
    const auto& all = methods();
    auto it = lineMap_.constFind(line);
    if (it != lineMap_.constEnd()) {
        list.append(*it);
        return;
    }
    // A line without code moves to the next line with code of the method around it. The
    // method's line range is taken from its lowest and highest lines: the entry with the
    // highest code index can stand on an earlier line (a loop condition at the bottom).
    for (const auto& m : all) {
        int lowest = -1, highest = -1;
        for (const auto& loc : m->locations()) {
            if (lowest == -1 || loc->lineNumber() < lowest)
                lowest = loc->lineNumber();
            if (highest == -1 || loc->lineNumber() > highest)
                highest = loc->lineNumber();
        }
        if (lowest == -1 || lowest >= line || highest <= line)
            continue;
        int next = -1;
        for (const auto& loc : m->locations()) {
            if (loc->lineNumber() > line && (next == -1 || loc->lineNumber() < next))
                next = loc->lineNumber();
        }
        // Takes all locations of that line in the class, not just this method's; the first method
        // that fits ends the search.
        list.append(lineMap_.value(next));
        return;
    }
}

void ReferenceType::fetchStaticValues()
{
    if (staticValuesFetched_)
        return;
    staticValuesFetched_ = true;
    QList<Field*> fields;
    staticFields(fields);
    if (!fields.isEmpty())
        transport().referenceTypeGetValues(this);
}

ClassType* ClassType::superclass()
{
    // java.lang.Object is never asked about. A failed request leaves null too, so walks up the
    // chain end there in the same way.
    if (!superclassAsked_ && signature_ != QLatin1String("Ljava/lang/Object;")) {
        superclassAsked_ = true;
        transport().classTypeSuperclass(this);
    }
    return superclass_;
}

ArrayType::ArrayType(VirtualMachine* vm, const QString& signature, quint64 id)
    : ReferenceType(vm, signature, TypeTag::Array, id)
{
    // The component of "[[I" is the type of "[I", not of "I"; a lone "[" has none.
    if (vm && signature.size() > 1)
        component_ = vm->typeOf(signature.mid(1));
}

} // namespace jdwp
