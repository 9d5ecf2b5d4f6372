/*
 * Answers caret, line and bracket queries from one byte string that stays fixed after
 * construction. The constructor derives three things from it: the table of line starts, a per-byte
 * code mask and the end of the import header. The position queries read the table, and bracket
 * matching reads the mask. Edits are only signalled, by raising an edit tick, and reparse() brings
 * the parse stamp level with it.
 */
#include "assist/TextCompletionHost.h"

#include <algorithm>

TextCompletionHost::TextCompletionHost(std::string text, SourceFileInfo* file, ViewKind kind)
    : source(std::move(text)), file(file), kind(kind)
{
    lineStarts.push_back(0);
    for (size_t i = 0; i < source.size(); ++i)
        if (source[i] == '\n')
            lineStarts.push_back(int(i + 1));
    classifyBytes();
    headerEnd = findImportHeaderEnd(source);
}

void TextCompletionHost::reparse(bool)
{
    ++reparses;
    if (onReparse)
        onReparse();
    // Taken after the callback, so the stamp equals the edit tick as it stands once the model is
    // renewed.
    stamp = editTick.load();
}

int TextCompletionHost::positionOf(int line, int column, bool)
{
    if (line < 0 || size_t(line) >= lineStarts.size())
        return int(source.size());
    const int start = lineStarts[size_t(line)];
    const int end = size_t(line) + 1 < lineStarts.size() ? lineStarts[size_t(line) + 1] - 1 : int(source.size());
    return std::min(start + std::max(column, 0), end);
}

int TextCompletionHost::lineOf(int position, bool)
{
    // Finds the first start beyond the position; the line before it holds the position, so a '\n'
    // belongs to the line it ends.
    auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
    return int(it - lineStarts.begin()) - 1;
}

int TextCompletionHost::columnOf(int position, bool directCall)
{
    return position - lineStarts[size_t(lineOf(position, directCall))];
}

int TextCompletionHost::charAt(int position, bool)
{
    return position >= 0 && size_t(position) < source.size() ? static_cast<unsigned char>(source[size_t(position)]) : 0;
}

int TextCompletionHost::braceMatch(int position, bool directCall)
{
    const int ch = charAt(position, directCall);
    char open, close;
    int step;
    switch (ch) {
    case '(': open = '('; close = ')'; step = 1; break;
    case '[': open = '['; close = ']'; step = 1; break;
    case '{': open = '{'; close = '}'; step = 1; break;
    case ')': open = ')'; close = '('; step = -1; break;
    case ']': open = ']'; close = '['; step = -1; break;
    case '}': open = '}'; close = '{'; step = -1; break;
    default: return -1;
    }
    // A position outside the text has already left through the default case, as charAt() gives 0
    // there, so this index is in range.
    if (!inCode[size_t(position)])
        return -1;
    // The starting bracket is counted first: "(a(b))" from 0 goes 1, 2, 1, 0 and returns 5.
    // Backwards, open and close swap roles.
    int depth = 0;
    for (int p = position; p >= 0 && size_t(p) < source.size(); p += step) {
        if (!inCode[size_t(p)])
            continue;
        if (source[size_t(p)] == open)
            ++depth;
        else if (source[size_t(p)] == close && --depth == 0)
            return p;
    }
    return -1;
}

int TextCompletionHost::offsetOf(int line, int column) const
{
    if (line < 1 || size_t(line) > lineStarts.size() || column < 1)
        return -1;
    const int offset = lineStarts[size_t(line - 1)] + column - 1;
    return size_t(offset) <= source.size() ? offset : -1;
}

void TextCompletionHost::classifyBytes()
{
    inCode.assign(source.size(), 1);
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line;
            else if (c == '/' && next == '*')
                state = Block;
            else if (c == '"')
                state = Str;
            else if (c == '\'')
                state = Chr;
            // Set after the state change, so an opening quote or slash already counts as not code.
            inCode[i] = state == Code;
            break;
        case Line:
            inCode[i] = 0;
            if (c == '\n')
                state = Code;
            break;
        case Block:
            inCode[i] = 0;
            if (c == '*' && next == '/') {
                // Consumes the slash too; read as code, it could open another comment.
                inCode[++i] = 0;
                state = Code;
            }
            break;
        case Str:
        case Chr:
            inCode[i] = 0;
            // Skips the escaped byte, so \" does not end the literal; the index choice keeps a
            // backslash at the text's end in range.
            if (c == '\\')
                inCode[++i < source.size() ? i : i - 1] = 0;
            else if ((state == Str && c == '"') || (state == Chr && c == '\'') || c == '\n')
                state = Code;
            break;
        }
    }
}

int TextCompletionHost::findImportHeaderEnd(const std::string& text)
{
    int line = 0;
    int end = 0;
    size_t from = 0;
    while (from <= text.size()) {
        size_t eol = text.find('\n', from);
        if (eol == std::string::npos)
            eol = text.size();
        std::string row = text.substr(from, eol - from);
        const size_t first = row.find_first_not_of(" \t\r");
        row = first == std::string::npos ? std::string() : row.substr(first);
        // For the rows "package a;", "", "import b;", "class C" the end goes to 1, then 3, and the
        // class row stops the scan.
        if (row.rfind("package ", 0) == 0 || row.rfind("import ", 0) == 0)
            end = line + 1;
        else if (row.find("class ") != std::string::npos || row.find("interface ") != std::string::npos
                 || row.find("enum ") != std::string::npos || row.rfind("@", 0) == 0)
            break;
        ++line;
        from = eol + 1;
    }
    return end;
}
