/*
 * Keeps a method's line table and splits its signature into argument types. Each added location
 * goes into an owning list and an index by code position, which later finds the location covering
 * a position. The declaring type supplies the virtual machine that resolves argument types.
 */
#include "rundebug/jdwp/Method.h"

#include "rundebug/jdwp/JdwpProtocol.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QStringList>

namespace jdwp {

Method::Method(quint64 id, const QString& name, const QString& signature, int modifiers)
    : id_(id), name_(name), signature_(signature), modifiers_(modifiers)
{
}

Method::~Method() = default;

bool Method::isStatic() const
{
    return (modifiers_ & ModifierStatic) != 0;
}

Location* Method::addLocation(quint64 codeIndex, int line)
{
    auto location = std::make_unique<Location>(this, codeIndex, line);
    Location* loc = location.get();
    locations_.push_back(std::move(location));
    byCodeIndex_[codeIndex] = loc;
    if (declaringType_)
        declaringType_->addLineLocation(loc);
    // Compared by code index, so locations may be added in any order.
    if (!first_ || codeIndex < first_->codeIndex())
        first_ = loc;
    if (!last_ || codeIndex > last_->codeIndex())
        last_ = loc;
    return loc;
}

Location* Method::locationOfCodeIndex(quint64 codeIndex) const
{
    // Finds the entry at or before the index: with entries at 0, 5 and 9, index 7 lands on 9 and
    // steps back to 5.
    auto it = byCodeIndex_.upper_bound(codeIndex);
    if (it == byCodeIndex_.begin())
        return nullptr;
    return std::prev(it)->second;
}

QStringList Method::argumentSignatures(const QString& signature)
{
    QStringList result;
    const qsizetype open = signature.indexOf(u'(');
    if (open < 0)
        return result;
    qsizetype i = open + 1;
    while (i < signature.size() && signature[i] != u')') {
        const qsizetype start = i;
        // Array brackets stay with their element: "([ILjava/lang/String;J)V" gives "[I",
        // "Ljava/lang/String;" and "J".
        while (i < signature.size() && signature[i] == u'[')
            ++i;
        if (i >= signature.size())
            break;
        if (signature[i] == u'L') {
            const qsizetype end = signature.indexOf(u';', i);
            if (end < 0)
                break;
            i = end + 1;
        } else {
            ++i;
        }
        result.append(signature.mid(start, i - start));
    }
    return result;
}

void Method::argumentTypes(QList<Type*>& list) const
{
    VirtualMachine* vm = declaringType_ ? declaringType_->virtualMachine() : nullptr;
    // Without a virtual machine each argument still adds a null, so the count matches the
    // signature.
    for (const QString& sig : argumentSignatures(signature_))
        list.append(vm ? vm->typeOf(sig) : nullptr);
}

} // namespace jdwp
