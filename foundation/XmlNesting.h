#pragma once

#include <QByteArray>
#include <QString>

#include <tinyxml.h>

#include <cstddef>

// TinyXML parses, prints and frees a document with one stack frame per element level, so a
// document nested deeper than any file of the program needs is refused before it is parsed.
constexpr int MaxXmlNestingDepth = 256;
// TinyXML looks every attribute of an element up among the earlier ones, which takes minutes
// on a line of a hundred thousand; no file of the program needs more than a few dozen.
constexpr int MaxXmlAttributes = 1000;

// How deep TinyXML nests elements when it parses the text up to its first NUL byte with the
// encoding: the text is read the way TinyXML reads it (declarations, comments, CDATA sections,
// every other "<!" or "<?" node ending at its first '>', entities, UTF-8 sequences, quoted and
// unquoted attribute values) and the count stops where TinyXML's parse stops. An element
// without content is a level of its own. Counting stops as soon as the depth exceeds stopAbove.
int xmlNestingDepth(const char* data, std::size_t size, int stopAbove,
                    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// True when TinyXML would nest the text no deeper than MaxXmlNestingDepth and would meet no
// element with more than MaxXmlAttributes attributes; otherwise false with the reason in error.
bool checkXmlNesting(const QByteArray& data, QString* error = nullptr,
                     TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
