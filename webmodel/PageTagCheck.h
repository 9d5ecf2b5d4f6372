#pragma once

// The tag check of HTML and JSP pages over a published element index: end tags that closed
// nothing ("unmatched tag"), tags that need an end tag and have none ("unclosed tag"), and
// attributes that the tag tables do not list for the tag ("invalid attribute: NAME"); on JSP
// pages also the attributes of directives. The index is only read.

#include "webmodel/PageElementIndex.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PageCheckFinding
{
    int line = 0;
    int column = 0;
    std::string_view text; // the tag's text, in the index the findings were made of
    std::string message;
};

// Findings in report order; `stopped` is asked before each tag and attribute.
std::vector<PageCheckFinding> checkPageTags(const PageElementIndex& index, const std::function<bool()>& stopped);

// Whether a message is one of the tag check's.
bool isPageCheckMessage(const std::string& message);
