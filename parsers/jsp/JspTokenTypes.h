#pragma once

#include "grammars/JavaTokenTypes.hpp"

// The JSP vocabulary: the Java vocabulary number for number, then the JSP delimiters. Declared
// here as an extension of the Java constants (instead of the generated copy, whose include guard
// this sets) so that the JSP recognisers, which also derive from the Java frames, see each Java
// name once.
#define INC_JSPTokenTypes_hpp_
#define INC_JSPLexerTokenTypes_hpp_
struct JSPTokenTypes : public JavaTokenTypes
{
    enum
    {
        VIRTUAL_JSP_CODE_END = 179,
        JSP_CODE_END = 180,
        VIRTUAL_JSP_CODE_BEGIN = 181,
        ReadJspDirective = 182,
    };
    // The type a block opener token carries, the number the HTML and script vocabularies give
    // their JSP block start.
    static constexpr int JSP_CODE_BEGIN = 4;
    static constexpr int HighestJspTokenType = 182;
};
