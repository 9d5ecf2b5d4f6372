#include "parsers/web/ES3TreeDump.h"

#include "parsers/java/TNode.h"

#include "grammars/ES3Parser.hpp"

namespace {

void appendPosition(std::string& out, const antlr::RefToken& token)
{
    out += std::to_string(token->getLine());
    out += ':';
    out += std::to_string(token->getColumn());
}

void appendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
    }
    out += '"';
}

void appendNode(std::string& out, const antlr::RefAST& node)
{
    const std::string symbol = es3TokenSymbol(node->getType());
    out += symbol;
    const std::string text = node->getText();
    if (text != symbol) {
        out += ' ';
        appendQuoted(out, text);
    }
    if (TNode* t = asTNode(node)) {
        if (t->getStartToken() || t->getEndToken()) {
            out += " [";
            if (t->getStartToken())
                appendPosition(out, t->getStartToken());
            out += "..";
            if (t->getEndToken()) {
                if (isEmptyRangeToken(t->getEndToken()))
                    out += "empty";
                else
                    appendPosition(out, t->getEndToken());
            }
            out += ']';
        }
    }
}

void dumpNode(std::string& out, const antlr::RefAST& node, int depth)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    if (!node->getFirstChild()) {
        appendNode(out, node);
        out += '\n';
        return;
    }
    out += '(';
    appendNode(out, node);
    out += '\n';
    for (antlr::RefAST c = node->getFirstChild(); c; c = c->getNextSibling())
        dumpNode(out, c, depth + 1);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += ")\n";
}

} // namespace

std::string es3TokenSymbol(int type)
{
    if (type >= 0 && type <= ES3TokenTypes::MultiLineComment) {
        std::string name = ES3Parser::nameOfType(type);
        if (name.size() > 2 && name.front() == '"' && name.back() == '"')
            return name.substr(1, name.size() - 2);
        return name;
    }
    return "<" + std::to_string(type) + ">";
}

std::string dumpEs3Tree(const antlr::RefAST& first)
{
    std::string out;
    for (antlr::RefAST n = first; n; n = n->getNextSibling())
        dumpNode(out, n, 0);
    return out;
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
    appendQuoted(out, token->getText());
    out += ' ';
    appendPosition(out, token);
    return out;
}
