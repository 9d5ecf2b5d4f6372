#pragma once

#include "parsers/java/JavaParserBase.h"
#include "parsers/jsp/JspTokenTypes.h"

#include <unordered_map>
#include <vector>

class JspLexerFrame;
class JspElementIndex;
class JspTokenGate;

// The hand-written half of the JSP parser: the loop over the page's code blocks, the end hook
// that the lexer's "%>" rule calls, and the second token queue on which declaration, expression
// and directive blocks are read while the scriptlet statements keep their own look-ahead.
class JspParserFrame : public JavaParserBase
{
public:
    using JavaParserBase::JavaParserBase;

    // Set-up after construction: the lexer, the token gate the parser reads through, the page's
    // element index and the block input state.
    void initJspParserInput(JspLexerFrame* lexer, JspTokenGate* gate, JspElementIndex* index);

    bool isJspEndDelimiter(int type) const override;
    // A statement ended by the ';' that stands for the page text or expression after its
    // scriptlet ran up to the scriptlet's end without its own ';': reported at that "%>", as
    // the servlet's compiler sees it.
    void statementEnded(const antlr::RefToken& end) override;
    // A statement that a scriptlet's end cut off where no page text or expression follows (the
    // next scriptlet or the page's end comes next) is reported at that "%>" as the missing ';'.
    void reportError(const antlr::RecognitionException& ex) override;
    using JavaParserBase::reportError;

    // The block loop: skips template text and parses declaration, expression and directive
    // blocks until a scriptlet opens or the page ends.
    void nextJspBlock();
    // Called by the lexer at each "%>"; true when the lexer drops the token.
    bool handleJspCodeEnd();

    void setBlockOpener(const antlr::RefToken& opener) { blockOpener = opener; }
    antlr::RefToken getBlockOpener() const { return blockOpener; }
    JspElementIndex* elementIndex() const { return index; }
    // Openers, directive texts and virtual ends are added to the record, when one is set (the
    // token gate adds the rest).
    void setTokenRecord(std::vector<antlr::RefToken>* tokens) { tokenRecord = tokens; }

    // After the parse: puts the expressions of the page's expression blocks where the servlet
    // method has them: each in place of the statement that stood for it in the scriptlet code
    // (a block's statement, the body of an if or a loop without braces), else into the innermost
    // block of `tree` (the page's statement list) that holds its place. The statements that stood
    // for page text go, except as the body of a statement.
    void placeExpressionsInBlocks(const antlr::RefAST& tree);

    const std::vector<antlr::RefAST>& declarations() const { return declarationTrees; }
    const std::vector<antlr::RefToken>& directives() const { return directiveTokens; }

    // The generated rules the block loop runs.
    virtual void jspDeclarationBlock() = 0;
    virtual void jspExpressionBlock() = 0;
    virtual void readDirectiveBlock() = 0;

protected:
    // Reports a '}' that no open block takes at page level (it is skipped, not thrown).
    void reportStrayBrace();
    // Reports a block that the end of the page cut off, expecting `type`.
    void reportMissingBlockEnd(int type);
    // Recovery inside a block: skips to `type` (a virtual end first, when given) and then past the
    // lexer's "%>"; at the end of the page reports the missing end.
    void skipToBlockEnd(int type);
    // Adds an expression block's tree to the page's statement list, and a statement that stands
    // for it to the scriptlet code's tokens.
    void placeExpression(const antlr::RefAST& expression, const antlr::RefToken& opener);
    // Reads a directive block's token and answers its node.
    antlr::RefAST readDirectiveNode();

    antlr::ASTPair* unitAST = nullptr;
    bool scriptletOpen = false;
    bool inExpressionBlock = false;
    bool inDeclarationBlock = false;

private:
    void useBlockInput();
    void usePageInput();
    // Appends a ';' that stands for a page element; the first one after a scriptlet's end
    // remembers that "%>".
    void appendPlaceholder(const antlr::RefToken& placeholder);
    // The "%>" of a scriptlet whose code the next scriptlet or the page's end continues, when
    // the parse stopped right behind it for want of the ';' that ends a statement.
    antlr::RefToken cutOffStatementEnd(const antlr::RecognitionException& ex);
    // "expecting ';', found '%>'" at a scriptlet's end.
    void reportMissingSemicolonAt(const antlr::RefToken& scriptletEnd);

    JspLexerFrame* lexer = nullptr;
    JspTokenGate* gate = nullptr;
    JspElementIndex* index = nullptr;
    antlr::ParserSharedInputState pageInputState;
    antlr::ParserSharedInputState blockInputState;
    TokenQueue otherQueue;  // the queue not in use
    bool onBlockInput = false;
    antlr::RefToken blockOpener;
    std::vector<antlr::RefAST> declarationTrees;
    struct PlacedExpression
    {
        antlr::RefAST tree;
        std::pair<int, int> opener; // line and column of its "<%="
    };
    std::vector<PlacedExpression> placedExpressions;
    bool codeSeen = false;      // a scriptlet opened: page text now stands between statements
    bool placeholdersMade = false;
    std::vector<antlr::RefToken> directiveTokens;
    std::vector<antlr::RefToken>* tokenRecord = nullptr;
    antlr::RefToken scriptletEnd; // the "%>" of the scriptlet that ended last, until a placeholder follows it
    struct EndAfterScriptlet
    {
        antlr::RefToken placeholder; // held: its address is the key
        antlr::RefToken scriptletEnd;
    };
    std::unordered_map<const antlr::Token*, EndAfterScriptlet> placeholderEnds;
    // The "%>" of each scriptlet that no placeholder follows, in page order.
    std::vector<antlr::RefToken> joinedEnds;
};
