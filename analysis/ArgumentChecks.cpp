/*
 * Picks the overload of a Java call by turning each argument into a type text and testing the
 * candidates' parameters against those texts. matchArguments gets the texts from argumentTypes,
 * whose argumentType walks the expression tree recursively, and then tries the candidates in four
 * rounds, from exact match to variable arity, until one accepts. Names are looked up in the code
 * model through resolveName, and primitive conversions rest on the order given by numericRank. The
 * empty text stands for an open type. Mistakes met while typing are recorded on the SourceFileInfo
 * passed along, so typing an expression has side effects.
 */
#include "analysis/ArgumentChecks.h"

#include "analysis/ExpressionTyping.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/TypeParameterInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QString>

using antlr::RefAST;

// The leading line break is what parameterAccepts searches for to refuse such a text, so it must
// stay if the wording changes.
const char* const LossOfPrecisionSuffix = "\npossible loss of precision";

namespace {

// A null String becomes a null QString, which Qt treats as empty and equal to "", so the callers
// need only one emptiness test for both.
QString q(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

bool is(const String& text, const char* name)
{
    return q(text) == QLatin1String(name);
}

bool isOneOf(const String& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (is(text, name))
            return true;
    return false;
}

bool endsWithArray(const String& text)
{
    return q(text).endsWith(QLatin1String("[]"));
}

// "String" as written or declared (java.lang.String), never "MyString".
bool isStringText(const String& text)
{
    const QString t = q(text);
    return t == QLatin1String("String") || t.endsWith(QLatin1String(".String"));
}

// Rank of binary numeric promotion: byte, short and char become int before arithmetic.
int promotionRank(const String& text)
{
    // numericRank gives byte and char 0 and short 1, so all three are lifted to the rank of int
    // here. A result of 0 then means that the operand is not numeric, as for boolean or a class
    // name.
    if (isOneOf(text, {"byte", "short", "char", "int"}))
        return 2;
    return numericRank(text);
}

String textOfRank(int rank)
{
    // Rank 1 has no case because promotionRank never yields it: a short already counts as 2.
    switch (rank) {
    case 2:
        return String("int");
    case 3:
        return String("long");
    case 4:
        return String("float");
    case 5:
        return String("double");
    default:
        return String::emptyString();
    }
}

// The wrapper class of a primitive name, or empty.
QString wrapperOf(const String& primitive)
{
    static const char* const pairs[][2] = {{"int", "Integer"}, {"double", "Double"}, {"float", "Float"}, {"short", "Short"},
                                           {"long", "Long"},   {"boolean", "Boolean"}, {"char", "Character"}, {"byte", "Byte"}};
    for (const auto& pair : pairs)
        if (is(primitive, pair[0]))
            return QString::fromLatin1(pair[1]);
    return QString();
}

// The primitive a wrapper text unboxes to (java.lang.Integer or Integer), or empty.
String unboxedOf(const String& text)
{
    static const char* const primitives[] = {"int", "double", "float", "short", "long", "boolean", "char", "byte"};
    const QString t = q(text);
    for (const char* primitive : primitives) {
        // Going through wrapperOf keeps the pairs in one table. For "java.lang.Integer" the first
        // round builds "Integer", matches it with the package prefix and returns "int".
        const QString wrapper = wrapperOf(String(primitive));
        if (t == wrapper || t == QStringLiteral("java.lang.") + wrapper)
            return String(primitive);
    }
    return String::emptyString();
}

// Java's widening of primitives: byte, short and char widen to the larger numeric types.
bool primitiveAccepts(const String& parameter, const String& argument)
{
    if (q(parameter) == q(argument))
        return true;
    const int p = numericRank(parameter);
    const int a = numericRank(argument);
    // Both ranks must be nonzero, or boolean and char, which both have 0, would accept each other.
    // A float parameter (4) takes a long argument (3), but not the other way round.
    if (p && a && p >= a)
        return true;
    if (is(parameter, "int") && is(argument, "char"))
        return true;
    // A byte has rank 0 and so fails the comparison above; any parameter that has a rank is wide
    // enough for it.
    if (is(argument, "byte"))
        return p >= 1; // short, int, long, float, double
    // The limit is 2 and not 1 because Java does not widen char to short.
    if (is(argument, "char"))
        return p >= 2; // int, long, float, double
    return false;
}

// A reference parameter that takes the boxed primitive: every wrapper is an Object, a
// Comparable and a Serializable; only the numeric ones are Numbers (Boolean and Character
// are not).
bool takesBoxed(const String& parameter, const String& primitive)
{
    const QString t = q(parameter);
    const auto named = [&t](const char* name) {
        const QString n = QString::fromLatin1(name);
        // The dot belongs to the suffix, so "java.lang.Number" passes while a class called
        // "PhoneNumber" does not.
        return t == n || t.endsWith(QLatin1Char('.') + n);
    };
    if (named("Object") || named("Comparable") || named("Serializable"))
        return true;
    // byte has to be named apart from the ranked types, since its numericRank is 0 although Byte
    // is a Number.
    return named("Number") && (numericRank(primitive) > 0 || is(primitive, "byte"));
}

bool isTypeVariableOf(const String& text, CodeUnit* unit)
{
    const QString t = q(text);
    // A qualified name cannot be a type variable, so it is refused before the walk.
    if (t.isEmpty() || t.contains(QLatin1Char('.')))
        return false;
    // Walks outward from the method through its enclosing classes, so a variable declared by an
    // outer class is found too. The package ends the walk, after its own check.
    for (CodeUnit* u = unit; u; u = u->parent) {
        if (auto* info = dynamic_cast<CommonInfo*>(u))
            for (const auto& parameter : info->typeParameters)
                if (parameter && q(parameter->name) == t)
                    return true;
        if (dynamic_cast<PackageInfo*>(u))
            break;
    }
    return false;
}

RefAST childOfType(const RefAST& node, int type)
{
    // Looks at direct children only. A null node gives a null result, which lets callers chain the
    // lookups without testing each step.
    for (RefAST c = node ? node->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == type)
            return c;
    return RefAST();
}

RefAST secondChild(const RefAST& node)
{
    RefAST first = node ? node->getFirstChild() : RefAST();
    return first ? first->getNextSibling() : RefAST();
}

// The name a call or a member expression resolves: the node, or a DOT's member part.
RefAST memberName(const RefAST& node)
{
    if (node && node->getType() == JavaTokenTypes::DOT)
        return secondChild(node);
    return node;
}

RefAST callName(const RefAST& call)
{
    // The first child of a call is the expression being called: for a.b.c() it is a DOT whose
    // second child is the name c.
    return memberName(call ? call->getFirstChild() : RefAST());
}

LSymbolRef resolveName(const RefAST& name, SourceFileInfo& file, SymbolsTable* candidates)
{
    if (!name)
        return nullptr;
    ExpressionType e;
    evaluateExpressionType(name, e);
    // With a candidates table the lookup also collects the overloads of the name; callers that
    // want just the symbol pass null. A null name gives a null symbol, on which the callers'
    // dynamic_cast simply fails.
    return resolveReferencedSymbol(e, name, candidates, nullptr, checkRunCache(&file));
}

String typeText(const JavaType& type)
{
    return type.toString();
}

ClassInfoRef classOfText(CodeUnit* from, const String& text)
{
    const QString t = q(text);
    if (t.isEmpty() || !from)
        return nullptr;
    // Type arguments are cut off before the lookup, so "List<String>" is resolved as "List".
    const int generic = int(t.indexOf(QLatin1Char('<')));
    return resolveClassName(from, QualifiedName(String(generic < 0 ? t : t.left(generic))), nullptr);
}

String literalType(int kind, const String& expected)
{
    String value = String::emptyString();
    // The conversion is not strict, so no loss suffix is added here. The value starts empty, and a
    // null literal leaves it that way: its type stays open.
    return convertPrimitiveType(kind, expected, value, false);
}

String finish(SourceFileInfo& file, String result, const RefAST& node, const String& expected, const RefAST& target)
{
    // The verdict is dropped on purpose; what counts is that isAssignable may rewrite result. An
    // "int" with "double" expected and a target given comes back as "double", and callers then
    // compare texts.
    isAssignable(result, file, target, node, expected);
    return result;
}

} // namespace

bool isPrimitiveTypeName(const String& text)
{
    return isOneOf(text, {"int", "double", "float", "short", "long", "boolean", "char", "byte", "void"});
}

// Orders the numeric types by width for primitiveAccepts and promotionRank. byte and char get 0
// like any non-numeric name, because char and short do not widen to each other and so cannot share
// one linear order; code that uses the rank has to treat those two itself.
int numericRank(const String& text)
{
    if (is(text, "short"))
        return 1;
    if (is(text, "int"))
        return 2;
    if (is(text, "long"))
        return 3;
    if (is(text, "float"))
        return 4;
    if (is(text, "double"))
        return 5;
    return 0;
}

// Sets value to the text that a value of this kind has when target is wanted: the target itself if
// the kind converts to it, otherwise the kind's own name. With strict set, a narrowing from a
// floating or long value gets the loss suffix. An unknown kind and a null literal leave value as
// the caller passed it.
String convertPrimitiveType(int kind, const String& target, String& value, bool strict)
{
    switch (kind) {
    case JavaTokenTypes::LITERAL_true:
    case JavaTokenTypes::LITERAL_false:
        value = String("boolean");
        break;
    case JavaTokenTypes::LITERAL_null:
        break;
    case JavaTokenTypes::NUM_INT:
        value = String("int");
        if (isOneOf(target, {"float", "long", "double", "char", "short"}))
            value = target;
        break;
    case JavaTokenTypes::CHAR_LITERAL:
        value = String("char");
        if (isOneOf(target, {"int", "float", "long", "double"}))
            value = target;
        break;
    case JavaTokenTypes::STRING_LITERAL:
        value = String("String");
        break;
    case JavaTokenTypes::NUM_FLOAT:
        value = String("float");
        // With strict set, a float for an int target becomes "float" plus the suffix; without it
        // the text stays a plain "float" and the mismatch shows only when names are compared.
        if (isOneOf(target, {"int", "long"}) && strict)
            value = String(q(value) + QString::fromLatin1(LossOfPrecisionSuffix));
        else if (is(target, "double"))
            value = String("double");
        break;
    case JavaTokenTypes::NUM_LONG:
        value = String("long");
        if (is(target, "int") && strict)
            value = String(q(value) + QString::fromLatin1(LossOfPrecisionSuffix));
        else if (isOneOf(target, {"double", "float"}))
            value = target;
        break;
    case JavaTokenTypes::NUM_DOUBLE:
        value = String("double");
        if (isOneOf(target, {"int", "float", "long"}) && strict)
            value = String(q(value) + QString::fromLatin1(LossOfPrecisionSuffix));
        break;
    case ShortValueKind:
        value = String("short");
        if (isOneOf(target, {"float", "long", "double", "char", "int"}))
            value = target;
        break;
    default:
        break;
    }
    return value;
}

// Tells whether value fits targetText and rewrites value on the way. After a conversion it holds
// the target's text, and after a lossy narrowing its old name plus the suffix, even though the
// answer is false. Callers that still need the original text must pass a copy.
bool isAssignable(String& value, SourceFileInfo& file, const RefAST& target, const RefAST& valueNode, const String& targetText)
{
    if (q(targetText).isEmpty())
        return true;
    // Without a target node the answer is false before value is touched. argumentType relies on
    // this when it passes a null target to learn an operand's own type without converting it.
    if (!target)
        return false;
    if (typeNamesMatch(value, targetText))
        return true;
    // Arrays do not convert here: once the names differ, an array on either side ends the test.
    if (endsWithArray(targetText) || endsWithArray(value))
        return false;
    static const std::pair<const char*, int> kinds[] = {
        {"int", JavaTokenTypes::NUM_INT},    {"char", JavaTokenTypes::CHAR_LITERAL},  {"float", JavaTokenTypes::NUM_FLOAT},
        {"long", JavaTokenTypes::NUM_LONG}, {"double", JavaTokenTypes::NUM_DOUBLE}, {"short", ShortValueKind},
        {"byte", ShortValueKind}, // byte widens wherever short does
    };
    bool converted = false;
    for (const auto& kind : kinds)
        if (is(value, kind.first)) {
            // The conversion is strict: "double" for an "int" target becomes "double" plus the
            // loss suffix, and the comparison at the end then fails. "int" for "double" becomes
            // "double" and passes.
            convertPrimitiveType(kind.second, targetText, value, true);
            converted = true;
            break;
        }
    // boolean is primitive but not in the table, so it skips both branches and is decided by the
    // final comparison alone. Class types are compared through the symbols behind the two nodes,
    // not through their texts.
    if (!converted && !isPrimitiveTypeName(value)) {
        ClassInfoRef targetClass = classOfNamedSymbol(target, file, targetText);
        ClassInfoRef valueClass = classOfExpressionValue(valueNode, file);
        if (targetClass && valueClass && isSubtypeOf(*targetClass, *valueClass))
            value = targetText;
    }
    return typeNamesMatch(value, targetText);
}

ClassInfoRef classOfNamedSymbol(const RefAST& node, SourceFileInfo& file, const String& typeText)
{
    LSymbolRef symbol = resolveName(memberName(node), file, nullptr);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        return ClassInfoRef(cls);
    // The type text is resolved from the field, because that is where the name was written; the
    // file being checked may not know it.
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
        return classOfText(field, typeText);
    return nullptr;
}

ClassInfoRef classOfExpressionValue(const RefAST& node, SourceFileInfo& file)
{
    LSymbolRef symbol = resolveName(memberName(node), file, nullptr);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        return ClassInfoRef(cls);
    // An array has no single class to compare, so any dimension gives null, which isAssignable
    // takes as no subtype relation.
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
        return field->type.dimensions == 0 ? resolveClassName(field, field->type.name, nullptr) : ClassInfoRef();
    if (auto* method = dynamic_cast<MethodInfo*>(symbol.get())) {
        // A primitive or array result names no class that could be looked up.
        if (isPrimitiveTypeName(typeText(method->resultType)) || method->resultType.dimensions != 0)
            return nullptr;
        return resolveClassName(method, method->resultType.name, nullptr);
    }
    return nullptr;
}

// Returns the type text of an expression, converted toward expected where that is possible. An
// empty expected text switches the conversion off, and a null target keeps isAssignable from
// rewriting the text. An empty result means an open type or a mistake that has been recorded. Most
// cases end in finish; operators type their operands by recursion first.
String argumentType(SourceFileInfo& file, const RefAST& node, const String& expected, const RefAST& target)
{
    String result = String::emptyString();
    if (!node)
        return result;
    const int t = node->getType();
    switch (t) {
    case JavaTokenTypes::LITERAL_new: {
        RefAST type = node->getFirstChild();
        RefAST next = type ? type->getNextSibling() : RefAST();
        if (next && next->getType() == JavaTokenTypes::ARRAY_DECLARATOR) {
            int dimensions = 0;
            // Each further dimension is nested as the first child of the one before, so new
            // int[3][4] counts 2 and yields "int[][]".
            for (RefAST d = next; d && d->getType() == JavaTokenTypes::ARRAY_DECLARATOR; d = d->getFirstChild())
                ++dimensions;
            QString text = q(dottedNameText(type));
            for (int i = 0; i < dimensions; ++i)
                text += QStringLiteral("[]");
            if (typeNamesMatch(String(text), expected))
                return String(text);
            file.reportErrorAtNode(node, ("incompatible types:\n" + q(expected) + "<--" + text).toStdString());
            return String::emptyString();
        }
        return finish(file, dottedNameText(type), node, expected, target);
    }
    case JavaTokenTypes::TYPECAST: {
        RefAST type = node->getFirstChild();
        return finish(file, dottedNameText(type ? type->getFirstChild() : RefAST()), node, expected, target);
    }
    case JavaTokenTypes::METHOD_CALL: {
        SymbolsTable candidates;
        // The table receives the overloads of the name beside the one symbol that the lookup
        // settles on. That symbol's result type is the starting value if no overload below fits.
        LSymbolRef symbol = resolveName(callName(node), file, &candidates);
        if (auto* method = dynamic_cast<MethodInfo*>(symbol.get()))
            result = typeText(method->resultType);
        // Only overloads that take as many arguments as the call gives can be the one called.
        int argumentCount = 0;
        RefAST list = childOfType(node, JavaTokenTypes::ELIST);
        for (RefAST a = list ? list->getFirstChild() : RefAST(); a && a->getFirstChild(); a = a->getNextSibling())
            ++argumentCount;
        // With several overloads, the first one whose result type matches expected ends the
        // search. If none does, the last one with a fitting argument count gives the type.
        if (candidates.getCount() > 1)
            for (auto& entry : candidates)
                if (auto* method = dynamic_cast<MethodInfo*>(entry.second.get()); method && takesArgumentCount(*method, argumentCount)) {
                    result = typeText(method->resultType);
                    if (typeNamesMatch(result, expected))
                        break;
                }
        return finish(file, result, node, expected, target);
    }
    case JavaTokenTypes::IDENT:
    case JavaTokenTypes::DOT: {
        RefAST name = memberName(node);
        // In outer.new Inner() the member part is the new expression itself, which is no field to
        // look up, so the type is left open.
        if (!name || name->getType() == JavaTokenTypes::LITERAL_new)
            return result;
        if (name->getType() == JavaTokenTypes::LITERAL_class)
            return finish(file, String("Class"), node, expected, target);
        // Outer.this: an instance of the named class.
        if (name->getType() == JavaTokenTypes::LITERAL_this && node->getType() == JavaTokenTypes::DOT)
            return finish(file, dottedNameText(node->getFirstChild()), node, expected, target);
        LSymbolRef symbol = resolveName(name, file, nullptr);
        // After an error the empty text is returned, so the caller goes on with an open type.
        if (!symbol) {
            file.reportSemanticError(name, "undefined field");
            return result;
        }
        auto* field = dynamic_cast<FieldInfo*>(symbol.get());
        if (!field) {
            file.reportSemanticError(name, "unexpected token");
            return result;
        }
        return finish(file, typeText(field->type), node, expected, target);
    }
    case JavaTokenTypes::LITERAL_true:
    case JavaTokenTypes::LITERAL_false:
    case JavaTokenTypes::LITERAL_null:
    case JavaTokenTypes::NUM_INT:
    case JavaTokenTypes::CHAR_LITERAL:
    case JavaTokenTypes::STRING_LITERAL:
    case JavaTokenTypes::NUM_FLOAT:
    case JavaTokenTypes::NUM_LONG:
    case JavaTokenTypes::NUM_DOUBLE:
        return finish(file, literalType(t, expected), node, expected, target);
    case JavaTokenTypes::LITERAL_instanceof:
        return finish(file, String("boolean"), node, expected, target);
    // An assignment has the type of the variable it assigns; its right side is checked as the
    // assignment statement's is, not against the variable's type again here.
    case JavaTokenTypes::ASSIGN:
    case JavaTokenTypes::PLUS_ASSIGN:
    case JavaTokenTypes::MINUS_ASSIGN:
    case JavaTokenTypes::STAR_ASSIGN:
    case JavaTokenTypes::DIV_ASSIGN:
    case JavaTokenTypes::MOD_ASSIGN:
    case JavaTokenTypes::SR_ASSIGN:
    case JavaTokenTypes::BSR_ASSIGN:
    case JavaTokenTypes::SL_ASSIGN:
    case JavaTokenTypes::BAND_ASSIGN:
    case JavaTokenTypes::BXOR_ASSIGN:
    case JavaTokenTypes::BOR_ASSIGN:
        return argumentType(file, node->getFirstChild(), expected, target);
    case JavaTokenTypes::LITERAL_this:
        // result is still empty here, so a plain this enters as an open type, unlike Outer.this
        // above, which carries its class name.
        return finish(file, result, node, expected, target);
    case JavaTokenTypes::QUESTION: {
        RefAST condition = node->getFirstChild();
        RefAST thenNode = condition ? condition->getNextSibling() : RefAST();
        RefAST elseNode = thenNode ? thenNode->getNextSibling() : RefAST();
        // The null target keeps the condition's own type: it must come out as "boolean" whatever
        // the whole expression is expected to be.
        if (!is(argumentType(file, condition, expected, RefAST()), "boolean")) {
            file.reportSemanticError(node, "invalid condition");
            return result;
        }
        String thenText = argumentType(file, thenNode, expected, target);
        String elseText = argumentType(file, elseNode, expected, target);
        // isAssignable may rewrite its first argument, so it works on a copy and the message can
        // still show the branch's own type.
        String check = thenText;
        if (!isAssignable(check, file, target, thenNode, expected)) {
            file.reportSemanticError(thenNode, ("incompatible types:\n" + q(expected) + "<--" + q(thenText)).toStdString());
            return result;
        }
        check = elseText;
        if (!isAssignable(check, file, target, elseNode, expected)) {
            file.reportSemanticError(elseNode, ("incompatible types:\n" + q(expected) + "<--" + q(elseText)).toStdString());
            return result;
        }
        return finish(file, thenText, node, expected, target);
    }
    case JavaTokenTypes::INDEX_OP: {
        int count = 0;
        RefAST base = node;
        // Consecutive index operations nest through the first child, so a[0][1] counts 2 and ends
        // at a.
        while (base && base->getType() == JavaTokenTypes::INDEX_OP) {
            ++count;
            base = base->getFirstChild();
        }
        // An element of a call's result ("split(s)[1]") has the type of the method's result.
        const bool call = base && base->getType() == JavaTokenTypes::METHOD_CALL;
        base = call ? callName(base) : memberName(base);
        LSymbolRef symbol = resolveName(base, file, nullptr);
        auto* field = dynamic_cast<FieldInfo*>(symbol.get());
        auto* method = call ? dynamic_cast<MethodInfo*>(symbol.get()) : nullptr;
        if (!field && !method) {
            file.reportSemanticError(base, "undefined field");
            return result;
        }
        QString text = q(typeText(field ? field->type : method->resultType));
        // Each index takes one two-character "[]" off the end: with "int[][]" and two indexes,
        // four characters go and "int" remains.
        text.chop(qMin(int(text.size()), 2 * count));
        return finish(file, String(text), node, expected, target);
    }
    default:
        break;
    }

    // Operators (and the rest): the operand types, promoted as Java promotes them.
    RefAST first = node->getFirstChild();
    RefAST second = first ? first->getNextSibling() : RefAST();
    // Both operands are typed with a null target, so a variable or call keeps its declared type
    // for the promotion below. Literals may still take the expected type through literalType.
    String left = argumentType(file, first, expected, RefAST());
    String right = second ? argumentType(file, second, expected, RefAST()) : String::emptyString();
    const bool shift = t == JavaTokenTypes::SL || t == JavaTokenTypes::SR || t == JavaTokenTypes::BSR;
    const bool numericLeft = promotionRank(left) > 0;
    const bool numericRight = promotionRank(right) > 0;
    if (shift && numericLeft) {
        // A shift has the promoted type of its left operand only.
        left = textOfRank(promotionRank(left));
        // The right text is set to the left one so that the mismatch test further down does not
        // refuse an int shifted by a long.
        right = left;
    } else if (numericLeft && numericRight) {
        // The larger rank wins on both sides: a long (3) plus a float (4) gives "float", and two
        // bytes give "int" because promotionRank never goes below 2 for a numeric type.
        left = right = textOfRank(qMax(promotionRank(left), promotionRank(right)));
    } else if (numericLeft && !second) {
        // Only these unary operators promote. For a byte b, -b is an int, while b++ keeps the type
        // byte.
        const bool unaryArithmetic = t == JavaTokenTypes::UNARY_MINUS || t == JavaTokenTypes::UNARY_PLUS || t == JavaTokenTypes::BNOT;
        if (unaryArithmetic)
            left = textOfRank(promotionRank(left));
    }
    if ((isStringText(left) || isStringText(right)) && t == JavaTokenTypes::PLUS)
        left = right = String("String");
    const bool comparison = t == JavaTokenTypes::EQUAL || t == JavaTokenTypes::NOT_EQUAL;
    // Two reference types under == or != need no common text, so the check below is skipped for
    // them. A primitive on either side keeps the check active.
    const bool references = !q(left).isEmpty() && !q(right).isEmpty() && !isPrimitiveTypeName(left) && !isPrimitiveTypeName(right);
    if (second && !typeNamesMatch(right, left) && !(comparison && references)) {
        // Second try, now with the left type as the expected one and the left node as target. This
        // allows isAssignable to accept a right operand whose class is a subtype of the left one;
        // only if that fails too is the error recorded.
        String other = argumentType(file, second, left, first);
        if (!typeNamesMatch(other, left)) {
            file.reportErrorAtNode(node, ("incompatible types:\n" + q(left) + QString::fromStdString(node->getText()) + q(other)).toStdString());
            return String::emptyString();
        }
    }
    switch (t) {
    case JavaTokenTypes::LOR:
    case JavaTokenTypes::LAND:
    case JavaTokenTypes::NOT_EQUAL:
    case JavaTokenTypes::EQUAL:
    case JavaTokenTypes::LE:
    case JavaTokenTypes::GE:
    case JavaTokenTypes::LT_:
    case JavaTokenTypes::GT:
        // The operands have been checked against each other above, and the result is boolean
        // whatever type they have. It is returned without a conversion toward expected.
        return String("boolean");
    case JavaTokenTypes::BOR:
    case JavaTokenTypes::BXOR:
    case JavaTokenTypes::BAND:
        // Logical on booleans, bitwise (the promoted operand type) on integers.
        return numericLeft ? finish(file, left, node, expected, target) : String("boolean");
    default:
        return finish(file, left, node, expected, target);
    }
}

std::vector<String> argumentTypes(SourceFileInfo& file, const RefAST& call)
{
    std::vector<String> texts;
    RefAST list = childOfType(call, JavaTokenTypes::ELIST);
    // Each child of the list wraps its expression as a first child. A child without one ends the
    // loop, which is how an empty argument list yields no texts.
    for (RefAST argument = list ? list->getFirstChild() : RefAST(); argument && argument->getFirstChild();
         argument = argument->getNextSibling())
        texts.push_back(argumentType(file, argument->getFirstChild(), String::emptyString(), RefAST()));
    return texts;
}

// Tests one parameter against one argument under the conversions of the given phase. Each phase
// adds to the one before: exact compares names only, widening adds larger primitives and
// supertypes, and boxing adds the wrappers. methodAccepts passes BoxingMatch for variable-arity
// calls, since the tests below compare with that value.
bool parameterAccepts(SourceFileInfo& file, const String& parameter, const String& argument, CodeUnit* method, int phase, CodeUnit* site)
{
    if (q(argument).contains(QLatin1Char('\n')))
        return false; // a narrowing that loses precision
    if (typeNamesMatch(parameter, argument))
        return true;
    if (phase == ExactMatch)
        return false;
    const bool primitiveParameter = isPrimitiveTypeName(parameter);
    const bool primitiveArgument = isPrimitiveTypeName(argument);
    if (primitiveParameter && primitiveArgument)
        return primitiveAccepts(parameter, argument);
    if (primitiveParameter || primitiveArgument) {
        if (phase != BoxingMatch)
            return false;
        if (primitiveParameter) {
            // Unboxing, then widening.
            const String unboxed = unboxedOf(argument);
            // For a long parameter and an Integer argument, unboxedOf gives "int", and rank 3
            // accepts rank 2. An argument that is no wrapper gives the empty text and is refused.
            return !q(unboxed).isEmpty() && primitiveAccepts(parameter, unboxed);
        }
        // Boxing: the wrapper itself, a supertype every wrapper has, or a type variable.
        const QString wrapper = wrapperOf(argument);
        // No widening comes before boxing: an int argument boxes to Integer only, so a Long
        // parameter does not take it.
        return !wrapper.isEmpty() &&
               (typeNamesMatch(parameter, String(wrapper)) || takesBoxed(parameter, argument) || isTypeVariableOf(parameter, method));
    }
    if (endsWithArray(parameter) != endsWithArray(argument))
        return false;
    if (isTypeVariableOf(parameter, method))
        return true;
    // Every reference type, arrays included, is an Object.
    if (q(parameter) == QLatin1String("Object") || q(parameter) == QLatin1String("java.lang.Object"))
        return !q(argument).isEmpty();
    // Names resolve where they were written: a member type of the caller's class is unknown
    // to the file's scope.
    ClassInfoRef parameterClass = classOfText(method ? method : &file, parameter);
    ClassInfoRef argumentClass = classOfText(site ? site : &file, argument);
    // A name that does not resolve on either side counts as not accepted, so such a candidate is
    // passed over without an error being recorded.
    if (!parameterClass || !argumentClass)
        return false;
    return isSubtypeOf(*parameterClass, *argumentClass);
}

bool isVariableArity(const MethodInfo& method)
{
    const int count = method.getParameterCount();
    // A variable-arity parameter is an array in the model, so a method without parameters or with
    // a plain last one is ruled out before its declaration is read.
    if (count == 0 || method.getParameterType(count - 1).dimensions == 0)
        return false;
    auto* handle = dynamic_cast<TreeNodeHandle*>(method.getDeclarationNode().get());
    if (!handle) // read from a class file: ACC_VARARGS shares its bit with transient
        return method.getModifiers().test(JavaModifiers::Transient);
    RefAST parameters = childOfType(handle->getNode(), JavaTokenTypes::PARAMETERS);
    RefAST last;
    // Only the last parameter can take a variable number of arguments, so the loop just runs to
    // the end of the list.
    for (RefAST p = parameters ? parameters->getFirstChild() : RefAST(); p; p = p->getNextSibling())
        last = p;
    return last && last->getType() == JavaTokenTypes::VARIABLE_PARAMETER_DEF;
}

bool takesArgumentCount(const MethodInfo& method, int count)
{
    const int n = method.getParameterCount();
    // The variable part may be empty: with three parameters, the last one variable, two arguments
    // are enough and any larger number fits.
    return count == n || (count >= n - 1 && isVariableArity(method));
}

// Compares the argument texts with the parameters in order. The first three phases need equal
// counts; the last one spreads the trailing arguments over the variable parameter.
bool methodAccepts(SourceFileInfo& file, MethodInfo& method, const std::vector<String>& arguments, int phase, CodeUnit* site)
{
    const int n = method.getParameterCount();
    const int count = int(arguments.size());
    if (phase != VariableArityMatch) {
        if (count != n)
            return false;
        for (int i = 0; i < n; ++i)
            if (!parameterAccepts(file, typeText(method.getParameterType(i)), arguments[size_t(i)], &method, phase, site))
                return false;
        return true;
    }
    // The trailing arguments fill the array of a variable-arity parameter one element each.
    if (!isVariableArity(method) || count < n - 1)
        return false;
    JavaType element = method.getParameterType(n - 1);
    // Works on a copy of the parameter's type, so the method in the model is not changed.
    // isVariableArity has made sure that there is a dimension to take off.
    element.dimensions -= 1;
    for (int i = 0; i < count; ++i) {
        const String parameter = i < n - 1 ? typeText(method.getParameterType(i)) : typeText(element);
        // For parameters (String, int...) and three arguments, the first is tested against
        // "String" and the other two against "int". Boxing is allowed for the fixed parameters as
        // well.
        if (!parameterAccepts(file, parameter, arguments[size_t(i)], &method, BoxingMatch, site))
            return false;
    }
    return true;
}

std::vector<MethodInfoRef> methodCandidates(SymbolsTable& candidates)
{
    std::vector<MethodInfoRef> methods;
    for (auto& entry : candidates)
        if (auto* method = dynamic_cast<MethodInfo*>(entry.second.get()))
            methods.push_back(MethodInfoRef(method));
    return methods;
}

namespace {
// The first candidate in table order that accepts the argument texts: as Java does, a
// candidate that takes the arguments as they are goes before one that needs widening, that
// before one that needs boxing, and that before a variable-arity call.
bool chooseCandidate(SourceFileInfo& file, const RefAST& call, SymbolsTable& candidates, const std::vector<String>& arguments,
                     MethodInfoRef& chosen)
{
    const std::vector<MethodInfoRef> methods = methodCandidates(candidates);
    // The class names in the argument texts were written at the call, so they are resolved from
    // the unit that encloses it.
    CodeUnit* site = TreeNodeHandle::enclosingCodeUnitOf(asTNode(call));
    // The phase is the outer loop, so a better match later in the table beats a weaker one
    // earlier: for an int argument, f(int) is chosen even if f(long) comes first. When no
    // candidate fits, chosen is left as it was.
    for (int phase : {ExactMatch, WideningMatch, BoxingMatch, VariableArityMatch})
        for (const MethodInfoRef& method : methods)
            if (methodAccepts(file, *method, arguments, phase, site)) {
                chosen = method;
                return true;
            }
    return false;
}
} // namespace

bool matchArguments(SourceFileInfo& file, const RefAST& call, SymbolsTable& candidates, MethodInfoRef& chosen)
{
    return chooseCandidate(file, call, candidates, argumentTypes(file, call), chosen);
}

bool matchArguments(SourceFileInfo& file, const RefAST& call, MethodInfoRef& chosen)
{
    // The arguments are typed (and their mistakes recorded) before any candidate is looked at.
    const std::vector<String> arguments = argumentTypes(file, call);
    SymbolsTable candidates;
    // The returned symbol is not needed, only the overloads that the lookup puts into the table.
    resolveName(callName(call), file, &candidates);
    return chooseCandidate(file, call, candidates, arguments, chosen);
}
