#pragma once

// Scanners of one tag's text (UTF-8 bytes of a tag token), shared by the HTML parser (event
// attributes, script includes), the page checks and code assistance.

#include <string>

// Skips "<", the tag name and the white space after it; true (the cursor on the next character)
// when a character follows, else false with the cursor unchanged.
bool scanTagStart(const char*& cursor);

// Reads one attribute at the cursor: a name of at most 60 characters, then, after "=", a value
// in double or single quotes or unquoted. `valueStart` (when given) receives the place where the
// value begins (its opening quote), or null for a name without value. False, with the cursor
// unchanged, when no name starts here, or when a quoted value is not closed or an unquoted one
// would begin with "<" or ">".
bool scanTagAttribute(const char** valueStart, std::string& value, const char*& cursor, char name[61]);

// Advances a line and column over `length` bytes: "\r\n", "\n" or "\r" starts the next line at
// column 1, a tab adds the tab width, any other byte 1.
void advancePagePosition(const char* text, int& column, int length, int& line, int tabWidth);
