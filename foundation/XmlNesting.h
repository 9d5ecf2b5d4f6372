#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// TinyXML parses, prints and frees a document with one stack frame per element level, so a
// document nested deeper than any file of the program needs is refused before it is parsed.
constexpr int MaxXmlNestingDepth = 256;

// The deepest element nesting of the XML text, counted without parsing it (comments, CDATA
// sections, processing instructions, declarations and quoted attribute values are passed over).
// Counting stops as soon as the depth exceeds stopAbove.
int xmlNestingDepth(const char* data, std::size_t size, int stopAbove);

// True when the text stays within MaxXmlNestingDepth; otherwise false with the reason in error.
bool checkXmlNesting(const QByteArray& data, QString* error = nullptr);
