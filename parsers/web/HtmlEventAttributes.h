#pragma once

#include <string_view>

namespace HtmlEventAttributes {

// Whether an attribute name is one of the event-handler attributes whose values are scripts:
// whole names, case ignored ("click" and "on" are none). The HTML parser reads those values
// as scripts and the completion lists offer script members inside them.
bool isEventAttribute(std::string_view name);

} // namespace HtmlEventAttributes
