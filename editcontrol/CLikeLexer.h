#pragma once

#include "editcontrol/ContainerLexer.h"

#include <string>

class StyleContext;

// The C-like colouriser and its folder with fold-label recording (module "js"). The Java
// lexer adds line states for import, class and member lines, import-run folding and class
// and method label kinds.
class CLikeLexer : public ContainerLexer
{
public:
    // Styles of the C-like colouriser.
    enum Style {
        Default = 0,
        Comment = 1,
        CommentLine = 2,
        CommentDoc = 3,
        Number = 4,
        Word = 5,
        String = 6,
        Character = 7,
        Uuid = 8,
        Preprocessor = 9,
        Operator = 10,
        Identifier = 11,
        StringEol = 12,
        Verbatim = 13,
        Regex = 14,
        CommentLineDoc = 15,
        CommentDocKeyword = 17,
        CommentDocKeywordError = 18,
    };
    // Line states of the Java colouriser.
    enum LineState { NoDeclaration = 0, ImportLine = 100, MemberLine = 101, ClassLine = 102 };

    CLikeLexer(int id, const char* name, bool java);
    // The label pass over Scintilla's own C-like lexer: labels only, the levels stay its own.
    void setWritesLevels(bool writes) { m_writesLevels = writes; }

    int id() const override { return m_id; }
    const char* name() const override { return m_name; }
    int styleBits() const override { return 5; }
    const char* wordListDescriptions() const override
    {
        return "Primary keywords and identifiers\nSecondary keywords and identifiers\nDocumentation comment keywords\n"
               "Global classes and typedefs\nPreprocessor definitions";
    }
    void colourise(LexerStyler& styler, int start, int length, int initStyle) override;
    void fold(LexerStyler& styler, int start, int length, int initStyle) override;

private:
    void classifyWord(StyleContext& sc, LexerStyler& styler, bool& lastWordWasUuid, std::string& previousWord);

    int m_id;
    const char* m_name;
    bool m_java;
    bool m_writesLevels = true;
};
