#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Which identifier tokens of a method's name may stand for the method or a member of its
// override family, judged from the tokens around them alone (for code the parser cannot read).
// Only a token before "(" (a call or a declaration) or after "::" (a method reference) can. A
// call whose arguments can be counted for sure takes a count the method cannot take; a
// declaration whose parameters differ in number or that differs in being static can be no
// member of the family. Whatever cannot be told for sure may stand for the method.
class MethodNameUses
{
public:
    // A token of the Java lexer.
    struct Token
    {
        int type = 0;
        std::string text;
    };

    // parameters: the method's count; variableArity: a member of its family takes a variable
    // arity (one whose declaration cannot be read is judged by its own tokens); isStatic: a
    // static method.
    MethodNameUses(int parameters, bool variableArity, bool isStatic);

    // Whether a call with that many arguments may reach the method.
    bool mayTake(int arguments) const;
    // Whether the token at `at` (an identifier of the method's name) may be a call of the
    // method, a reference to it, or the declaration of a member of its family.
    bool mayUse(const std::vector<Token>& tokens, std::size_t at) const;

private:
    // Whether the name at `at` follows "::" (with or without type arguments).
    static bool isMethodReference(const std::vector<Token>& tokens, std::size_t at);
    // Whether a token of that type may stand between type arguments' "<" and ">".
    static bool mayStandInTypeArguments(int type);
    // The arguments between the "(" at `open` and its ")", -1 when a comma may lie between
    // type arguments or the ")" is missing.
    static int argumentCount(const std::vector<Token>& tokens, std::size_t open);
    // The parameters of a declaration between the "(" at `open` and its ")" (a receiver
    // parameter makes it unknown), -1 when unknown.
    static int parameterCount(const std::vector<Token>& tokens, std::size_t open);
    // Whether the declaration whose name is at `at` has the static modifier.
    static bool declaredStatic(const std::vector<Token>& tokens, std::size_t at);
    // Whether the token before a name and "(" makes it a declaration for sure (a type ends
    // there).
    static bool endsAType(const Token& token);

    int parameters;
    bool variableArity;
    bool isStatic;
};
