#pragma once

class LexerStyler;

// The edit control's own hypertext colouriser, the one the JSP modules use: markup, client
// scripts, SGML sections and server code with the style numbers, line states and fold levels
// of Scintilla's hypertext lexer. Every word lookup uses keyword list 0; server code has its
// own states (55 to 67, 20 in a server comment); a pass resumes in the stored style of the
// character before its start, so restyling from any line start equals a whole pass.
class HypertextColouriser
{
public:
    // Styles of the hypertext colouriser.
    enum Style {
        Default = 0,
        Tag = 1,
        TagUnknown = 2,
        Attribute = 3,
        AttributeUnknown = 4,
        Number = 5,
        DoubleString = 6,
        SingleString = 7,
        Other = 8,
        Comment = 9,
        Entity = 10,
        TagEnd = 11,
        XmlStart = 12,
        XmlEnd = 13,
        Script = 14,
        Server = 15,
        ServerAt = 16,
        CData = 17,
        Question = 18,
        Value = 19,
        ServerComment = 20,
        SgmlDefault = 21,
        SgmlCommand = 22,
        SgmlFirstParam = 23,
        SgmlDoubleString = 24,
        SgmlSimpleString = 25,
        SgmlError = 26,
        SgmlSpecial = 27,
        SgmlEntity = 28,
        SgmlComment = 29,
        SgmlFirstParamComment = 30,
        SgmlBlockDefault = 31,
        JsStart = 40,
        JsDefault = 41,
        JsComment = 42,
        JsCommentLine = 43,
        JsCommentDoc = 44,
        JsNumber = 45,
        JsWord = 46,
        JsKeyword = 47,
        JsDoubleString = 48,
        JsSingleString = 49,
        JsSymbols = 50,
        JsStringEol = 51,
        JsRegex = 52,
        ServerStart = 55,
        ServerDefault = 56,
        ServerBlockComment = 57,
        ServerLineComment = 58,
        ServerDocComment = 59,
        ServerNumber = 60,
        ServerWord = 61,
        ServerKeyword = 62,
        ServerDoubleString = 63,
        ServerSingleString = 64,
        ServerOperator = 65,
        ServerStringEol = 66,
        ServerRegex = 67,
    };

    // What a JSP page's editor reads differently from the "jsp" module.
    struct Options
    {
        // The keyword list of script and server-code words (tags and attributes: list 0).
        int scriptWords = 0;
        // The keyword list of SGML commands ("<!DOCTYPE").
        int sgmlWords = 0;
        // "${...}" and "#{...}" in text and attribute values are expressions, not markup: their
        // '<', '>', quotes and braces (also inside their string literals) end nothing.
        bool pageExpressions = false;
        // Server-code strings as Java reads them: a backslash escapes the next character, and
        // a string left open ends at its line end (the line end in the unterminated style).
        bool javaStrings = false;
        // A directive's text after "<%@" is one run in style 16 up to its "%>".
        bool directiveRuns = false;
    };

    static void colourise(LexerStyler& styler, int start, int length, int initStyle);
    static void colourise(LexerStyler& styler, int start, int length, int initStyle, const Options& options);
};
