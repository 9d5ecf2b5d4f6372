#pragma once

#include "grammars/ES3LexerRules.hpp"

#include <string>

// The ECMAScript 3 lexer: the token dispatch over the generated rules, the previous-token memory
// and the literal test. Line ends come out as EOL tokens; white space, comments and JSP blocks
// make no token.
class ES3Lexer : public ES3LexerRules
{
public:
    explicit ES3Lexer(std::istream& in);
    explicit ES3Lexer(antlr::InputBuffer& ib);
    explicit ES3Lexer(const antlr::LexerSharedInputState& state);
    ~ES3Lexer() override;

    antlr::RefToken nextToken() override;
    void resetText() override;

private:
    void dispatch(int c);
    void dispatchOther(int c);
    void literalTest();
    bool plainIdentifier();
};
