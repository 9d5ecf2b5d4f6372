#pragma once

#include <antlr/Token.hpp>

// Where the HTML parser records the tags of a page: every start tag, "<!" construct and end tag
// token it reads, and the end tag of each script element. The page model's element index
// implements it; tests record.
class HtmlTagIndex
{
public:
    virtual ~HtmlTagIndex() = default;

    // A tag token: a start tag or "<!" declaration is recorded, an end tag closes its start tag
    // (handleHtmlEndTag); "<![" sections and null tokens are ignored.
    virtual void buildHtmlTagNode(const antlr::RefToken& tag) = 0;
    // An end tag: closes the last open start tag of its name before it, or is kept as unmatched.
    virtual void handleHtmlEndTag(const antlr::RefToken& endTag) = 0;
};
