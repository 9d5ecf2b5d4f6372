#pragma once

#include <antlr/CommonToken.hpp>

#include <cstddef>
#include <string>

// A lexer token that also keeps the byte offset of its first byte in the source text.
class JavaToken : public antlr::CommonToken
{
public:
    JavaToken();

    // A token (of any token class) is born with its counted-reference record in front of it, in
    // one block of the node pool's token slabs, as nodes are: the runtime would otherwise
    // allocate a separate record for every token of a parse on its first reference. Tokens end
    // only through their references; the record's deletion frees the whole block. Under the
    // sanitizers tokens are plain heap objects with the runtime's own records.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    virtual void setOffset(int offset) { tokenOffset = offset; }
    virtual int getOffset() const { return tokenOffset; }

    static antlr::RefToken factory();

    // The text, line and column without the virtual calls and the copy of the text.
    const std::string& textInPlace() const { return text; }
    void setTextInPlace(const char* s, std::size_t n)
    {
        text.clear();
        text.append(s, n); // cheaper than assign, which allows for overlap
    }
    int lineInPlace() const { return line; }
    int columnInPlace() const { return col; }

private:
    int tokenOffset = 0;
};

// Offset of a token when it keeps one, else -1.
int tokenOffset(const antlr::RefToken& token);

// The text of a token: a plain JavaToken's in place, any other's copied into `copy`. The
// reference is good while the token lives and keeps its text.
const std::string& tokenTextInPlace(const antlr::Token& token, std::string& copy);
