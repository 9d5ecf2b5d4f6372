// The hand-written steps of the ES3 tree walker's rules (the grammar's member functions).

#include "grammars/ES3Walker.hpp"

#include "webmodel/GenericStatementHolder.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsTypeLibrary.h"

#include <QVarLengthArray>

#include <bitset>
#include <vector>

namespace {

// Says how a chain operator treats its operands and result. None ends the chain. Boolean and
// Number walk the second operand and then set a fixed type, while Unchanged walks it and leaves
// the result alone. Add and LogicalOr derive the type from the operands, and the two Unary kinds
// have no second operand to walk.
enum class ChainKind { None, Boolean, Number, Unchanged, Add, LogicalOr, UnaryNumber, UnaryUnchanged };

// Token types that are not listed, such as ASSIGN or QUE, give None, so walkOperatorChain stops
// there and hands that node to expression. LAND counts as Boolean, so a && b gets that type
// whatever its operands are.
ChainKind chainKind(int type)
{
    switch (type) {
    case ES3Walker::LAND:
    case ES3Walker::EQ:
    case ES3Walker::NEQ:
    case ES3Walker::SAME:
    case ES3Walker::NSAME:
    case ES3Walker::LT_:
    case ES3Walker::GT:
    case ES3Walker::LTE:
    case ES3Walker::GTE:
    case ES3Walker::LITERAL_instanceof:
        return ChainKind::Boolean;
    case ES3Walker::AND:
    case ES3Walker::OR:
    case ES3Walker::XOR:
    case ES3Walker::SHL:
    case ES3Walker::SHR:
    case ES3Walker::SHU:
    case ES3Walker::SUB:
    case ES3Walker::MUL:
    case ES3Walker::DIV:
    case ES3Walker::MOD:
        return ChainKind::Number;
    case ES3Walker::LITERAL_in:
        return ChainKind::Unchanged;
    case ES3Walker::ADD:
        return ChainKind::Add;
    case ES3Walker::LOR:
        return ChainKind::LogicalOr;
    case ES3Walker::INC:
    case ES3Walker::DEC:
    case ES3Walker::PINC:
    case ES3Walker::PDEC:
    case ES3Walker::POS:
    case ES3Walker::NEG:
    case ES3Walker::INV:
        return ChainKind::UnaryNumber;
    case ES3Walker::NOT:
    case ES3Walker::LITERAL_delete:
    case ES3Walker::LITERAL_typeof:
    case ES3Walker::LITERAL_void:
        return ChainKind::UnaryUnchanged;
    default:
        return ChainKind::None;
    }
}

// Compares the type name with the core id text "0" and does not resolve the reference, so a
// deferred type is not evaluated here. A reference without a name is not a String.
bool isStringType(const JsTypeRef& ref)
{
    static const String stringId("0");
    return !ref.typeName().isNull() && ref.typeName() == stringId;
}

// One operator node of a chain and what its operands are walked with.
struct ChainLevel
{
    antlr::RefAST node;
    ChainKind kind;
    // Null when nobody wants the type of this level; its operands are then walked only for what
    // they declare or assign.
    JsTypeRef* resultType;
    JsField* declaredMember;
    // Set only for Add levels that have a resultType. Both point into the locals vector of
    // walkOperatorChain and are valid only while that vector neither grows past its reserve nor
    // goes away.
    JsTypeRef* left = nullptr;
    JsTypeRef* right = nullptr;
};

} // namespace

// The id must be 0 to 9, as it indexes the array directly. The returned reference is to a static
// string and can be kept.
const String& ES3Walker::coreTypeId(int id)
{
    static const String ids[] = {String("0"), String("1"), String("2"), String("3"), String("4"), String("5"),
        String("6"), String("7"), String("8"), String("9")};
    return ids[id];
}

// walkAssignment compares resolved types with this class by pointer to see whether a target is a
// Number already.
JsClass* ES3Walker::numberClass()
{
    return lookupJsType(coreTypeId(5));
}

// Guards the argument loops of callExpression and walkMemberChain: they stop at the first sibling
// whose type is not in this set, even if more siblings follow.
bool ES3Walker::isExpressionStart(int type)
{
    // Built once, at the first call. Each listed token type has to be at most MultiLineComment,
    // because bitset::set throws std::out_of_range for a position beyond its size.
    static const std::bitset<ES3Walker::MultiLineComment + 1> set = [] {
        std::bitset<ES3Walker::MultiLineComment + 1> s;
        for (int t : {LITERAL_null, LITERAL_true, LITERAL_false, LITERAL_delete, LITERAL_function, LITERAL_in,
                 LITERAL_instanceof, LITERAL_new, LITERAL_this, LITERAL_typeof, LITERAL_void, SHUASS, ARRAY, BYFIELD,
                 BYINDEX, CALL, NEG, OBJECT, PAREXPR, PDEC, PINC, POS, ERROR_, OctalIntegerLiteral, Identifier,
                 StringLiteral, LT_, GT, LTE, GTE, EQ, NEQ, SAME, NSAME, ADD, SUB, MUL, MOD, INC, DEC, SHL, SHR, SHU, AND,
                 OR, XOR, NOT, INV, LAND, LOR, QUE, ASSIGN, ADDASS, SUBASS, MULASS, MODASS, SHLASS, SHRASS, ANDASS,
                 ORASS, XORASS, DIV, DIVASS, RegularExpressionLiteral, DecimalLiteral, HexIntegerLiteral})
            s.set(static_cast<size_t>(t));
        return s;
    }();
    // The range is tested first since bitset::test throws for a position outside the set and a
    // negative type would turn into a huge one.
    return type >= 0 && type < static_cast<int>(set.size()) && set.test(static_cast<size_t>(type));
}

// The "-EXPR" suffix keeps the name asked for here apart from the one holderForStatement builds
// from the same node text. The result is null when the current scope has no TypeAPI.
parsedinfo::Type* ES3Walker::holderForExpression(const antlr::RefAST& node)
{
    parsedinfo::TypeAPI* api = scope.getTypeAPI();
    return api ? api->scopeForExpression(textString(node->getText() + "-EXPR")) : nullptr;
}

parsedinfo::Type* ES3Walker::holderForStatement(const antlr::RefAST& node)
{
    parsedinfo::TypeAPI* api = scope.getTypeAPI();
    return api ? api->scopeForExpression(textString(node->getText())) : nullptr;
}

parsedinfo::Type* ES3Walker::holderForBlock(const antlr::RefAST& node)
{
    parsedinfo::TypeAPI* api = scope.getTypeAPI();
    return api ? api->scopeForStatement(node) : nullptr;
}

// Null means there is no type to write to. Without a TypeAPI the member pointer is not written
// either, so the caller has to initialise it.
JsTypeRef* ES3Walker::declareVariable(const antlr::RefAST& name, JsField** member)
{
    parsedinfo::TypeAPI* api = scope.getTypeAPI();
    return api ? api->declareVariable(name, member) : nullptr;
}

// Makes a type that is worked out from the expression text in the current class, at once with
// bindNow and otherwise when it is first resolved.
JsTypeRef ES3Walker::deferredType(const std::string& text, bool bindNow)
{
    const String& expression = textString(text);
    JsTypeRef deferred = makeDeferredJsType(expression, currentClass());
    if (!bindNow || deferred.resolve())
        return deferred;
    // Binding failed, so the reference on which resolve was tried is dropped and a new deferred
    // one goes to the caller.
    return makeDeferredJsType(expression, currentClass());
}

// Finds the type reference of the target, walks both sides and lets the value type that reference.
// In a = b = 1 the inner assignment, walked with a's type as its resultType, types b first and
// then copies that type on to a. The flag plain is true for = and false for the compound forms.
void ES3Walker::walkAssignment(const antlr::RefAST& node, JsTypeRef* resultType, JsField* declaredMember, bool plain)
{
    antlr::RefAST target = node->getFirstChild();
    antlr::RefAST value = target ? target->getNextSibling() : antlr::RefAST();
    JsTypeRef* targetRef = nullptr;
    JsField* targetMember = nullptr;
    const int targetType = target ? target->getType() : 0;
    // Only a name or a member access can name a field to assign to. Other targets go straight to
    // the fallback on the caller's reference.
    if (targetType == Identifier || targetType == BYFIELD || targetType == BYINDEX) {
        if (parsedinfo::TypeAPI* api = scope.getTypeAPI())
            targetRef = api->assignTo(target, scope.holderClass(), currentClass(), &targetMember);
    }
    // With no declared target the value types the caller's result directly. The member has to be
    // swapped together with the reference so that the two still belong together.
    if (!targetRef) {
        targetRef = resultType;
        targetMember = declaredMember;
    }
    const bool addition = node->getType() == ADDASS;
    // x -= y and the like make the target a Number whatever the value is, so this can be settled
    // before the value is walked. A target that already resolves to Number is not assigned again.
    if (!plain && !addition && targetRef && targetRef->resolve() != numberClass())
        targetRef->assign(fixedType(5));
    // The target's type is settled above; this walk only reaches the expressions inside it, such
    // as the index in a[f()].
    expression(target, nullptr, nullptr);
    if (plain) {
        expression(value, targetRef, targetMember);
    } else if (addition) {
        // s += 't' keeps String; n += 1 keeps Number; anything else leaves the target as it was.
        JsTypeRef valueType;
        expression(value, targetRef ? &valueType : nullptr, nullptr);
        if (targetRef) {
            if (isStringType(*targetRef) || isStringType(valueType))
                targetRef->assign(fixedType(0));
            else if (isNumber(*targetRef) && isNumber(valueType))
                targetRef->assign(fixedType(5));
        }
    } else {
        expression(value, nullptr, nullptr);
    }
    // An assignment is itself a value, so its type goes on to the caller. After the fallback both
    // pointers are the same and there is nothing to copy.
    if (resultType && targetRef && targetRef != resultType)
        resultType->assign(*targetRef);
}

// Types a run of operators nested through their first operands with loops, so a long a + b + c +
// ... does not recurse once per operator. For 1 + 2 + 'x' the levels are the outer and the inner
// addition. The 1 is walked into the inner left, then 2 into the inner right, which makes the
// outer left a Number; 'x' in the outer right then makes the whole a String.
void ES3Walker::walkOperatorChain(const antlr::RefAST& node, JsTypeRef* resultType, JsField* declaredMember)
{
    // Down the first operands while they continue the chain, with what each level passes on.
    // The operand types of additions live in locals, reserved for the whole chain up front so
    // that the levels' pointers into it stay valid.
    std::vector<JsTypeRef> locals;
    if (resultType) {
        int additions = 0;
        // Stops by the same test as the loop that fills the levels, so it counts at least as many
        // additions as that loop will meet. For a + b + c there are two, and four references are
        // reserved.
        for (antlr::AST* a = node.get(); a; a = a->getFirstChild().get()) {
            const ChainKind kind = chainKind(a->getType());
            if (kind == ChainKind::None)
                break;
            if (kind == ChainKind::Add)
                ++additions;
        }
        locals.reserve(static_cast<size_t>(2 * additions));
    }
    QVarLengthArray<ChainLevel, 8> levels;
    antlr::RefAST n = node;
    JsTypeRef* rt = resultType;
    JsField* dm = declaredMember;
    while (n) {
        ChainKind kind = chainKind(n->getType());
        if (kind == ChainKind::None)
            break;
        ChainLevel level{n, kind, rt, dm};
        if (kind == ChainKind::Add && rt) {
            // These must stay within the reserve: a reallocation would leave the pointers of the
            // levels above dangling.
            level.left = &locals.emplace_back();
            level.right = &locals.emplace_back();
        }
        levels.push_back(level);
        n = n->getFirstChild();
        if (kind == ChainKind::LogicalOr) {
            // The first operand of || is typed like the whole.
        } else if (kind == ChainKind::Add) {
            // The first operand reports its type into this level's left. That is null if no result
            // is wanted here, which switches typing off for the levels below too.
            rt = level.left;
            dm = nullptr;
        } else {
            // The other operators do not look at the type of their first operand, so nothing below
            // them has to report one.
            rt = nullptr;
            dm = nullptr;
        }
    }
    // The innermost first operand is the one that does not continue the chain. It is missing if
    // the last operator has no child.
    if (n)
        expression(n, rt, dm);
    // Going from the innermost level outwards walks the operands in source order and has each
    // addition's left type ready before the addition is judged.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        const ChainLevel& level = *it;
        antlr::RefAST first = level.node->getFirstChild();
        antlr::RefAST second = first ? first->getNextSibling() : antlr::RefAST();
        switch (level.kind) {
        case ChainKind::Boolean:
        case ChainKind::Number:
        case ChainKind::Unchanged:
            expression(second, nullptr, nullptr);
            break;
        case ChainKind::Add:
            expression(second, level.right, nullptr);
            break;
        case ChainKind::LogicalOr:
            // In a || b the type found for a stays. Only a literal null in front, as in null || b,
            // lets the second operand type the result; the declared member is passed on in both
            // cases.
            expression(second, isNullLiteral(first) ? level.resultType : nullptr, level.declaredMember);
            break;
        default:
            break;
        }
        if (!level.resultType)
            continue;
        switch (level.kind) {
        case ChainKind::Boolean:
            level.resultType->assign(fixedType(2));
            break;
        case ChainKind::Number:
        case ChainKind::UnaryNumber:
            level.resultType->assign(fixedType(5));
            break;
        case ChainKind::Add:
            // One String operand is enough for String, and Number needs two Numbers. With an
            // unknown operand and no String, the result is left as it was.
            if (isStringType(*level.left) || isStringType(*level.right))
                level.resultType->assign(fixedType(0));
            else if (isNumber(*level.left) && isNumber(*level.right))
                level.resultType->assign(fixedType(5));
            break;
        case ChainKind::LogicalOr:
            // With null on both sides no operand gives a type, so the result is reset to an empty
            // reference.
            if (isNullLiteral(first) && isNullLiteral(second))
                level.resultType->assign(JsTypeRef());
            break;
        default:
            break;
        }
    }
}

// Loop version of the callee walk, used by callExpression once its nesting limit is reached; it
// yields no types. For a.b(1)[i] the spine holds the index, the call and the field access; a is
// walked first, then the argument 1 and then i.
void ES3Walker::walkMemberChain(const antlr::RefAST& node)
{
    QVarLengthArray<antlr::RefAST, 8> spine;
    antlr::RefAST n = node;
    while (n) {
        const int type = n->getType();
        if (type != CALL && type != BYFIELD && type != BYINDEX)
            break;
        spine.push_back(n);
        n = n->getFirstChild();
    }
    if (n)
        leftHandSideExpression(n, nullptr, nullptr, nullptr);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
        antlr::RefAST first = (*it)->getFirstChild();
        antlr::RefAST second = first ? first->getNextSibling() : antlr::RefAST();
        if (!second)
            continue;
        // The second child of a BYFIELD is just the field's name, so there is nothing to walk for
        // it.
        const int type = (*it)->getType();
        if (type == BYINDEX) {
            commaExpression(second, nullptr);
        } else if (type == CALL) {
            for (antlr::RefAST arg = second->getFirstChild(); arg && isExpressionStart(arg->getType());
                 arg = arg->getNextSibling())
                expression(arg, nullptr, nullptr);
        }
    }
}

// Gives a member chain a type deferred by its text. It is bound at once if the last part has the
// name of the member being declared, as when size is declared with list.size.
void ES3Walker::typeChain(const antlr::RefAST& node, JsTypeRef* resultType, JsField* declaredMember)
{
    if (!resultType)
        return;
    const int type = node->getType();
    bool bound = false;
    if (declaredMember && (type == BYFIELD || type == BYINDEX)) {
        antlr::RefAST first = node->getFirstChild();
        antlr::RefAST second = first ? first->getNextSibling() : antlr::RefAST();
        String name = declaredMember->getName();
        bound = second && !name.isNull() && textString(second->getText()) == name;
    }
    resultType->assign(deferredType(memberChainText(node), bound));
}

// Walks the callee and then the arguments, and types the result from the function the callee
// turned out to be. A caller that passes isFunctionValue must pass resultType as well, because it
// is written through without a test.
void ES3Walker::callExpression(const antlr::RefAST& node, JsTypeRef* resultType, bool* isFunctionValue)
{
    JsTypeRef local;
    antlr::RefAST callee = node->getFirstChild();
    antlr::RefAST args = callee ? callee->getNextSibling() : antlr::RefAST();
    if (!callee)
        return;
    // Each call in a()()() nests one level deeper in its callee. From 64 levels on, the rest is
    // walked by walkMemberChain, which leaves isFunctionValue as the caller set it.
    if (calleeDepth < 64) {
        ++calleeDepth;
        try {
            leftHandSideExpression(callee, isFunctionValue ? &local : nullptr, nullptr, isFunctionValue);
        } catch (...) {
            // The count belongs to the walker and outlives this call, so it has to go back down
            // when an exception passes through as well.
            --calleeDepth;
            throw;
        }
        --calleeDepth;
    } else {
        walkMemberChain(callee);
    }
    if (args) {
        for (antlr::RefAST arg = args->getFirstChild(); arg && isExpressionStart(arg->getType()); arg = arg->getNextSibling())
            expression(arg, nullptr, nullptr);
    }
    if (isFunctionValue && *isFunctionValue) {
        // A callee that is a new expression already carries the type of the instance. Otherwise
        // the called function's return type counts, and a callee that does not resolve to a
        // function leaves the result unchanged.
        if (callee->getType() == LITERAL_new)
            resultType->assign(local);
        else if (auto* fn = dynamic_cast<JsMethodType*>(local.resolve()))
            resultType->assign(fn->returnType());
    }
}

// A builtin constructor gives its return type, a script function the type of its "this" member, or
// an empty type if it has none. An operand that is not a function leaves the result as it was.
void ES3Walker::typeNewInstance(JsTypeRef& operand, JsTypeRef* resultType)
{
    auto* fn = dynamic_cast<JsMethodType*>(operand.resolve());
    if (!fn || !resultType)
        return;
    if (fn->isBuiltin()) {
        resultType->assign(fn->returnType());
        return;
    }
    JsField* self = fn->getThisMember();
    if (self)
        resultType->assign(self->type());
    else
        resultType->assign(JsTypeRef());
}

// Declares the function in the current scope and enters its body scope through the guard, which is
// entered with null if there is no TypeAPI. The returned method goes to addParameter, which
// accepts null.
JsMethodType* ES3Walker::enterFunction(ScopeGuard& guard, const antlr::RefAST& name, const antlr::RefAST& args,
    JsTypeRef* resultType, JsField* declaredMember)
{
    parsedinfo::TypeAPI* api = scope.getTypeAPI();
    if (!api) {
        guard.enter(nullptr);
        return nullptr;
    }
    antlr::RefAST body = (args && args != ASTNULL) ? args->getNextSibling() : antlr::RefAST();
    antlr::RefAST nameNode = (name && name != ASTNULL) ? name : antlr::RefAST();
    JsField* member = nullptr;
    JsClass* bodyScope = api->declareFunction(nameNode, body, &member);
    guard.enter(bodyScope);
    auto* fn = member ? dynamic_cast<JsMethodType*>(member->type().resolve()) : nullptr;
    if (resultType && member) {
        resultType->assign(member->type());
        if (declaredMember) {
            // For f = function() {} the method takes the name f, while function g() {} keeps g.
            // The assignment above has to come first, because resultType may be the very type that
            // is resolved here.
            auto* named = dynamic_cast<JsMethodType*>(declaredMember->type().resolve());
            if (named && (named->getName().isNull() || named->getName().length() == 0))
                named->setName(declaredMember->getName());
        }
    }
    return fn;
}

// Parameters become untyped members of the function's body scope, which declareFunction must have
// set before. Their names also collect in the string, so a and b give "a,b".
void ES3Walker::addParameter(JsMethodType* fn, const antlr::RefAST& name, std::string& parameters)
{
    if (!fn)
        return;
    const std::string text = name->getText();
    JsField* member = fn->getBodyScope()->addMember(JsTypeRef(), false, textString(text));
    int line = 0;
    int column = 0;
    jsNodePosition(name, line, column);
    member->setDeclPosition(line, column);
    if (!parameters.empty())
        parameters += ',';
    parameters += text;
}

// Finds the reference that the value of an object literal's property should type. Null means the
// value has no place to report its type to.
JsTypeRef* ES3Walker::propertyTarget(const antlr::RefAST& name, JsTypeRef* resultType)
{
    if (!resultType || !name || name == ASTNULL)
        return nullptr;
    JsClass* cls = resultType->resolveLazilyIn(currentClass());
    // Members are not added to builtin classes, as these do not belong to the one literal being
    // walked.
    if (!cls || cls->isBuiltin())
        return nullptr;
    const int type = name->getType();
    if (type == Identifier || type == StringLiteral) {
        JsField* member = cls->addMember(JsTypeRef(), false, unquoteString(textString(name->getText())));
        int line = 0;
        int column = 0;
        jsNodePosition(name, line, column);
        member->setDeclPosition(line, column);
        return &member->type();
    }
    // Keys that are neither names nor strings, such as numbers, share the single element type of
    // the class.
    return &cls->elementType();
}
