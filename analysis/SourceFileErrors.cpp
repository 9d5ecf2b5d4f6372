#include "analysis/SourceFileInfo.h"

#include "analysis/IncToken.h"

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
    // At a token of the editor's stream the error keeps that token itself: its place follows
    // the edits made above it until the line is checked again, and it counts as gone when its
    // text is lexed anew.
    antlr::Token* source = t ? t->getSourceToken() : nullptr;
    antlr::RefToken token = asIncToken(antlr::RefToken(source)) ? antlr::RefToken(source) : tokenAt(node, !source);
    // Typing the same expression again (a call inside a chain is typed for every later name)
    // reports nothing new.
    if (!semanticRecords.holds(errorLists.semantic(), token, message))
        semanticRecords.add(errorLists.semantic(), token, message);
}

void SourceFileInfo::reportErrorAtNode(const antlr::RefAST& node, const std::string& message)
{
    if (!node)
        return;
    antlr::RefToken token = tokenAt(node, false);
    if (!typeRecords.holds(errorLists.type(), token, message))
        typeRecords.add(errorLists.type(), token, message);
}
