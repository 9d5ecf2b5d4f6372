/*
 * Models a Java method or constructor as a symbol that can be filled from source or from a class
 * file descriptor, matched, copied and printed. Parameters come in through addParameter, which
 * enters named ones in the shared member index at once or leaves that to a later enterAsDeclared.
 * The count of entered parameters ties the rest together: copyFrom uses it to choose between
 * updating parameters in place and replacing them, and releaseMembers to decide whether the index
 * must be cleaned under the write lock. The text methods share appendParameterList, whose switches
 * give display text, source text or a signature key.
 */
#include "codemodel/MethodInfo.h"

#include "codemodel/ClassFileParser.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/DescriptorCache.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/SymbolsTable.h"
#include "codemodel/TypeArgument.h"

#include <algorithm>

MethodInfo::MethodInfo() : resultType(JavaType::NoType)
{
    name = String::emptyString();
}

MethodInfo::MethodInfo(const String& n, const JavaModifiers& m) : resultType(JavaType::NoType)
{
    assignUnchecked(name, n);
    modifiers = m;
}

MethodInfo::~MethodInfo()
{
    releaseMembers();
    // The body is dropped here by hand, because the implicit destruction of the member would come
    // after this lock has been given back.
    if (body) {
        // The body's statements hold syntax nodes of the model's trees (see ~CommonInfo).
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        body = nullptr;
    }
}

PackageInfo* MethodInfo::getPackage() const
{
    // A class answers with its own package field; any other parent is asked in turn, so the search
    // climbs until a class is met. A method without a parent has no package.
    const ClassInfo* cls = dynamic_cast<const ClassInfo*>(parent);
    if (cls)
        return cls->package;
    return parent ? parent->getPackage() : nullptr;
}

String MethodInfo::toString() const
{
    QString text = QString::fromStdString(accessFlagsText(modifiers.toAccessFlags(), 2));
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    text += resultType.toString().toCString() + QLatin1Char(' ') + getDisplayName().toCString();
    return String(text);
}

// Parameters are the only symbols a method adds itself, and they count as fields: a request
// without KindField gets nothing. Position and static filter play no part.
void MethodInfo::collectSymbols(SymbolsTable& target, VisitedSet&, VisitedMap&, int, int, int kinds, int, bool, int mode)
{
    if (!(kinds & KindField))
        return;
    for (const auto& parameter : parameters)
        target.add(LSymbolRef(parameter), mode);
}

namespace {
// Decides whether two type texts may mean the same type. "int" and "long" differ and have no dot,
// so they fail at once; "String" and "java.lang.String" differ but one is qualified, so
// typeNamesMatch decides. An empty text matches only another empty one.
bool parameterTypesMatch(const String& a, const String& b)
{
    QString x = a.toCString(), y = b.toCString();
    if (x == y)
        return true;
    if (x.isEmpty() || y.isEmpty() || (!x.contains(QLatin1Char('.')) && !y.contains(QLatin1Char('.'))))
        return false;
    return typeNamesMatch(a, b);
}
}

// A looser test than equals: name and parameter types must agree, while the result type and the
// modifiers are not looked at. Two null names count as the same name.
bool MethodInfo::matches(const LSymbol& other) const
{
    const MethodInfo* o = symbolCast<MethodInfo>(&other);
    if (!o)
        return false;
    if (name.isNull() != o->name.isNull() || (!name.isNull() && !name.equals(o->name)))
        return false;
    // The loop below advances the other list's iterator without an end check, so the counts must
    // be equal before it starts.
    if (getParameterCount() != o->getParameterCount())
        return false;
    auto theirs = o->parameters.begin();
    for (const FieldInfoRef& mine : parameters) {
        const JavaType& a = mine->type;
        const JavaType& b = (*theirs++)->type;
        // Equal texts match; only differing ones need the text rules.
        if (a.sameTextAs(b))
            continue;
        if (!parameterTypesMatch(a.toString(), b.toString()))
            return false;
    }
    return true;
}

bool MethodInfo::equals(const LSymbol& other) const
{
    const MethodInfo& o = symbolCast<MethodInfo>(other);
    if (!equalsCommon(o) || !resultType.equals(o.resultType) || getParameterCount() != o.getParameterCount())
        return false;
    auto theirs = o.parameters.begin();
    for (const FieldInfoRef& mine : parameters)
        if (!mine->equals(**theirs++))
            return false;
    return true;
}

void MethodInfo::copyFrom(const LSymbol& other)
{
    const MethodInfo& o = symbolCast<MethodInfo>(other);
    copyCommon(o);
    resultType = o.resultType;
    genericResultType = o.genericResultType;
    // Copying from itself must stop here: the replacing branch below would release the very
    // parameters it is about to read.
    if (&o == this)
        return;
    // Thrown types and the Code attribute come with the declaration; without them a
    // method read from a class file would lose its throws clause when it is declared.
    if (keepsParametersOf(o)) {
        // The same parameter names in the same places: each parameter takes its new
        // declaration where it stands, and its entry in the member index stays as it is
        // (the index knows a parameter by its name and its method).
        thrownTypes = o.thrownTypes;
        auto theirs = o.parameters.begin();
        for (const FieldInfoRef& parameter : parameters) {
            parameter->setInitializer(nullptr);
            parameter->copyFrom(**theirs++);
        }
    } else {
        // This has to come before the thrown types are assigned, since releaseMembers clears them
        // along with the parameters.
        releaseMembers();
        thrownTypes = o.thrownTypes;
        for (const auto& parameter : o.parameters) {
            // Each parameter is copied into a new object because addParameter makes this method
            // its parent; sharing the object would take it away from the other method.
            FieldInfoRef copy(new FieldInfo());
            copy->copyFrom(*parameter);
            addParameter(copy, true);
        }
    }
    // A source that carries no code leaves the code already held here untouched, so declaring a
    // method again from such a source does not lose it.
    if (o.codeInfo || !o.codeAttribute.empty()) {
        codeInfo = o.codeInfo;
        codeAttribute = o.codeAttribute;
    }
}

bool MethodInfo::keepsParametersOf(const MethodInfo& other) const
{
    if (parameters.size() != other.parameters.size())
        return false;
    int named = 0;
    auto theirs = other.parameters.begin();
    for (const FieldInfoRef& parameter : parameters) {
        const String& mine = parameter->name;
        const String& given = (*theirs++)->name;
        if (mine.isNull() != given.isNull() || (!mine.isNull() && !mine.equals(given)))
            return false;
        named += !mine.isNull();
    }
    // In-place reuse also needs every named parameter to be in the index already. With parameters
    // "x" and "y" and none entered, named is 2 against 0, so copyFrom replaces them and registers
    // the copies. With unnamed parameters only, it is 0 against 0 and they are reused.
    return named == enteredParameters;
}

// For parameters added with registerIt false, and to be called once: each call raises the count
// again, and a count above the number of named parameters makes keepsParametersOf answer false.
void MethodInfo::enterAsDeclared()
{
    // The parameters stay this method's own; the named ones enter the member index, as the
    // copies a declaration makes of them do.
    SymbolsTable& index = getGlobalMemberIndex();
    for (const auto& parameter : parameters)
        if (!parameter->name.isNull()) {
            index.addUnique(LSymbolRef(parameter));
            ++enteredParameters;
        }
}

void MethodInfo::reset(const String& newName)
{
    CommonInfo::reset(newName);
    resultType = JavaType(JavaType::NoType);
    releaseMembers();
    codeInfo = nullptr;
    codeAttribute = ByteBuffer();
    body = nullptr;
}

LSymbolRef MethodInfo::newInstance() const
{
    return LSymbolRef(new MethodInfo());
}

String MethodInfo::getResultTypeText(bool resolve) const
{
    String text = resolve ? resultType.toQualifiedString(getScopeParent()) : resultType.toString();
    return text + String(" ");
}

void MethodInfo::addParameter(const FieldInfoRef& parameter, bool registerIt)
{
    // The parent is set before the index sees the parameter, because the index tells parameters
    // apart by name and method.
    parameter->parent = this;
    parameters.add(parameter);
    if (registerIt && !parameter->name.isNull()) {
        getGlobalMemberIndex().addUnique(LSymbolRef(parameter));
        ++enteredParameters;
    }
}

// The new parameter stays out of the member index until enterAsDeclared enters it, and one with a
// null name is left out even then.
void MethodInfo::newParameter(const JavaModifiers& m, const String& n, const JavaType& t)
{
    addParameter(FieldInfoRef(new FieldInfo(n, m, t)), false);
}

void MethodInfo::setDescriptor(const String& descriptor)
{
    // Parsing goes into locals first, so a rejected text leaves both the parameters and the result
    // type unchanged. Accepted types are appended to the parameters already there.
    std::vector<JavaType> types;
    JavaType result(JavaType::NoType);
    bool isMethod = false;
    if (!DescriptorCache::parseMethod(descriptor, types, result, isMethod) || !isMethod)
        throw false;
    for (const JavaType& type : types)
        newParameter(JavaModifiers(), String::sharedNull(), type);
    resultType = result;
}

void MethodInfo::setDescriptor(const ConstPoolEntry& descriptor)
{
    // The parameters are copied straight from the cache's parsed form, the result type
    // straight into place (a descriptor that is no method's leaves it as it was).
    const std::vector<JavaType>* types = DescriptorCache::methodTypes(descriptor, resultType);
    if (!types)
        throw false;
    for (const JavaType& type : *types)
        newParameter(JavaModifiers(), String::sharedNull(), type);
}

void MethodInfo::setBody(const CodeUnitRef& newBody)
{
    // The old body is detached before the new one is attached, so it does not keep pointing at
    // this method. Setting the same body again also works, as its parent is restored below.
    if (body)
        body->parent = nullptr;
    body = newBody;
    if (!body) {
        // The method's position is taken from its body, so it goes back to the default when there
        // is none.
        position = PositionRecord();
        return;
    }
    body->parent = this;
    const PositionRecord* record = body->getPositionRecord();
    position = record ? *record : PositionRecord();
}

StringArray MethodInfo::getThrownTypes() const
{
    StringArray result(int_cast(thrownTypes.size()));
    for (size_t i = 0; i < thrownTypes.size(); ++i)
        result[int(i)] = String::fromStdString(thrownTypes[i]);
    return result;
}

void MethodInfo::appendParameterList(QString& text, bool typesOnly, bool resolve, bool numberUnnamed) const
{
    text += QLatin1Char('(');
    const int flags = resolve ? TextResolveTypes : 0;
    int i = 0;
    for (const auto& parameter : parameters) {
        if (typesOnly) {
            // The type alone: a parameter's modifiers (final, annotations) are no part of the
            // method's signature.
            text += parameter->getTypeText(resolve).toCString();
            if (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
        } else {
            text += parameter->toSourceText(flags | TextNoBody).toCString();
            // The number is the place in the whole list, not a count of unnamed parameters: an
            // unnamed one after a named one becomes a2.
            if (parameter->name.isNull() && numberUnnamed)
                text += QStringLiteral(" a%1").arg(i + 1);
        }
        text += QLatin1String(", ");
        ++i;
    }
    // Every parameter was followed by a comma and a blank; the last pair is cut off, and an empty
    // list stays "()".
    if (i > 0)
        text.chop(2);
    text += QLatin1Char(')');
}

String MethodInfo::getParameterListText(bool typesOnly, bool resolve) const
{
    QString text;
    appendParameterList(text, typesOnly, resolve, false);
    return String(text);
}

void MethodInfo::releaseMembers()
{
    thrownTypes.clear();
    // Nothing to take out of the index when no parameter entered it (a template's).
    if (enteredParameters == 0) {
        parameters.removeAll();
        return;
    }
    enteredParameters = 0;
    // The member index is shared with loader threads and parses: it changes under the model's
    // lock, also when a method that outlived the model's reference lets its parameters go.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    SymbolsTable& index = getGlobalMemberIndex();
    // Removal needs each parameter's name and parent intact, so the index is cleaned before the
    // list is emptied. The local reference keeps the parameter alive during the call.
    if (!index.isEmpty())
        for (int i = parameters.size() - 1; i >= 0; --i) {
            FieldInfoRef parameter = parameters.get(i);
            if (!parameter->name.isNull())
                index.remove(LSymbolRef(parameter));
        }
    parameters.removeAll();
}

void MethodInfo::setCodeInfo(const antlr_improved::RefCount<CodeInfo>& code)
{
    // Parsed code and kept bytes exclude each other: setting one form drops the other, so
    // getCodeInfo cannot return parsed code that newer bytes have replaced.
    codeInfo = code;
    codeAttribute = ByteBuffer();
}

void MethodInfo::setCodeAttribute(ByteBuffer bytes)
{
    codeInfo = nullptr;
    codeAttribute = std::move(bytes);
}

antlr_improved::RefCount<CodeInfo> MethodInfo::getCodeInfo() const
{
    if (codeInfo || codeAttribute.empty())
        return codeInfo;
    return readKeptCode(codeAttribute);
}

String MethodInfo::toDeclarationString(int flags) const
{
    QString text = CommonInfo::toDeclarationString(flags).toCString();
    appendTypeParameters(text, true);
    // A constructor has no result type in source; for other methods the result text ends with a
    // blank, so the name can follow directly.
    if (!isConstructor())
        text += getResultTypeText(flags & TextResolveTypes).toCString();
    return String(text);
}

String MethodInfo::getDisplayName() const
{
    QString text = displayNameCore().toCString();
    appendParameterList(text, false, false, false);
    return String(text);
}

String MethodInfo::toSourceText(int flags) const
{
    QString text = toDeclarationString(flags).toCString() + displayNameCore().toCString();
    // Unnamed parameters get numbers here, unlike in getDisplayName, because a method with a body
    // needs a name for each.
    appendParameterList(text, false, false, true);
    if (flags & TextNoBody)
        return String(text);
    text += QLatin1String("\r\n{\r\n");
    // Only plain void goes without a return statement; any other type returns its default value.
    if (!(resultType.kind == JavaType::Void && resultType.dimensions == 0))
        text += QLatin1String("return ") + resultType.defaultValueText().toCString() + QLatin1String(";\r\n");
    text += QLatin1Char('}');
    return String(text);
}

// Built from the name and the resolved parameter types only, so renaming a parameter or changing
// its modifiers or the result type leaves the key as it was.
String MethodInfo::getSignatureKey() const
{
    QString text = name.isNull() ? QString() : name.toCString();
    appendParameterList(text, true, true, false);
    return String(text);
}

int compareMethods(const MethodInfo& a, const MethodInfo& b, bool ignoreNames)
{
    // The operands are swapped, so names order in reverse: for a "add" and b "get" the result is
    // positive. Parameter counts below go upwards instead, one parameter giving a negative result
    // against two.
    int c = b.name.toCString().compare(a.name.toCString());
    if (c != 0 && !ignoreNames)
        return c;
    if (a.getParameterCount() != b.getParameterCount())
        return a.getParameterCount() - b.getParameterCount();
    for (int i = 0; i < a.getParameterCount(); ++i) {
        String A = a.getParameterType(i).toString(), B = b.getParameterType(i).toString();
        int r = B.toCString().compare(A.toCString());
        // The text order counts only when the types do not match; types that typeNamesMatch
        // accepts are passed over although their texts differ.
        if (!parameterTypesMatch(A, B))
            return r;
    }
    return 0;
}
