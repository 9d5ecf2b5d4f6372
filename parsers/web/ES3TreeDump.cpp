/*
 * Renders ES3 trees, tokens and error records as plain text, with es3TokenSymbol supplying the
 * type names for both the tree and the single-token form.
 */
#include "parsers/web/ES3TreeDump.h"

#include "parsers/java/JavaTreeDump.h"

#include "grammars/ES3Parser.hpp"

std::string es3TokenSymbol(int type)
{
    if (type >= 0 && type <= ES3TokenTypes::MultiLineComment) {
        std::string name = ES3Parser::nameOfType(type);
        // A quoted name loses its quotes, so "var" shrinks from 5 characters to 3; a name of two
        // characters or fewer stays whole.
        if (name.size() > 2 && name.front() == '"' && name.back() == '"')
            return name.substr(1, name.size() - 2);
        return name;
    }
    // A type outside the table still prints, -1 as "<-1>".
    return "<" + std::to_string(type) + ">";
}

std::string dumpEs3Tree(const antlr::RefAST& first)
{
    return dumpTree(first, es3TokenSymbol, TabInDump::Escaped);
}

std::string dumpEs3Errors(const std::vector<Es3ParseError>& errors)
{
    std::string out;
    for (const Es3ParseError& e : errors)
        out += "error " + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message + "\n";
    return out;
}

std::string dumpEs3Token(const antlr::RefToken& token)
{
    std::string out = es3TokenSymbol(token->getType());
    out += ' ';
    appendQuotedDumpText(out, token->getText(), TabInDump::Escaped);
    out += ' ';
    appendTokenPosition(out, token);
    return out;
}
