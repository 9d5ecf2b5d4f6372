#pragma once

#include <string>
#include <utility>

// The text work of a parameter tip: package qualifiers dropped from the parameter types and
// the range of the current argument to highlight.
namespace CallTipText {
// f(java.lang.String s, java.util.List l) gives f(String s, List l); a text that does not end
// with ')' stays as it is.
std::string dropQualifiers(const std::string& tip);
// The commas of the text (how many arguments past the first an overload takes).
int commaCount(const std::string& tip);
// Start and end (inclusive end as the edit component takes it, exclusive of the separator)
// of argument `index` (0-based) in the tip; {-1, -1} when the text has no such argument.
std::pair<int, int> argumentRange(const std::string& tip, int index);
} // namespace CallTipText
