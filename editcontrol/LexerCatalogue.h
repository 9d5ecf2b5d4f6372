#pragma once

#include <memory>

class ContainerLexer;

// The lexer modules the edit control runs itself: "java" (89), "js" (90), "jsp" (91) and
// "php" (30, the JSP colouriser too). Any other id is one of Scintilla's own lexers.
class LexerCatalogue
{
public:
    // A new module for the id, or null when Scintilla's own lexer serves it.
    static std::unique_ptr<ContainerLexer> create(int id);
    // The id of a module name, or -1.
    static int idOf(const char* name);
};
