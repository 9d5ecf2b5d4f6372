/*
 * Works out what a method's parameters look like from inside a class that inherits it, so that two
 * methods can be compared as one override family. ancestorsOf and signatureIn both start from
 * viewOf, which walks up the supertypes and notes, for each ancestor, the erased arguments that
 * its type variables stand for. signatureIn then finds the method's class in that view and erases
 * its parameters with those arguments. A view is built once per context and not refreshed, so an
 * object reflects the model as it was when the context was first asked about.
 */
#include "refactor/OverrideErasure.h"

#include "analysis/TreeNodeHandle.h"
#include "codemodel/GenericSignature.h"
#include "codemodel/JavaTypeAst.h"
#include "codemodel/SymbolsTable.h"
#include "codemodel/TypeArgument.h"
#include "codemodel/TypeParameterInfo.h"
#include "parsers/java/TNode.h"
#include "refactor/MemberSourceText.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>

namespace {

using antlr::RefAST;

// Nested bounds and arguments deeper than this are not followed (a bound naming itself).
constexpr int MaxDepth = 8;

// Null becomes an empty QString, so callers need to test only for emptiness.
QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// Class files and sources spell nested classes differently; with both separators turned into dots,
// java/util/Map$Entry and java.util.Map.Entry compare equal.
QString dotted(const QualifiedName& name)
{
    return textOf(name.toString()).replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char('$'), QLatin1Char('.'));
}

// Without a dot lastIndexOf gives -1, so mid(0) returns the whole name.
QString simpleName(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

OverrideErasure::Type objectType()
{
    OverrideErasure::Type type;
    type.name = QStringLiteral("java.lang.Object");
    return type;
}

// Stands for a type that cannot be determined. As it equals any type, doubt joins two methods
// instead of separating them.
OverrideErasure::Type openType()
{
    OverrideErasure::Type type;
    type.open = true;
    return type;
}

bool isReadFromClassFile(const ClassInfo* cls)
{
    return cls && !cls->getSourceFile();
}

// The search begins at scope itself, so a class is its own nearest class and a method yields the
// class around it.
ClassInfo* nearestClass(CodeUnit* scope)
{
    for (CodeUnit* unit = scope; unit; unit = unit->parent)
        if (auto* cls = dynamic_cast<ClassInfo*>(unit))
            return cls;
    return nullptr;
}

// The class declaration that a class's declaration node belongs to (null for an anonymous class).
RefAST classDeclarationNode(const ClassInfo* cls)
{
    TNode* node = asTNode(declarationNodeOf(cls));
    // Looks at the declaration node, its parent and its grandparent, since the node kept for a
    // class may lie below the definition.
    for (int up = 0; node && up < 3; ++up, node = node->getParent()) {
        const int type = node->getType();
        if (type == JavaTokenTypes::CLASS_DEF || type == JavaTokenTypes::INTERFACE_DEF || type == JavaTokenTypes::ENUM_DEF)
            return RefAST(node);
        // The class is the body of a new expression. Climbing on could reach the declaration of
        // the class around it, whose supertypes are not this one's.
        if (type == JavaTokenTypes::LITERAL_new)
            return RefAST();
    }
    return RefAST();
}

// The last name part of a supertype as written (Comparator of java.util.Comparator<T>) and the
// type arguments that follow it.
RefAST lastNamePart(const RefAST& name)
{
    RefAST node = name;
    RefAST last = name;
    while (node && node->getType() == JavaTokenTypes::DOT) {
        node = node->getFirstChild();
        RefAST right = node ? node->getNextSibling() : RefAST();
        // Arguments between the two sides belong to the outer part, as in Outer<A>.Inner, so the
        // name is the sibling after them.
        if (right && right->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
            right = right->getNextSibling();
        // The outermost DOT holds the last part on its right, so only the first hit counts; in
        // java.util.Comparator the next DOT down would give util.
        if (right && last == name)
            last = right;
    }
    return last;
}

std::vector<JavaType> argumentsOf(const RefAST& typeArguments)
{
    std::vector<JavaType> arguments;
    for (RefAST argument = typeArguments ? typeArguments->getFirstChild() : RefAST(); argument; argument = argument->getNextSibling()) {
        if (argument->getType() != JavaTokenTypes::TYPE_ARGUMENT)
            continue;
        RefAST type = argument->getFirstChild();
        // An argument that is not a plain type still takes a slot as NoType, which erases to open.
        // The list must stay in step with the type parameters, which are matched by index.
        arguments.push_back(type && type->getType() == JavaTokenTypes::TYPE ? JavaType::fromAst(type, false) : JavaType(JavaType::NoType));
    }
    return arguments;
}

} // namespace

// This is not transitive: an open type equals both int and String, which differ from each other.
// Do not use it to sort, hash or group types.
bool OverrideErasure::Type::operator==(const Type& other) const
{
    if (open || other.open)
        return true;
    if (dimensions != other.dimensions)
        return false;
    // An unresolved name carries no reliable package, so Foo then matches com.x.Foo.
    if (simpleOnly || other.simpleOnly)
        return simpleName(name) == simpleName(other.name);
    return name == other.name;
}

OverrideErasure::Type OverrideErasure::eraseClass(const JavaType& type, CodeUnit* scope)
{
    Type result;
    result.dimensions = type.dimensions;
    // Must come before the table lookup below: what passes is either ClassType or a valid index
    // into primitiveNames.
    if (type.kind == JavaType::NoType || type.kind > JavaType::ClassType || type.kind < 0)
        return openType();
    if (type.kind != JavaType::ClassType) {
        result.name = QString::fromLatin1(JavaType::primitiveNames[type.kind]);
        return result;
    }
    ClassInfo* from = nearestClass(scope);
    // A class file names its types in full.
    if (from && !isReadFromClassFile(from)) {
        // Source names depend on where they are written, so they are resolved from the nearest
        // class. On failure the name stays as written and is compared by its last part.
        if (ClassInfoRef resolved = resolveClassName(from, type.name, nullptr)) {
            result.name = dotted(resolved->qualifiedName);
            return result;
        }
        result.simpleOnly = true;
    }
    result.name = dotted(type.name);
    return result;
}

OverrideErasure::Type OverrideErasure::eraseBound(const LSymbol& variable, CodeUnit* scope, int depth)
{
    const auto* parameter = dynamic_cast<const TypeParameterInfo*>(&variable);
    // Cutting at '<' and then at '&' leaves the first bound in either order: "Comparable<T> &
    // Serializable" becomes "Comparable", and "Number & Comparable<T>" becomes first "Number &
    // Comparable", then "Number".
    QString bound = parameter ? textOf(parameter->bounds) : QString();
    // The erasure of a variable is that of its first bound: the text up to its arguments or the
    // next bound.
    for (const QChar stop : {QLatin1Char('<'), QLatin1Char('&')})
        if (const int at = int(bound.indexOf(stop)); at >= 0)
            bound.truncate(at);
    bound = bound.trimmed();
    if (bound.isEmpty())
        return objectType();
    JavaType type(JavaType::ClassType);
    type.name = QualifiedName(String(bound));
    // The bound may itself be a variable: with <T extends Number, U extends T>, U leads to T and
    // then to Number. The raised depth ends the recursion when bounds form a circle.
    return erase(type, scope, nullptr, {}, depth + 1);
}

OverrideErasure::Type OverrideErasure::erase(const JavaType& type, CodeUnit* scope, ClassInfo* owner, const std::vector<Type>& ownerArguments,
                                             int depth)
{
    if (depth > MaxDepth)
        return openType();
    // Only a name of one part can be a type variable; a dotted one goes straight to eraseClass.
    if (type.kind == JavaType::ClassType && type.name.size() == 1) {
        const String& name = type.name.at(0);
        // Goes from the innermost scope outwards, so a method's own <T> hides the T of its class.
        for (CodeUnit* unit = scope; unit; unit = unit->parent) {
            auto* declaring = dynamic_cast<CommonInfo*>(unit);
            if (!declaring)
                continue;
            int index = 0;
            for (const auto& variable : declaring->typeParameters) {
                if (variable && variable->name == name) {
                    // Only the owner's variables take the passed arguments, by position. Those of
                    // a method or an outer class, and positions past the end of the arguments,
                    // fall back to their bound.
                    Type result = declaring == owner && index < int(ownerArguments.size()) ? ownerArguments[index]
                                                                                           : eraseBound(*variable, unit, depth);
                    // Dimensions add up: T[] with T standing for String[] gives two.
                    result.dimensions += type.dimensions;
                    return result;
                }
                ++index;
            }
        }
    }
    return eraseClass(type, scope);
}

std::vector<OverrideErasure::Type> OverrideErasure::ownVariables(ClassInfo* cls)
{
    std::vector<Type> variables;
    // A null entry still yields a type, which keeps the indexes equal to those in typeParameters.
    for (const auto& variable : cls->typeParameters)
        variables.push_back(variable ? eraseBound(*variable, cls, 0) : objectType());
    return variables;
}

std::vector<OverrideErasure::Written> OverrideErasure::writtenSupertypes(ClassInfo* cls)
{
    std::vector<Written> written;
    std::vector<ClassInfoRef> direct;
    // The superclass comes before the interfaces, and a class that resolves to itself is dropped.
    if (ClassInfoRef super = cls->getSuperclass(); super && super.get() != cls)
        direct.push_back(super);
    for (const QualifiedName& name : cls->interfaces)
        if (ClassInfoRef in = cls->resolveInterface(name); in && in.get() != cls)
            direct.push_back(in);
    // The arguments as the declaration writes them, every one of them.
    std::vector<std::pair<QString, std::vector<JavaType>>> declared;
    if (RefAST declaration = classDeclarationNode(cls))
        for (RefAST clause = declaration->getFirstChild(); clause; clause = clause->getNextSibling()) {
            if (clause->getType() != JavaTokenTypes::EXTENDS_CLAUSE && clause->getType() != JavaTokenTypes::IMPLEMENTS_CLAUSE)
                continue;
            for (RefAST name = clause->getFirstChild(); name; name = name->getNextSibling()) {
                if (name->getType() == JavaTokenTypes::TYPE_ARGUMENTS)
                    continue;
                const RefAST last = lastNamePart(name);
                // The arguments are the sibling after the last name part, which for a dotted name
                // lies inside the DOT node and for a simple one in the clause itself.
                RefAST arguments = name->getType() == JavaTokenTypes::DOT ? last->getNextSibling() : name->getNextSibling();
                if (arguments && arguments->getType() != JavaTokenTypes::TYPE_ARGUMENTS)
                    arguments = RefAST();
                // A supertype without arguments is recorded too, with an empty list, so that it
                // counts as found below and is treated as raw.
                declared.emplace_back(QString::fromStdString(last->getText()), argumentsOf(arguments));
            }
        }
    for (const ClassInfoRef& super : direct) {
        Written entry;
        entry.cls = super;
        const QString superName = textOf(super->getSymbolName());
        bool found = false;
        for (const auto& [name, arguments] : declared)
            if (name == superName) {
                entry.arguments = arguments;
                found = true;
                break;
            }
        // Anonymous classes and class files: the arguments the model keeps (at most two).
        if (!found)
            for (const JavaType& type : cls->genericSupertypes) {
                if (type.name.isEmpty() || textOf(type.name.last()) != superName)
                    continue;
                // A wildcard becomes NoType and so erases to open, the same as in argumentsOf.
                for (const auto& argument : {type.firstArgument, type.secondArgument})
                    if (argument)
                        entry.arguments.push_back(argument->wildcard.isNull() ? argument->type : JavaType(JavaType::NoType));
                entry.complete = entry.arguments.empty() || super->typeParameters.size() <= 2;
                break;
            }
        written.push_back(entry);
    }
    return written;
}

const OverrideErasure::View& OverrideErasure::viewOf(ClassInfo* context)
{
    // References into an unordered_map survive later insertions, so a returned view stays valid
    // while other contexts are added.
    if (auto it = views.find(context); it != views.end())
        return it->second;
    View view;
    view.ancestors.push_back({context, ownVariables(context)});
    view.index[context] = 0;
    // The list grows while it is walked, which makes the walk breadth-first; hence the index
    // instead of an iterator.
    for (size_t i = 0; i < view.ancestors.size(); ++i) {
        ClassInfo* cls = view.ancestors[i].cls;
        for (const Written& super : writtenSupertypes(cls)) {
            ClassInfo* s = super.cls.get();
            // The first path to a supertype wins. This also ends the walk when the declared
            // supertypes form a circle.
            if (view.index.count(s))
                continue;
            // Views hold raw pointers, so the reference kept here is what keeps the class alive
            // for them.
            keep.push_back(super.cls);
            Ancestor ancestor;
            ancestor.cls = s;
            if (super.arguments.empty()) {
                ancestor.arguments = ownVariables(s); // raw, or no type variables
            } else {
                const std::vector<Type> seen = view.ancestors[i].arguments;
                // For A implements Visitor<String>, T of Visitor becomes java.lang.String. If
                // Visitor<T> extends Base<T>, the next round finds T in Visitor's arguments and
                // passes java.lang.String on to Base. Parameters without a written argument are
                // open.
                for (int j = 0; j < int(s->typeParameters.size()); ++j)
                    ancestor.arguments.push_back(j < int(super.arguments.size()) ? erase(super.arguments[j], cls, cls, seen, 0) : openType());
            }
            view.index[s] = view.ancestors.size();
            view.ancestors.push_back(std::move(ancestor));
        }
    }
    keep.emplace_back(context);
    return views.emplace(context, std::move(view)).first->second;
}

std::vector<ClassInfo*> OverrideErasure::ancestorsOf(ClassInfo* context)
{
    std::vector<ClassInfo*> classes;
    // viewOf reads the class's type parameters at once, so null has to stop here.
    if (!context)
        return classes;
    for (const Ancestor& ancestor : viewOf(context).ancestors)
        classes.push_back(ancestor.cls);
    return classes;
}

bool OverrideErasure::signatureIn(const MethodInfo& method, ClassInfo* context, Signature& out)
{
    // Cleared before the checks, so a false result leaves no old types behind.
    out.clear();
    ClassInfo* owner = method.getEnclosingClass();
    if (!owner || !context)
        return false;
    const View& view = viewOf(context);
    auto found = view.index.find(owner);
    if (found == view.index.end())
        return false;
    const std::vector<Type>& arguments = view.ancestors[found->second].arguments;
    const int count = method.getParameterCount();
    if (isReadFromClassFile(owner)) {
        // The descriptor gives the erasures; the signature tells which parameters are type
        // variables of the class, whose arguments the context passes.
        const String signature = GenericSignature::ofMethod(method);
        const std::vector<JavaType> generic = GenericSignature::methodParameterTypes(signature);
        const std::vector<String> own = GenericSignature::typeParameterNames(signature);
        for (int i = 0; i < count; ++i) {
            const JavaType& erased = method.getParameterType(i);
            Type type = eraseClass(erased, owner);
            // The generic types are used only when their number equals the descriptor's; otherwise
            // positions could not be paired and the descriptor's erasures stand.
            if (int(generic.size()) == count && generic[i].kind == JavaType::ClassType && generic[i].name.size() == 1) {
                const String& name = generic[i].name.at(0);
                // A variable the method declares itself hides the class's one of that name, so it
                // keeps the erasure from the descriptor.
                const bool methodVariable = std::any_of(own.begin(), own.end(), [&](const String& n) { return n == name; });
                int index = 0;
                for (const auto& variable : owner->typeParameters) {
                    if (!methodVariable && variable && variable->name == name && index < int(arguments.size())) {
                        // For compare(T, T) of Comparator the descriptor says java.lang.Object;
                        // seen from a class implementing Comparator<String>, both become
                        // java.lang.String.
                        type = arguments[index];
                        type.dimensions += generic[i].dimensions;
                        break;
                    }
                    ++index;
                }
            }
            out.push_back(type);
        }
        return true;
    }
    // The method is the scope, so its own type variables are looked up before those of its class.
    for (int i = 0; i < count; ++i)
        out.push_back(erase(method.getParameterType(i), const_cast<MethodInfo*>(&method), owner, arguments, 0));
    return true;
}
