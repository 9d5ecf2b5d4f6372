/*
 * Answers by a linear search through a fixed list whether an attribute's value is a script.
 */
#include "parsers/web/HtmlEventAttributes.h"

#include <strings.h>

namespace HtmlEventAttributes {

bool isEventAttribute(std::string_view name)
{
    static constexpr std::string_view Names[] = { "onload", "onunload", "onchange", "onsubmit", "onreset", "onselect",
        "onblur", "onfocus", "onkeydown", "onkeypress", "onkeyup", "onclick", "ondblclick", "onmousedown",
        "onmousemove", "onmouseover", "onmouseout", "onmouseup" };
    // Lengths are compared first, so "onclickx" does not match on its prefix and the comparison
    // stays inside both views.
    for (std::string_view n : Names)
        if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0)
            return true;
    return false;
}

} // namespace HtmlEventAttributes
