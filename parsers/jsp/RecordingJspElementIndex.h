#pragma once

#include "parsers/jsp/JspElementIndex.h"


// An element index that only records what the parser registers and closes (tests and tools).
class RecordingJspElementIndex : public JspElementIndex
{
public:
    struct Element
    {
        std::string name;  // "%", "%!", "%=" or "%@"
        int line = 0;
        int column = 0;
        int endLine = 0;
        int endColumn = 0;
        JspElementEnd end = JspElementEnd::None;
        antlr::RefAST node;
    };

    antlr::RefAST registerOpener(const antlr::RefToken& opener) override;
    std::deque<std::string>& openElementNames() override { return openNames; }
    bool closeElement(const std::string& name, int line, int column, JspElementEnd kind) override;

    const std::deque<Element>& elements() const { return recorded; }
    // The kind of an element by its name: "scriptlet", "declaration", "expression" or "directive".
    static const char* kindWord(const std::string& name);
    // One line per element: "NAME LINE:COL-LINE:COL KIND CHILD" (CHILD the type of the block's tree).
    std::string dump() const;

private:
    std::deque<Element> recorded; // grows without moving the recorded elements
    std::deque<std::string> openNames;
};
