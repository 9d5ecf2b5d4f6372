/*
 * Manages the data that declaration symbols share and carries it through comparison, copying,
 * reset and display. Two links reach outside the object: the syntax node, which can point back to
 * its code unit, and the type parameters, which can be entered in the global member index. A flag
 * records that second link, so copying and reset withdraw the parameters before they change the
 * list.
 */
#include "codemodel/CommonInfo.h"

#include "codemodel/SymbolsLockState.h"
#include "codemodel/SymbolsTable.h"
#include "codemodel/TypeParameterInfo.h"

#include <optional>

CommonInfo::CommonInfo() = default;

CommonInfo::~CommonInfo()
{
    // A symbol can outlive the model's own reference: a window or a task still holds it when
    // a parse removes it, and lets it go later on its own thread. What it shares with the
    // model goes under the model's lock: its syntax node (whose count is not atomic, and whose
    // tree a parse on another thread may be releasing) and its entries in the member index.
    std::optional<SymbolsLockState::WriteLock> lock;
    if (astNode || typeParametersRegistered)
        lock.emplace(getSymbolsLockState());
    // The back link is cleared only when it still names this object; a node that has passed to
    // another unit keeps its link.
    if (astNode && astNode->getCodeUnit() == this)
        astNode->setCodeUnit(nullptr);
    unregisterTypeParameters();
    // Released by hand because the lock is a local: it ends with this body, before the members are
    // destroyed, so the node would otherwise be let go outside the lock.
    astNode = nullptr;
}

bool CommonInfo::equals(const LSymbol& other) const
{
    return equalsCommon(symbolCast<CommonInfo>(other));
}

// Modifiers are compared as access flags. Line, column, type parameters and attributes take no
// part in the checks made here.
bool CommonInfo::equalsCommon(const CommonInfo& o) const
{
    return LSymbol::equals(o) && deprecated == o.deprecated && synthetic == o.synthetic
        && modifiers.toAccessFlags() == o.modifiers.toAccessFlags() && markCount == o.markCount;
}

void CommonInfo::copyFrom(const LSymbol& other)
{
    copyCommon(symbolCast<CommonInfo>(other));
}

void CommonInfo::copyCommon(const CommonInfo& o)
{
    LSymbol::copyFrom(o);
    // Copying onto itself must skip this block, since clearing the source's node would clear this
    // object's own.
    if (&o != this) {
        astNode = o.astNode;
        // The node moves although the source is const: afterwards getAstStart and getAstEnd of the
        // source return false.
        const_cast<CommonInfo&>(o).astNode = nullptr;
        markCount = o.markCount;
    }
    modifiers = o.modifiers;
    attributes = o.attributes;
    // Has to run before the list is replaced, because it walks typeParameters to find the index
    // entries to remove. The copy ends unregistered.
    unregisterTypeParameters();
    typeParameters = o.typeParameters;
    line = o.line;
    column = o.column;
    nameLength = o.nameLength;
    deprecated = o.deprecated;
    synthetic = o.synthetic;
}

void CommonInfo::reset(const String& newName)
{
    LSymbol::reset(newName);
    astNode = nullptr;
    markCount = 0;
    modifiers = JavaModifiers();
    attributes.removeAll();
    unregisterTypeParameters();
    typeParameters.removeAll();
    line = column = nameLength = 0;
    deprecated = synthetic = false;
}

LSymbolRef CommonInfo::newInstance() const
{
    return LSymbolRef(new CommonInfo());
}

// The flags strip a local copy, so the symbol keeps its modifiers. A non-empty result ends in a
// blank: public static with TextNoAccess gives "static ", public alone gives an empty string.
String CommonInfo::toDeclarationString(int flags) const
{
    JavaModifiers m = modifiers;
    if (flags & TextNoAccess) {
        m.clear(JavaModifiers::Public);
        m.clear(JavaModifiers::Private);
        m.clear(JavaModifiers::Protected);
    }
    if (flags & TextNoAbstract)
        m.clear(JavaModifiers::Abstract);
    QString text = m.toString().toCString();
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    return String(text);
}

bool CommonInfo::getAstStart(int& l, int& c) const
{
    return astNode && astNode->getStart(l, c);
}

bool CommonInfo::getAstEnd(int& l, int& c) const
{
    return astNode && astNode->getEnd(l, c);
}

bool CommonInfo::isConstructor() const
{
    return !name.isNull() && name.toCString() == QLatin1String("<init>");
}

bool CommonInfo::isStaticInitializer() const
{
    return !name.isNull() && name.toCString() == QLatin1String("<clinit>");
}

void CommonInfo::addTypeParameter(const antlr_improved::RefCount<TypeParameterInfo>& parameter)
{
    typeParameters.add(parameter);
}

// A second call returns at once, so parameters have to be added before the first one to reach the
// index.
void CommonInfo::registerTypeParameters()
{
    if (typeParametersRegistered)
        return;
    SymbolsTable& index = getGlobalMemberIndex();
    if (!index.isEmpty()) {
        for (const auto& parameter : typeParameters) {
            parameter->parent = this;
            index.addUnique(LSymbolRef(parameter));
        }
    }
    typeParametersRegistered = true;
}

void CommonInfo::unregisterTypeParameters()
{
    if (!typeParametersRegistered)
        return;
    SymbolsTable& index = getGlobalMemberIndex();
    if (!index.isEmpty())
        for (int i = typeParameters.size() - 1; i >= 0; --i)
            index.remove(LSymbolRef(typeParameters.get(i)));
    typeParametersRegistered = false;
}

void CommonInfo::appendTypeParameters(QString& text, bool trailingBlank) const
{
    if (typeParameters.isEmpty())
        return;
    text += QLatin1Char('<');
    bool first = true;
    for (const auto& parameter : typeParameters) {
        if (!first)
            text += QLatin1String(", ");
        first = false;
        text += parameter->getDisplayName().toCString();
    }
    text += QLatin1Char('>');
    if (trailingBlank)
        text += QLatin1Char(' ');
}

// A constructor shows its owner's name, or its own internal name when the parent is not a symbol;
// other methods show the bare name. The remaining kinds append their type parameters, so Box with
// a parameter T bounded by Number reads Box<T extends Number>.
String CommonInfo::displayNameCore() const
{
    if (getKind() == KindMethod && isConstructor()) {
        const LSymbol* owner = dynamic_cast<const LSymbol*>(parent);
        return owner ? owner->name : name;
    }
    if (getKind() == KindMethod)
        return name;
    if (name.isNull())
        return name;
    QString text = name.toCString();
    appendTypeParameters(text, false);
    return String(text);
}

// ---- TypeParameterInfo

TypeParameterInfo::TypeParameterInfo(const String& n, const String& b) : bounds(b)
{
    name = n;
}

String TypeParameterInfo::getDisplayName() const
{
    if (bounds.isNull())
        return name;
    return name + String(" extends ") + bounds;
}

String TypeParameterInfo::getSignatureText(bool) const
{
    return toDeclarationString(TextNoAccess) + String("<") + getDisplayName() + String(">");
}
