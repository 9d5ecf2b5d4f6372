/*
 * Works out the type of a Java expression step by step, as its names, dots, calls and indexes are
 * fed in. Each step leaves either a symbol in denoted or a bare type, with the scope its names
 * resolve in as context. enterMemberScope turns that result into the class to search next and
 * saves the receiver, whose type arguments setMemberType later puts in place of type variables. A
 * name that may belong to a package is collected in type.name under the PackagePrefix state until
 * a class is found. The flags tell which step may follow, so their order of change matters.
 */
#include "codemodel/ExpressionType.h"

#include "codemodel/ClassEntry.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/ScopeLookup.h"
#include "codemodel/TypeArgument.h"
#include "codemodel/TypeParameterInfo.h"

#include "foundation/ExactFirstCast.h"

namespace {
CodeUnit* scopeParentOf(const LSymbolRef& symbol)
{
    return symbol ? symbol->getScopeParent() : nullptr;
}

// The index of a type variable among a class's type parameters; -1 when it is none.
int typeParameterIndex(const CommonInfo* owner, const QString& name)
{
    if (!owner)
        return -1;
    int index = 0;
    for (const auto& parameter : owner->typeParameters) {
        if (parameter && !parameter->name.isNull() && parameter->name.toCString() == name)
            return index;
        // Null parameters are counted too, so that the index stays the position of the type
        // argument.
        ++index;
    }
    return -1;
}

// A type variable's name, or empty: a one-part class name without arguments.
QString variableName(const JavaType& type)
{
    // Goes by shape alone: String gives String and T[] gives T, so replaceVariables asks
    // typeParameterIndex whether the name really is a variable.
    if (type.kind != JavaType::ClassType || type.name.size() != 1 || type.firstArgument)
        return QString();
    return type.name.last().toCString();
}

// The value the receiver's argument at index gives a type variable; NoType when unknown.
JavaType argumentAt(const JavaType& receiver, int index)
{
    const antlr_improved::RefCount<TypeArgument>& argument = index == 0 ? receiver.firstArgument : receiver.secondArgument;
    // A type carries two argument slots, so the third and later parameters of a class have no
    // value here.
    if (index < 0 || index > 1 || !argument)
        return JavaType(JavaType::NoType);
    if (argument->wildcard.isNull())
        return argument->type;
    // ? extends B reads as B; ? and ? super B give nothing better than the erasure.
    if (!argument->boundKeyword.isNull() && argument->boundKeyword.toCString() == QLatin1String("extends"))
        return argument->bound;
    return JavaType(JavaType::NoType);
}

// A type argument slot holding the given type.
antlr_improved::RefCount<TypeArgument> argumentOf(const JavaType& type)
{
    antlr_improved::RefCount<TypeArgument> argument(new TypeArgument());
    argument->type = type;
    return argument;
}

// Type with the type variables of cls (one level into its arguments) replaced by the
// arguments of clsType, the same class as used; a variable without a known value leaves its
// argument open (null), or stays as it is at the top level.
JavaType replaceVariables(const JavaType& type, const CommonInfo* cls, const JavaType& clsType, bool* replaced)
{
    const QString name = variableName(type);
    if (!name.isEmpty()) {
        const int index = typeParameterIndex(cls, name);
        JavaType value = argumentAt(clsType, index);
        if (index < 0 || value.kind == JavaType::NoType)
            return type;
        // Both sides count: T[] with T standing for String[] has 1 + 1 dimensions and becomes
        // String[][].
        value.dimensions += type.dimensions;
        if (replaced)
            *replaced = true;
        return value;
    }
    // Type arguments are shared between copies of a type, so the slots of this copy are pointed at
    // new arguments and the old ones are never written to. With T known as String, List<T> becomes
    // List<String>.
    JavaType result = type;
    for (antlr_improved::RefCount<TypeArgument>* slot : {&result.firstArgument, &result.secondArgument}) {
        if (!*slot || !(*slot)->wildcard.isNull())
            continue;
        const int index = typeParameterIndex(cls, variableName((*slot)->type));
        if (index < 0)
            continue;
        JavaType value = argumentAt(clsType, index);
        *slot = value.kind == JavaType::NoType ? antlr_improved::RefCount<TypeArgument>() : argumentOf(value);
    }
    return result;
}

// The type of `from` (used as fromType) seen as its supertype owner: owner's name with the
// arguments the supertype clauses pass up; NoType when owner is no supertype.
JavaType viewAsSupertype(ClassInfo* from, const JavaType& fromType, const ClassInfo* owner, int depth)
{
    // The depth limit ends the walk on circular supertypes (A extends B, B extends A), since the
    // check in the loop only catches a class that names itself.
    if (!from || depth > 12)
        return JavaType(JavaType::NoType);
    if (from == owner)
        return fromType;
    for (const JavaType& written : from->genericSupertypes) {
        ClassInfoRef super = resolveClassName(from, written.name, nullptr);
        if (!super || super.get() == from)
            continue;
        // The arguments are passed up one level at a time: for Sub<E> extends Box<E> seen as
        // Sub<String>, the clause Box<E> becomes Box<String> before the walk goes on. The first
        // path that reaches owner wins.
        JavaType view = viewAsSupertype(super.get(), replaceVariables(written, from, fromType, nullptr), owner, depth + 1);
        if (view.kind != JavaType::NoType)
            return view;
    }
    return JavaType(JavaType::NoType);
}

// Replaces the type variables of owner in type by what the receiver's arguments make of
// them, through the supertypes between the receiver's class and owner; substituted tells
// whether the top level was replaced.
JavaType substituteVariables(const JavaType& type, const ClassInfo* owner, ClassInfo* receiverClass, const JavaType& receiver,
                             bool* substituted)
{
    if (!receiverClass || !owner)
        return type;
    const JavaType view = viewAsSupertype(receiverClass, receiver, owner, 0);
    if (view.kind == JavaType::NoType)
        return type;
    return replaceVariables(type, owner, view, substituted);
}

ClassInfoRef asClass(const LSymbolRef& symbol)
{
    if (!symbol)
        return nullptr;
    if (ClassStub* stub = dynamic_cast<ClassStub*>(symbol.get()))
        return stub->entry ? stub->entry->getClassInfo() : ClassInfoRef();
    return ClassInfoRef(symbol);
}
}

void ExpressionType::setContext(CodeUnit* unit, int options)
{
    context = CodeUnitRef(unit);
    lookupOptions = options;
    flags &= ~(MemberScopeEntered | PrefixOpen);
}

// Gives the expression the type of a field or of a method's result, seen through the receiver that
// enterMemberScope saved. For a List<String> receiver, a generic result E is read as String;
// without a generic type from a class file, the declared one is used.
void ExpressionType::setMemberType(const JavaType& declared, const JavaType& generic, const LSymbolRef& member)
{
    CodeUnit* scope = scopeParentOf(member);
    const bool fromClassFile = generic.kind != JavaType::NoType;
    const JavaType& written = fromClassFile ? generic : declared;
    // Locals and parameters belong to no class: their types are as declared. (A statement's
    // local is told by its scope, without the cast, which fails slowly.)
    ClassInfo* owner = member && member->parent && !member->parent->isStatementScope() ? dynamic_cast<ClassInfo*>(member->parent)
                                                                                        : nullptr;
    // Primitive types hold no variables, so they too are taken as declared.
    if (!owner || written.kind != JavaType::ClassType) {
        setType(declared, scope);
        return;
    }
    // The receiver's class, or, for a member used without one, the class the use is in (its
    // own type variables standing for themselves).
    ClassInfo* lookedIn = dynamic_cast<ClassInfo*>(receiverClass.get());
    JavaType receiverType = receiver;
    // No receiver class was saved: the member was named alone, or after this, super or a class
    // name.
    const bool unqualified = !lookedIn;
    if (unqualified) {
        lookedIn = origin ? origin->getEnclosingClass() : nullptr;
        receiverType = JavaType(JavaType::ClassType);
        if (lookedIn) {
            int index = 0;
            for (const auto& parameter : lookedIn->typeParameters) {
                // Each variable is made its own argument, so inside Sub<E> extends Box<E> an
                // inherited field of type T reads as E. Only the first two fit the slots.
                if (parameter && index < 2) {
                    JavaType variable(JavaType::ClassType);
                    variable.name = QualifiedName(parameter->name);
                    (index == 0 ? receiverType.firstArgument : receiverType.secondArgument) = argumentOf(variable);
                }
                ++index;
            }
        }
    }
    bool substituted = false;
    JavaType result = substituteVariables(written, owner, lookedIn, receiverType, &substituted);
    // A replaced type is named in the words of the receiver's arguments, which the member's own
    // class may be unable to resolve, so its names are looked up from the receiver's side.
    if (substituted)
        scope = unqualified ? origin.get() : receiverScope ? receiverScope.get() : scope;
    // A type variable left open reads as its erasure, which only the descriptor knows.
    if (!substituted && fromClassFile && !variableName(result).isEmpty())
        result = declared;
    // The member may be denoted itself, as applyCall passes it, and setType clears that; nothing
    // may read it after this call.
    setType(result, scope);
}

// Makes the expression a bare value of the type, with names resolved in unit. The state is left
// alone, so a caller that needs another one sets it.
void ExpressionType::setType(const JavaType& newType, CodeUnit* unit)
{
    setContext(unit, OrdinaryAccess);
    flags &= ~Untyped;
    // Copied before denoted is released, because newType may be a part of the symbol that denoted
    // keeps alive.
    type = newType;
    denoted = nullptr;
    flags |= HasType;
}

// Makes the expression stand for a symbol. Only a field brings a type at once; a method gets one
// from applyCall, and a class is searched through denoted.
void ExpressionType::setSymbol(const LSymbolRef& given)
{
    LSymbolRef symbol = given;
    // Stubs have the class kind; testing it first spares most symbols the cast.
    if (symbol && (symbol->getKind() & CodeUnit::KindClass) && dynamic_cast<ClassStub*>(symbol.get()))
        if (ClassInfoRef cls = asClass(symbol))
            symbol = LSymbolRef(cls);
    if (symbol && (symbol->getKind() & CodeUnit::KindField)) {
        // Nearly every symbol of the field kind is a field itself.
        const FieldInfo* field = exactFirstCast<const FieldInfo>(symbol.get());
        if (field)
            setMemberType(field->type, field->genericType, symbol);
        else
            setType(JavaType(JavaType::NoType), scopeParentOf(symbol));
    } else {
        // This also drops the context, so later steps on a class or method must work from denoted
        // or origin.
        setType(JavaType(JavaType::Void), nullptr);
    }
    // Set last, since setType and setMemberType both clear denoted.
    denoted = symbol;
    state = Plain;
    if (!symbol)
        flags &= ~HasType;
}

// Forgets the result but keeps context, lookupOptions and the receiver, which enterMemberScope
// sets just before it calls this. Untyped is kept too, so callers drop it themselves.
void ExpressionType::clear()
{
    type = JavaType(JavaType::Void);
    denoted = nullptr;
    flags &= ~(MemberScopeEntered | HasType | PrefixOpen);
    state = Plain;
}

void ExpressionType::setFromTypeText(const String& typeText)
{
    setFromType(JavaType::fromString(typeText));
}

void ExpressionType::setFromType(const JavaType& t)
{
    if (t.kind == JavaType::NoType)
        clear();
    else
        setType(t, origin.get());
    flags &= ~Untyped;
}

void ExpressionType::typeStringLiteral()
{
    // The lookup needs Untyped or an entered scope, so the flag may be cleared only afterwards.
    setSymbol(lookupMember(String("String")));
    flags &= ~Untyped;
    // Marks an instance of the class rather than its name, so that a following selector searches
    // with ValueAccess.
    state = ClassValue;
}

void ExpressionType::typeClassLiteral()
{
    // Resolved before setSymbol, which drops the context.
    ClassInfoRef cls = context ? resolveClassName(context.get(), QualifiedName(String("java.lang.Class")), nullptr) : ClassInfoRef();
    if (cls) {
        setSymbol(LSymbolRef(cls));
        state = ClassValue;
    } else {
        clear();
    }
    flags &= ~Untyped;
}

void ExpressionType::typeThisOrSuper(int newState)
{
    ClassInfo* cls = nullptr;
    // Accepted at the start of an expression or after an entered scope, as in Outer.this. In a
    // static context the symbol stays null.
    if (context && !context->isStaticContext() && (flags & (MemberScopeEntered | Untyped)))
        cls = context->getEnclosingClass();
    setSymbol(LSymbolRef(cls));
    // setSymbol resets the state to Plain, so the new one has to follow it.
    if (cls)
        state = newState;
}

void ExpressionType::takeClassInstance()
{
    enterMemberScope();
    // StaticAccess here means that a plain class name came before; it now becomes a value of that
    // class. Whatever else came before is cleared.
    if (lookupOptions == StaticAccess) {
        setSymbol(LSymbolRef(getResolvedClass()));
        state = ClassValue;
    } else {
        clear();
    }
    flags &= ~Untyped;
}

// Turns a denoted method into its result type, after which denoted is empty and the expression is
// a plain value. Applied to anything but a method, it clears the expression.
void ExpressionType::applyCall()
{
    if (denoted && (denoted->getKind() & CodeUnit::KindMethod)) {
        const MethodInfo* method = dynamic_cast<const MethodInfo*>(denoted.get());
        if (method)
            setMemberType(method->resultType, method->genericResultType, denoted);
        else
            setType(JavaType(JavaType::NoType), scopeParentOf(denoted));
    } else {
        clear();
    }
    flags &= ~Untyped;
}

void ExpressionType::applyIndex()
{
    // String[][] goes from 2 dimensions to 1; a type without dimensions falls to -1 and is
    // cleared.
    type.dimensions -= 1;
    if (type.kind == JavaType::NoType || type.dimensions < 0)
        clear();
    else if (denoted)
        setType(JavaType(type), scopeParentOf(denoted));
    flags &= ~Untyped;
}

void ExpressionType::enterMemberScope()
{
    if (state == PackagePrefix) {
        // The first dot after a package name only opens the prefix for the next name. A second dot
        // with no name between falls through and leaves a scope without context, where nothing is
        // found.
        if (!(flags & PrefixOpen)) {
            flags |= PrefixOpen;
            return;
        }
        setContext(nullptr, OrdinaryAccess);
    } else {
        // Only a plain value has type arguments to hand to its members. For class names, this and
        // super the receiver stays blank, and setMemberType then reads the member as one used
        // without a receiver.
        const bool value = state == Plain && !(denoted && (denoted->getKind() & CodeUnit::KindClass));
        receiver = value ? type : JavaType(JavaType::NoType);
        receiverScope = value ? context : CodeUnitRef();
        // Reads the old context, type and state, so it has to run after the receiver is saved and
        // before clear.
        context = resolveScopeOfType();
        receiverClass = value ? context : CodeUnitRef();
    }
    flags &= ~Untyped;
    clear();
    // Set after clear, which removes this flag.
    flags |= MemberScopeEntered;
    memberKinds = 7;
}

// Finds the class whose members the next name is looked up in and sets lookupOptions to match.
// Null when the expression has no such class, as for a primitive value.
CodeUnitRef ExpressionType::resolveScopeOfType()
{
    if (denoted && (denoted->getKind() & CodeUnit::KindClass)) {
        ClassInfoRef cls = asClass(denoted);
        switch (state) {
        // A bare class name gives access to static members; in the other states the same class
        // stands for an instance.
        case Plain:
            lookupOptions = StaticAccess;
            break;
        case Super:
            lookupOptions = ValueAccess;
            cls = cls ? cls->getSuperclass() : ClassInfoRef();
            break;
        default:
            lookupOptions = ValueAccess;
            break;
        }
        // Done before the scope is handed out, so that the lookup that follows can find these
        // members.
        if (cls && dynamic_cast<EnumInfo*>(cls.get()))
            addEnumImplicitMembers(*cls);
        return CodeUnitRef(cls);
    }
    if (type.dimensions == 0) {
        if (type.kind > JavaType::NoType && state == Plain) {
            lookupOptions = ValueAccess;
            ClassInfoRef cls = context ? resolveClassName(context.get(), type.name, nullptr) : ClassInfoRef();
            if (cls && dynamic_cast<EnumInfo*>(cls.get()))
                addEnumImplicitMembers(*cls);
            return CodeUnitRef(cls);
        }
        return nullptr;
    }
    if (type.dimensions < 0)
        return nullptr;
    // Arrays share one class whatever their element type, so String[] and int[][] get the same
    // scope.
    lookupOptions = ValueAccess;
    return CodeUnitRef(getGlobalSymbolsDatabase().getArrayClass());
}

ClassInfoRef ExpressionType::getResolvedClass()
{
    if (state == PackagePrefix) {
        // A package has no class, but the prefix is opened so that the next name can extend it.
        flags |= PrefixOpen;
        return nullptr;
    }
    // Entering twice would lose the class: the first entry clears the type and symbol that the
    // second would resolve.
    if (!(flags & MemberScopeEntered))
        enterMemberScope();
    return ClassInfoRef(context);
}

LSymbolRef ExpressionType::lookupMember(const String& name)
{
    LSymbolRef out;
    if (state == PackagePrefix) {
        // After a package prefix only classes are searched, and only once a dot has opened it.
        if (flags & PrefixOpen)
            if (PackageInfoRef package = getPrefixPackage())
                lookupSymbol(wantedKinds & CodeUnit::KindClass, out, package.get(), lookupFirst, lookupSecond, lookupOptions, true, name);
        return out;
    }
    // A name may start the expression or follow an entered scope; in other positions nothing is
    // looked up.
    if ((flags & (MemberScopeEntered | Untyped)) && context)
        lookupSymbol(memberKinds & wantedKinds, out, context.get(), lookupFirst, lookupSecond, lookupOptions, true, name);
    return out;
}

SymbolsTable* ExpressionType::packageIndexOfContext() const
{
    // The context is empty after a class or method symbol, so the place of the expression serves
    // instead.
    CodeUnit* unit = context ? context.get() : origin.get();
    PackageInfo* package = unit ? unit->getPackage() : nullptr;
    return package ? package->getPackageIndex() : nullptr;
}

String ExpressionType::getPrefixText(SymbolsTable** index) const
{
    if (index)
        *index = packageIndexOfContext();
    return type.name.join(u'.');
}

PackageInfoRef ExpressionType::getPrefixPackage() const
{
    if (state != PackagePrefix)
        return nullptr;
    SymbolsTable* index = nullptr;
    String text = getPrefixText(&index);
    return index ? PackageInfoRef(index->get(text)) : PackageInfoRef();
}

bool ExpressionType::isPackagePrefix(const String& name, SymbolsTable& index)
{
    // A name also counts when it merely leads to a package: "java" passes if "java.util" is
    // indexed. The added dot keeps "java" from matching "javax".
    return index.get(name) || index.findFirstWithPrefix(String(name.toCString() + QLatin1Char('.')));
}

bool ExpressionType::canExtendPackage(const String& name) const
{
    SymbolsTable* index = packageIndexOfContext();
    if (!index)
        return false;
    QString text;
    if (state == PackagePrefix)
        text = type.name.join(u'.').toCString();
    text += (text.isEmpty() ? QString() : QStringLiteral(".")) + name.toCString();
    return isPackagePrefix(String(text), *index);
}

void ExpressionType::applyPackageSelector(const String& name)
{
    if (state == PackagePrefix && (flags & PrefixOpen)) {
        // The prefix grows by one part, java to java.util, and closes until the next dot.
        type.name.append(name);
        flags &= ~PrefixOpen;
        flags |= HasType;
        flags &= ~Untyped;
    } else if (state == PackagePrefix) {
        clear();
        flags &= ~Untyped;
    } else if (flags & Untyped) {
        // The first part of a package name is kept as if it were a class name; the PackagePrefix
        // state tells the two apart.
        JavaType t(JavaType::ClassType);
        t.name = QualifiedName(name);
        // Passing the present context back keeps it through setType, as packageIndexOfContext and
        // later lookups still need it.
        CodeUnit* keep = context.get();
        setType(t, keep);
        flags &= ~PrefixOpen;
        state = PackagePrefix;
        flags &= ~Untyped;
    } else {
        clear();
        flags &= ~Untyped;
    }
}

// Applies one name of a dotted chain. In java.util.Map, "java" matches no symbol and starts a
// prefix, "util" extends it, and "Map" extends no package, so it is looked up as a class in
// java.util.
void ExpressionType::applySelector(const String& name)
{
    if (state == PackagePrefix && canExtendPackage(name)) {
        applyPackageSelector(name);
        return;
    }
    // At the start of an expression, symbols are tried before packages, so a variable or class
    // hides a package of the same name.
    LSymbolRef found = lookupMember(name);
    // Packages have no kind bits; the test spares members and classes the cast.
    const bool isPackage = found && found->getKind() == 0 && dynamic_cast<PackageInfo*>(found.get()) && found->getPackage() &&
                           found->getPackage()->name.equals(found->name);
    // Within a PackageNameNode a found package is passed over, so that the name can start a prefix
    // below.
    if (found && !(isPackage && nodeType == PackageNameNode)) {
        setSymbol(found);
        return;
    }
    if ((flags & Untyped) && canExtendPackage(name)) {
        applyPackageSelector(name);
        return;
    }
    // Reached with nothing found or with a package passed over above; a null symbol leaves the
    // expression without a type.
    setSymbol(found);
}

// Leaves the chosen method in denoted; applyCall then makes its result the type.
void ExpressionType::applyMethodCall(const String& name, const OverloadChooser& chooseOverload)
{
    SymbolsTable candidates;
    LSymbolRef first;
    if (context)
        lookupIdentifier(lookupOptions, first, &candidates, context.get(), lookupFirst, lookupSecond, name, memberKinds & CodeUnit::KindMethod,
                         true);
    if (candidates.isEmpty() && !first) {
        clear();
    } else if (candidates.getCount() <= 1) {
        // A single match may come in the table or in first alone, so both are looked at.
        LSymbolRef only = candidates.isEmpty() ? first : candidates.begin()->second;
        setSymbol(dynamic_cast<MethodInfo*>(only.get()) ? only : LSymbolRef());
    } else {
        // With several overloads the chooser decides; without a chooser or a pick the expression
        // is cleared rather than given an arbitrary overload.
        LSymbolRef pick = chooseOverload ? chooseOverload(candidates) : LSymbolRef();
        if (pick)
            setSymbol(pick);
        else
            clear();
    }
    flags &= ~Untyped;
}

