/*
 * Models a variable as a symbol with a type and an initial value that it owns and deletes. The
 * text functions build on one another: getTypeText renders the type, toDeclarationString puts it
 * after the base class's text, and getSignatureText and toSourceText append the initializer to
 * theirs. copyFrom moves the initializer out of its source, so after a copy the source has none.
 */
#include "codemodel/FieldInfo.h"

#include <utility>

FieldInfo::FieldInfo() : type(JavaType::NoType)
{
    name = String::emptyString();
}

FieldInfo::FieldInfo(const String& n, const JavaModifiers& m, const JavaType& t) : type(t)
{
    assignUnchecked(name, n);
    modifiers = m;
}

FieldInfo::~FieldInfo()
{
    delete initializer;
}

// The generic type and the initial value take no part in the comparison made here.
bool FieldInfo::equals(const LSymbol& other) const
{
    const FieldInfo& o = symbolCast<FieldInfo>(other);
    return type.equals(o.type) && equalsCommon(o);
}

void FieldInfo::copyFrom(const LSymbol& other)
{
    const FieldInfo& o = symbolCast<FieldInfo>(other);
    copyCommon(o);
    type = o.type;
    genericType = o.genericType;
    // The declaring template hands over its constant value, like its syntax node;
    // otherwise every constant read from a class file would be lost on declaration.
    if (&o != this && o.initializer)
        setInitializer(std::exchange(const_cast<FieldInfo&>(o).initializer, nullptr));
}

void FieldInfo::reset(const String& newName)
{
    CommonInfo::reset(newName);
    type = JavaType(JavaType::NoType);
}

LSymbolRef FieldInfo::newInstance() const
{
    return LSymbolRef(new FieldInfo());
}

String FieldInfo::getTypeText(bool resolve) const
{
    String text = resolve ? type.toQualifiedString(getScopeParent()) : type.toString();
    // The separating space is added only when a name can follow it.
    if (!name.isNull())
        text += String(" ");
    return text;
}

String FieldInfo::toDeclarationString(int flags) const
{
    return CommonInfo::toDeclarationString(flags) + getTypeText(flags & TextResolveTypes);
}

String FieldInfo::getDisplayName() const
{
    if (name.isNull())
        return String::emptyString();
    return displayNameCore();
}

void FieldInfo::appendInitializer(QString& text) const
{
    if (initializer)
        text += QLatin1String(" = ") + initializer->toString().toCString();
}

String FieldInfo::getSignatureText(bool withoutQualifier) const
{
    QString text = LSymbol::getSignatureText(withoutQualifier).toCString();
    appendInitializer(text);
    return String(text);
}

String FieldInfo::toSourceText(int flags) const
{
    // The semicolon has to follow the initializer, so the base text is requested with TextNoBody
    // and the caller's own flags decide about the semicolon afterwards.
    QString text = LSymbol::toSourceText(flags | TextNoBody).toCString();
    appendInitializer(text);
    if (!(flags & TextNoBody))
        text += QLatin1Char(';');
    return String(text);
}

void FieldInfo::setInitializer(Object* value)
{
    // Setting the value already held must not delete it, or the field would keep a dangling
    // pointer.
    if (value == initializer)
        return;
    delete initializer;
    initializer = value;
}
