#pragma once

#include <QString>

// The rules of the tag list that the engine, its tests and the tools share.
namespace MarkupCompletionLists {

// The number of HTML tags every page offers.
int builtinTagCount();
// Where the caret goes after a tag item is inserted, counted back from the end of its text: in
// front of a blank within the last five characters ("<!-- -->" gives -4), else before the
// closing '>' (-1).
int tagExtra(const QString& text);
// The order of the tag list: texts compared lower-cased.
bool tagNameLess(const QString& a, const QString& b);
// The text a chosen item of any case puts in place of what the user typed since the list's
// word start: the typed characters stay as they are, and the rest of the item follows in upper
// case when the typed letters are all upper case (as they are in a page written in upper case),
// else as listed. With no letter typed (only "<", or a blank before an attribute) the rest is
// upper case when `pageUpper` says the page's tags are.
QString withTypedCase(const QString& typed, const QString& item, bool pageUpper);
// Whether the page writes its tags in upper case: the name of the HTML tag nearest before
// `position` (else the nearest after it) has letters and all of them are upper case. Names
// with a prefix (tag-library tags, JSP elements), declarations and JSP blocks are passed over.
bool tagsNearAreUpperCase(const QByteArray& text, qsizetype position);

} // namespace MarkupCompletionLists
