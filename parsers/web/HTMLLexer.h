#pragma once

#include "grammars/HTMLLexerRules.hpp"

#include <string>
#include <vector>

// The HTML lexer: a filter over the page's characters that returns GENERIC_TAG, OSCRIPT_TAG and
// OTHER_TAGS tokens and consumes text, comments, processing instructions and JSP blocks without
// a token. Malformed markup is recorded in the error list and lexing goes on to the end.
// It does not read the body of a script element: the ES3 parser reads it from the shared input.
class HTMLLexer : public HTMLLexerRules
{
public:
    explicit HTMLLexer(antlr::InputBuffer& ib);
    explicit HTMLLexer(const antlr::LexerSharedInputState& state);

    antlr::RefToken nextToken() override;

    // When set, every token returned is appended (tools and tests).
    void setTokenRecord(std::vector<antlr::RefToken>* record) { tokenRecord = record; }

private:
    static bool isNameStart(int c);
    // Reads a NAME whose first character is a name start, as the NAME rule reads it.
    void nameAtStart();
    // Reads the construct that starts at the current character `c`.
    void dispatch(int c);
    bool ahead(const char* s);
    void lineEnd();
    // Skips a comment's, a marked section's or a processing instruction's body up to `close` (or
    // the end of the text), counting lines and reading the JSP blocks inside.
    void skipMarkupBody(const char* close);
    // Matches `close`, or reports it missing.
    void matchClose(const char* close);
    void genericTag();
    void otherTags();
    void comment();
    // Passes over the rest of a malformed "<!" construct up to and with its closing '>'.
    void skipToConstructEnd();
    void piTag();
    void styleBody();
    void wrongTag();
    // False when the tag ends quietly (a quoted value left open at the end of the text).
    bool tagAttributes(bool blankJsp);
    bool quotedValue();
    void jspBlock(bool blankText);
    void skipText();
    // At a page expression's start (or its escape): reads it and answers true.
    bool pageExpressionAhead();
    // Reads "${...}" or "#{...}" up to the brace that closes it, over string literals.
    void pageExpression();
    void skipJspBlock();
    void rememberConstructStart();
    void makeTagToken(int type);

    int constructStartLine = 1;
    int constructStartColumn = 1;
    std::vector<antlr::RefToken>* tokenRecord = nullptr;
};
