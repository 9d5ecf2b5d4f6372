#pragma once

#include <antlr/AST.hpp>
#include <antlr/Token.hpp>

#include <deque>
#include <string>

// How a JSP element ended: at its "%>" (the only end the JSP parser reports).
enum class JspElementEnd
{
    None = 0,
    Delimiter = 2,
};

// The page's index of JSP elements as the JSP parser sees it: each block opener is registered
// (the index answers the element's node, under which the parser hangs the block's tree) and each
// "%>" closes the element last opened. The page model's index implements it; tests record.
class JspElementIndex
{
public:
    virtual ~JspElementIndex() = default;

    // Records a JSP element at the opener ("<%", "<%!", "<%=" or "<%@") and answers its node (an
    // index may answer none for a scriptlet's "<%": the parser hangs no tree under it).
    virtual antlr::RefAST registerOpener(const antlr::RefToken& opener) = 0;
    // Names of the elements registered and not yet closed, last opened at the back.
    virtual std::deque<std::string>& openElementNames() = 0;
    // Ends the last element of that name that starts before the position and has no end yet.
    virtual bool closeElement(const std::string& name, int line, int column, JspElementEnd kind) = 0;
};
