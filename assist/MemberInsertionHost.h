#pragma once

#include <string>

// The editor document a generated member goes into (the views implement it).
class MemberInsertionHost
{
public:
    // "\r\n", "\n" or "\r": the document's end-of-line mode.
    virtual std::string endOfLine() const = 0;
    virtual int codePage() const = 0;
    // Inserts the text (in the code page) at the start of a 0-based line, indented as the code
    // there; false when the document is not shown by an editor that can.
    virtual bool insertTextAndIndent(int line, const std::string& text) = 0;

protected:
    ~MemberInsertionHost() = default;
};
