#pragma once

#include <antlr/Token.hpp>

#include <memory>
#include <string>
#include <vector>

// One error shown in an editor: the token it was reported at, its message, and where it is
// drawn when that is not the token's own place (an error at the end of the file). Lines and
// columns are 0-based as the edit component counts them.
class EditorSyntaxError
{
public:
    EditorSyntaxError(antlr::RefToken token, std::string message, int lineOffset = 0, int columnOffset = 0)
        : token(std::move(token)), message(std::move(message)), lineOffset(lineOffset), columnOffset(columnOffset)
    {
    }

    int GetLine() const { return token->getLine() + lineOffset - 1; }
    int GetColumn() const { return token->getColumn() + columnOffset - 1; }
    // The last column of the token on its own line.
    int GetEndColumn() const { return token->getColumn() + tokenLength() - 2; }
    // The token's text length, at least 1.
    int tokenLength() const;
    // Whether the mark's range (from the drawn place to the end column on the token's line)
    // covers a line and column.
    bool covers(int line, int column) const;

    const std::string& getMessage() const { return message; }
    const antlr::RefToken& getToken() const { return token; }
    int getLineOffset() const { return lineOffset; }
    int getColumnOffset() const { return columnOffset; }

    // Written by the overview ruler when it paints the mark, read by its hit test.
    int markTop = -1;
    int markBottom = -1;

private:
    antlr::RefToken token;
    std::string message;
    int lineOffset;
    int columnOffset;
};

using EditorErrorList = std::vector<std::unique_ptr<EditorSyntaxError>>;
