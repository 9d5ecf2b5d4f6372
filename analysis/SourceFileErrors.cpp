#include "analysis/SourceFileInfo.h"

#include "parsers/java/TAdvNode.h"
#include "parsers/java/TNode.h"

#include <antlr/CommonToken.hpp>

namespace {
// A fresh token for a record: the node's own token belongs to the token stream (a re-lex may
// reuse or drop it), so the record keeps a copy of its text and position instead.
antlr::RefToken tokenAt(const antlr::RefAST& node, bool startOfSection)
{
    antlr::RefToken token(new antlr::CommonToken(node->getType(), node->getText()));
    TNode* t = asTNode(node);
    int line = t ? t->getLine() : 0;
    int column = t ? t->getColumn() : 0;
    if (startOfSection && t && dynamic_cast<TAdvNode*>(t)) {
        line = t->getStartLine();
        column = t->getStartColumn();
    }
    token->setLine(line);
    token->setColumn(column);
    return token;
}
}

void SourceFileInfo::reportSemanticError(const antlr::RefAST& node, const std::string& message)
{
    if (!node)
        return;
    TNode* t = asTNode(node);
    errorLists.semantic().push_back({tokenAt(node, !(t && t->getSourceToken())), message});
}

void SourceFileInfo::reportErrorAtNode(const antlr::RefAST& node, const std::string& message)
{
    if (!node)
        return;
    errorLists.type().push_back({tokenAt(node, false), message});
}
