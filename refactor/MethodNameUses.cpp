#include "refactor/MethodNameUses.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>

namespace {

// The angle brackets a token closes (">>" and ">>>" close several).
int anglesClosed(int type)
{
    switch (type) {
    case JavaTokenTypes::GT:
        return 1;
    case JavaTokenTypes::SR:
        return 2;
    case JavaTokenTypes::BSR:
        return 3;
    default:
        return 0;
    }
}

// Walks the tokens from the "(" at `open` to its ")", handing each token that lies directly
// inside (not in nested parentheses, braces or brackets) to `step`, which returns false to give
// up. Returns the index of the ")", or 0 when it is missing, the nesting breaks or `step` gave up.
template<typename Step>
std::size_t walkList(const std::vector<MethodNameUses::Token>& tokens, std::size_t open, Step step)
{
    int parentheses = 0;
    int nested = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        switch (tokens[i].type) {
        case JavaTokenTypes::LPAREN:
            ++parentheses;
            continue;
        case JavaTokenTypes::RPAREN:
            if (--parentheses == 0)
                return nested == 0 ? i : 0;
            continue;
        case JavaTokenTypes::LCURLY:
        case JavaTokenTypes::LBRACK:
            ++nested;
            continue;
        case JavaTokenTypes::RCURLY:
        case JavaTokenTypes::RBRACK:
            if (--nested < 0)
                return 0;
            continue;
        default:
            break;
        }
        if (parentheses == 1 && nested == 0 && !step(tokens[i]))
            return 0;
    }
    return 0;
}

} // namespace

MethodNameUses::MethodNameUses(int parameterCount, bool anyVariableArity, bool staticMethod)
    : parameters(parameterCount), variableArity(anyVariableArity), isStatic(staticMethod)
{
}

bool MethodNameUses::mayTake(int arguments) const
{
    return variableArity ? arguments >= parameters - 1 : arguments == parameters;
}

bool MethodNameUses::mayUse(const std::vector<Token>& tokens, std::size_t at) const
{
    if (isMethodReference(tokens, at))
        return true; // which method it takes depends on its target type
    const std::size_t open = at + 1;
    if (open >= tokens.size() || tokens[open].type != JavaTokenTypes::LPAREN)
        return false; // a variable, a field, a class, a package or a label
    if (at > 0 && endsAType(tokens[at - 1])) {
        const int count = parameterCount(tokens, open);
        return count < 0 || (count == parameters && declaredStatic(tokens, at) == isStatic);
    }
    const int count = argumentCount(tokens, open);
    return count < 0 || mayTake(count);
}

bool MethodNameUses::isMethodReference(const std::vector<Token>& tokens, std::size_t at)
{
    // "::" and the name, or "::" with type arguments between ("Foo::<String>name"), which hold
    // nothing but types.
    std::size_t before = at;
    if (before > 0 && anglesClosed(tokens[before - 1].type) > 0) {
        int angles = 0;
        do {
            const int type = tokens[--before].type;
            if (type == JavaTokenTypes::RPAREN)
                return true; // the arguments of an annotation on a type: it cannot be told
            if (!mayStandInTypeArguments(type))
                return false; // "a > name": a comparison
            angles += anglesClosed(type) - (type == JavaTokenTypes::LT_ ? 1 : 0);
        } while (before > 0 && angles > 0);
        if (angles != 0)
            return false;
    }
    return before >= 2 && tokens[before - 1].type == JavaTokenTypes::COLON && tokens[before - 2].type == JavaTokenTypes::COLON;
}

bool MethodNameUses::mayStandInTypeArguments(int type)
{
    switch (type) {
    case JavaTokenTypes::IDENT:
    case JavaTokenTypes::DOT:
    case JavaTokenTypes::COMMA:
    case JavaTokenTypes::QUESTION:
    case JavaTokenTypes::LT_:
    case JavaTokenTypes::GT:
    case JavaTokenTypes::SR:
    case JavaTokenTypes::BSR:
    case JavaTokenTypes::LBRACK:
    case JavaTokenTypes::RBRACK:
    case JavaTokenTypes::LITERAL_extends:
    case JavaTokenTypes::LITERAL_super:
    case JavaTokenTypes::BAND:
    case JavaTokenTypes::AT:
        return true;
    default:
        return type >= JavaTokenTypes::LITERAL_boolean && type <= JavaTokenTypes::LITERAL_double; // after void in the lexer's order
    }
}

int MethodNameUses::argumentCount(const std::vector<Token>& tokens, std::size_t open)
{
    if (open + 1 < tokens.size() && tokens[open + 1].type == JavaTokenTypes::RPAREN)
        return 0;
    // "<" may open type arguments ("new HashMap<K, V>()") or compare: a comma after an open one
    // may separate type arguments, so the count is not sure.
    int angles = 0;
    int commas = 0;
    const std::size_t close = walkList(tokens, open, [&](const Token& token) {
        if (token.type == JavaTokenTypes::LT_)
            ++angles;
        angles = std::max(0, angles - anglesClosed(token.type));
        if (token.type != JavaTokenTypes::COMMA)
            return true;
        ++commas;
        return angles == 0;
    });
    return close ? commas + 1 : -1;
}

int MethodNameUses::parameterCount(const std::vector<Token>& tokens, std::size_t open)
{
    if (open + 1 < tokens.size() && tokens[open + 1].type == JavaTokenTypes::RPAREN)
        return 0;
    // Between parameters' types every "<" opens type arguments.
    int angles = 0;
    int commas = 0;
    const std::size_t close = walkList(tokens, open, [&](const Token& token) {
        if (token.type == JavaTokenTypes::LITERAL_this)
            return false; // a receiver parameter is none
        if (token.type == JavaTokenTypes::LT_)
            ++angles;
        angles -= anglesClosed(token.type);
        if (token.type == JavaTokenTypes::COMMA && angles == 0)
            ++commas;
        return angles >= 0;
    });
    return close ? commas + 1 : -1;
}

bool MethodNameUses::declaredStatic(const std::vector<Token>& tokens, std::size_t at)
{
    // Back over the modifiers, annotations, type parameters and result type to the end of
    // what stands before the declaration.
    int parentheses = 0;
    for (std::size_t i = at; i-- > 0;) {
        const int type = tokens[i].type;
        if (type == JavaTokenTypes::RPAREN) {
            ++parentheses;
        } else if (type == JavaTokenTypes::LPAREN) {
            if (--parentheses < 0)
                return false;
        } else if (parentheses == 0) {
            if (type == JavaTokenTypes::SEMI || type == JavaTokenTypes::LCURLY || type == JavaTokenTypes::RCURLY)
                return false;
            if (type == JavaTokenTypes::LITERAL_static)
                return true;
        }
    }
    return false;
}

bool MethodNameUses::endsAType(const Token& token)
{
    if (token.type == JavaTokenTypes::IDENT)
        return token.text != "yield"; // "yield f(x);" ends a switch expression's case
    // "]" of an array type, void or a primitive type (void to double in the lexer's order)
    return token.type == JavaTokenTypes::RBRACK || (token.type >= JavaTokenTypes::LITERAL_void && token.type <= JavaTokenTypes::LITERAL_double);
}
