#pragma once

#include "parsers/java/SmallObjectCache.h"

#include <antlr/CommonToken.hpp>

// A lexer token that also keeps the byte offset of its first byte in the source text.
class JavaToken : public antlr::CommonToken
{
    struct TokenBlocksTag;
    // Fits JavaToken and the editor's IncToken exactly (see the size checks beside them).
    typedef SmallObjectCache<72, TokenBlocksTag> TokenBlocks;

public:
    JavaToken() = default;

    static void* operator new(std::size_t size) { return TokenBlocks::allocate(size); }
    static void operator delete(void* p, std::size_t size) { TokenBlocks::release(p, size); }

    virtual void setOffset(int offset) { tokenOffset = offset; }
    virtual int getOffset() const { return tokenOffset; }

    static antlr::RefToken factory();

    // The text, line and column without the virtual calls and the copy of the text.
    const std::string& textInPlace() const { return text; }
    int lineInPlace() const { return line; }
    int columnInPlace() const { return col; }

private:
    int tokenOffset = 0;
};

// Offset of a token when it keeps one, else -1.
int tokenOffset(const antlr::RefToken& token);
