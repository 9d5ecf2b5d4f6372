/*
 * Splits HTML and XML pages, with their scripts, server code and SGML declarations, into style
 * runs, and records a fold level and a packed state for each finished line. A call to colourise
 * builds one Pass, which restores its context from the initial style and the state of the line
 * before, so colouring can restart at a line start. For each character, run first serves an open
 * expression, then the constructs that cut across states, then the current state's own rules.
 * Styles are applied by colouring up to a position; whatever follows is the pending segment, whose
 * text is classified once its end is known.
 */
#include "editcontrol/HypertextColouriser.h"

#include "editcontrol/EditControlIds.h"
#include "editcontrol/LexerStyler.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using H = HypertextColouriser;

// The numbers are stored in four-bit fields of the line state, and asp.default.language is read as
// one of them. Values must stay below 16, and renumbering changes the meaning of stored states.
enum ScriptType {
    ScriptNone = 0,
    ScriptJs = 1,
    ScriptPhp = 4,
    ScriptXml = 5,
    ScriptSgml = 6,
    ScriptSgmlBlock = 7,
    ScriptComment = 8,
    ScriptServer = 9, // server code between "<%" and "%>"; never stored in a line state
};
// Stored in the two lowest bits of the line state. The two PreProc modes differ in where they
// return: NonHtmlScriptPreProc goes back to NonHtmlScript, NonHtmlPreProc to Html.
enum ScriptMode { Html = 0, NonHtmlScript = 1, NonHtmlPreProc = 2, NonHtmlScriptPreProc = 3 };

// Script and SGML words are cut to this many bytes before the list lookup, so a longer word is
// compared by its first 30 bytes.
constexpr int MaxWordLength = 30;

bool isAscii(int ch) { return ch >= 0 && ch < 0x80; }
bool isDigit(int ch) { return ch >= '0' && ch <= '9'; }
bool isAlpha(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool isAlnum(int ch) { return isAlpha(ch) || isDigit(ch); }
bool isSpace(int ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0d); }
bool isLineEnd(int ch) { return ch == '\r' || ch == '\n'; }
// Zero is shut out because strchr also finds the terminating null, which would make a null byte a
// member of every set.
bool inSet(int ch, const char* set) { return ch > 0 && ch < 0x80 && std::strchr(set, ch) != nullptr; }
bool isWordChar(int ch) { return isAlnum(ch) || ch == '.' || ch == '_'; }
bool isWordStart(int ch) { return isAlnum(ch) || ch == '_'; }
bool isOperator(int ch) { return inSet(ch, "%^&*()-+=|{}[]:;<>,/?!.~"); }
// Bytes from 0x80 up count as word characters here and in the three tests below, so a multibyte
// character is not split between two styles.
bool isHtmlWordChar(int ch) { return !isAscii(ch) || isAlnum(ch) || inSet(ch, ".-_:!#"); }
bool isTagContinue(int ch) { return !isAscii(ch) || isAlnum(ch) || inSet(ch, ".-_:!#["); }
// The slash is included, so an unquoted name such as a/b is read as one attribute.
bool isAttributeContinue(int ch) { return !isAscii(ch) || isAlnum(ch) || inSet(ch, ".-_:!#/"); }
bool isSgmlWordChar(int ch) { return !isAscii(ch) || isAlnum(ch) || inSet(ch, "._:!#["); }
int lowered(int ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; }

// Relies on the server styles being numbered in one run. ServerComment and ServerAt are tested
// separately where they matter.
bool isServerState(int state) { return state >= H::ServerStart && state <= H::ServerRegex; }
bool isJsState(int state) { return state >= H::JsStart && state <= H::JsRegex; }
bool isJsStringState(int state) { return state == H::JsDoubleString || state == H::JsSingleString; }
bool isStringState(int state)
{
    return isJsStringState(state) || state == H::JsStringEol || state == H::ServerDoubleString || state == H::ServerSingleString
        || state == H::ServerStringEol;
}
bool isBlockCommentState(int state)
{
    return state == H::JsComment || state == H::JsCommentDoc || state == H::ServerBlockComment || state == H::ServerDocComment;
}
bool isJsCommentState(int state) { return state == H::JsComment || state == H::JsCommentLine || state == H::JsCommentDoc; }
// These states occur in ordinary tags, in script tags and in XML declarations alike, so the state
// alone does not give the language; languageFor adds the mode to decide.
bool isTagState(int state)
{
    return state == H::Tag || state == H::TagUnknown || state == H::Script || state == H::Attribute
        || state == H::AttributeUnknown || state == H::Number || state == H::Other || state == H::DoubleString
        || state == H::SingleString;
}

ScriptType scriptOfState(int state)
{
    if (isServerState(state) || state == H::ServerComment || state == H::ServerAt)
        return ScriptServer;
    if (state == H::Question)
        return ScriptPhp;
    if (isJsState(state))
        return ScriptJs;
    if (state >= H::SgmlDefault && state < H::SgmlBlockDefault)
        return ScriptSgml;
    if (state == H::SgmlBlockDefault)
        return ScriptSgmlBlock;
    return ScriptNone;
}

// The script language in effect in a state: what the whole pass would have at this point.
ScriptType languageFor(int state, ScriptMode mode, ScriptType clientScript)
{
    // Marks the text of a comment element, which only its end tag closes; the Comment state uses
    // this to ignore "-->".
    if (mode == NonHtmlScript && state == H::Comment)
        return ScriptComment;
    const ScriptType type = scriptOfState(state);
    if (type == ScriptNone && isTagState(state)) {
        // The mode changes as soon as the name of a script tag is read, so its attributes already
        // belong to the client script.
        if (mode == NonHtmlScript)
            return clientScript;
        // The inside of an XML declaration is lexed with tag states; reporting ScriptXml is what
        // lets its "?>" be recognised.
        if (mode == NonHtmlPreProc || mode == NonHtmlScriptPreProc)
            return ScriptXml;
    }
    return type;
}

int stateForScript(ScriptType type)
{
    switch (type) {
    case ScriptPhp:
        return H::Question;
    // A declaration is read like a tag, starting with its name.
    case ScriptXml:
        return H::TagUnknown;
    case ScriptSgml:
        return H::SgmlDefault;
    case ScriptComment:
        return H::Comment;
    // Everything else, ScriptNone included, is lexed as JavaScript.
    default:
        return H::JsStart;
    }
}

// These elements have no end tag, so a level opened for them would not be closed again. Each name
// needs a space on both sides, since classifyTag searches for " name " and "b" must not match
// inside "base".
const char NonFoldingTags[] = " area base basefont br col command embed frame hr img input isindex keygen link meta param source track wbr ";

// Holds the whole context of one run over a range. It is built, run once and dropped; what must
// survive goes into the styler's line states and levels.
class Pass
{
public:
    Pass(LexerStyler& styler, int start, int length, int initStyle, const H::Options& options)
        : m_styler(styler), m_keywords(styler.keywords(0)), m_scriptKeywords(styler.keywords(options.scriptWords)),
          m_sgmlKeywords(styler.keywords(options.sgmlWords)),
          m_start(start), m_end(start + length), m_state(initStyle), m_pageExpressions(options.pageExpressions),
          m_javaStrings(options.javaStrings), m_directiveRuns(options.directiveRuns)
    {
        // fold.html governs both switches. The preprocessor switch can be on while m_fold is off;
        // the level counter then moves, but no level is written.
        const bool foldHtml = styler.property("fold.html", 0) != 0;
        m_fold = foldHtml && styler.property("fold", 0) != 0;
        m_foldPreprocessor = foldHtml && styler.property("fold.html.preprocessor", 1) != 0;
        m_foldCompact = styler.property("fold.compact", 1) != 0;
        m_caseSensitive = styler.property("html.tags.case.sensitive", 0) != 0;
        m_line = styler.lineFromPosition(start);
        int lineState = 0;
        if (m_line > 0) {
            lineState = styler.lineState(m_line - 1);
        } else {
            // The first line has no predecessor, so a state is made up in the stored layout. With
            // the default property this gives 0x110: JavaScript in bits 8 to 11 and again in bits
            // 4 to 7.
            lineState = ScriptJs << 8;
            lineState |= (styler.property("asp.default.language", ScriptJs) & 0x0F) << 4;
        }
        // The fields must be unpacked exactly as endLine packs them: mode in bits 0 and 1, tag
        // flags in 2 and 3, languages from 4 and 8, the interrupted state from 12, further flags
        // in 20 and 21, the expression from 22.
        m_mode = static_cast<ScriptMode>(lineState & 0x03);
        m_tagOpened = (lineState >> 2) & 0x01;
        m_tagClosing = (lineState >> 3) & 0x01;
        m_aspScript = (lineState >> 4) & 0x0F;
        m_clientScript = static_cast<ScriptType>((lineState >> 8) & 0x0F);
        m_beforePreProc = (lineState >> 12) & 0xFF;
        m_tagDontFold = (lineState >> 20) & 0x01;
        if (m_pageExpressions && ((lineState >> ExpressionShift) & 0x01)) {
            m_expressionDepth = (lineState >> (ExpressionShift + 1)) & 0x0F;
            const int quote = (lineState >> (ExpressionShift + 5)) & 0x03;
            m_expressionQuote = quote == 1 ? '"' : quote == 2 ? '\'' : 0;
            m_inExpression = true;
        }
        // Nothing can be open at the start of the document, whatever style the caller passes.
        if (start == 0) {
            m_state = H::Default;
            m_inExpression = false;
        }
        // A server string left open ended at its line end.
        if (m_javaStrings && m_state == H::ServerStringEol)
            m_state = H::ServerDefault;
        // An unterminated string or expression ends at its line end: the line after it starts
        // in the script's default state.
        if (m_state == H::JsStringEol || m_state == H::JsRegex)
            m_state = H::JsDefault;
        // The language is not stored as such; it follows from state, mode and client script, so
        // those three must be restored first.
        m_language = languageFor(m_state, m_mode, m_clientScript);
        // Strings and comments inside an SGML block ("[...]") do not tell the block apart.
        if (m_language == ScriptSgml && ((lineState >> 21) & 0x01))
            m_language = ScriptSgmlBlock;

        const int previousLevel = m_line > 0 ? styler.level(m_line - 1) : 0;
        // The upper half of the previous line's level is the number this line starts with. If it
        // is 0, this line's own number is used, or FOLD_BASE on the first line.
        m_levelPrev = (previousLevel >> 16) & EditMsg::FOLD_NUMBER_MASK;
        if (m_levelPrev == 0)
            m_levelPrev = m_line > 0 ? styler.level(m_line) & EditMsg::FOLD_NUMBER_MASK : EditMsg::FOLD_BASE;
        m_levelCurrent = m_levelPrev;

        // A regular expression may follow an operator of an earlier line.
        if (m_language == ScriptJs && start > 0) {
            // Walks back over default text and comments to the nearest other style. For "x ="
            // followed by a line starting with "/ab/", it stops at the '=', so the slash opens a
            // regular expression instead of being a division.
            int back = start;
            int style = 0;
            while (--back) {
                style = styler.styleAt(back);
                if (style < H::JsDefault || style > H::JsCommentDoc)
                    break;
            }
            if (style == H::JsSymbols)
                m_chPrevNonWhite = static_cast<unsigned char>(styler.charAt(back));
        }
    }

    void run();

private:
    int at(int position) const
    {
        // Reading outside the document yields a space, so look-ahead needs no bounds checks. The
        // cast keeps bytes from 0x80 up positive, as the character tests expect.
        return position >= 0 && position < m_styler.documentLength() ? static_cast<unsigned char>(m_styler.charAt(position)) : ' ';
    }
    void colourTo(int position, int style) { m_styler.colourTo(position, style); }
    int segmentStart() const { return m_styler.segmentStart(); }
    // The text of [start, end], at most maxLength bytes, lowered when asked.
    std::string segment(int start, int end, size_t maxLength, bool lower) const
    {
        std::string text;
        for (int p = start; p <= end && text.size() < maxLength; ++p)
            text.push_back(static_cast<char>(lower ? lowered(at(p)) : at(p)));
        return text;
    }
    bool known(const std::string& word) const { return m_keywords.contains(word); }
    // An expression "${" or "#{" starts at the current character (not escaped by a backslash).
    bool expressionStarts() const
    {
        return m_pageExpressions && (m_ch == '$' || m_ch == '#') && m_chNext == '{' && m_chPrev != '\\';
    }
    // One character of an expression: its strings and braces, up to its closing brace.
    void expressionStep();

    ScriptType scriptingIndicator(int start, int end, ScriptType previous) const;
    int classifyTag(int start, int end);
    void classifyAttribute(int start, int end);
    void classifyWord(int start, int end, int wordStyle, int numberStyle, int keywordStyle, const WordList& words);
    void classifyJsWord(int start, int end);
    void classifyServerWord(int start, int end);
    int serverStateFor(int& i);
    void closeTag(int i);
    void endLine();
    bool handleSpecial(int& i);
    void handleState(int& i);

    LexerStyler& m_styler;
    // The word lists are borrowed from the styler, which must outlive the pass.
    const WordList& m_keywords;
    const WordList& m_scriptKeywords;
    const WordList& m_sgmlKeywords;
    int m_start;
    // One past the last character to lex. Handlers that consume several characters may colour
    // beyond it.
    int m_end;
    int m_state;
    bool m_pageExpressions;
    bool m_javaStrings;
    bool m_directiveRuns;
    // Inside "${...}": the depth of its braces and the quote of the string it is in (0: none).
    bool m_inExpression = false;
    int m_expressionDepth = 0;
    int m_expressionQuote = 0;
    // Needs no bit in the line state: it is not set before a line end, and the next character
    // clears it.
    bool m_expressionEscape = false;
    static constexpr int ExpressionShift = 22;
    ScriptMode m_mode = Html;
    ScriptType m_language = ScriptNone;
    ScriptType m_clientScript = ScriptJs;
    int m_aspScript = ScriptJs;
    // The state that was interrupted by "<?", "<%" or "<!" and is resumed at its end. The line
    // state keeps eight bits of it, so state numbers must fit in a byte.
    int m_beforePreProc = 0;
    bool m_tagOpened = false;
    bool m_tagClosing = false;
    // Set by classifyTag from the tag's name and read at the '>', which may be on a later line;
    // hence its place in the line state.
    bool m_tagDontFold = false;
    bool m_fold = false;
    bool m_foldPreprocessor = false;
    bool m_foldCompact = true;
    bool m_caseSensitive = false;
    int m_line = 0;
    // The level number at the start of the current line; m_levelCurrent is the running number. A
    // line becomes a fold header when the running number ends up higher.
    int m_levelPrev = EditMsg::FOLD_BASE;
    int m_levelCurrent = EditMsg::FOLD_BASE;
    // Counts what makes a line non-blank for folding. With fold.compact off, blanks and line ends
    // count too, so an empty line is not flagged as white.
    int m_visibleChars = 0;
    int m_chPrev2 = ' ';
    int m_chPrev = ' ';
    int m_ch = ' ';
    int m_chNext = ' ';
    int m_chNext2 = ' ';
    // The last character that was neither white space nor part of a script comment; it decides
    // whether a '/' starts a regular expression.
    int m_chPrevNonWhite = ' ';
};

// Searches the lowered text for language names, in this order of precedence. "text/javascript"
// gives JavaScript through "javas"; text without a known name leaves the previous language in
// force.
ScriptType Pass::scriptingIndicator(int start, int end, ScriptType previous) const
{
    const std::string text = segment(start, end, 99, true);
    if (text.find("src") != std::string::npos) // an external script
        return ScriptNone;
    // Only white space may stand before "xml": " xml" selects XML, while "text/xml" keeps the
    // previous language.
    if (text.find("xml") != std::string::npos) {
        for (size_t i = 0; i < text.find("xml"); ++i)
            if (!isSpace(static_cast<unsigned char>(text[i])))
                return previous;
        return ScriptXml;
    }
    // Every other client language is coloured as JavaScript.
    for (const char* name : {"vbs", "pyth", "javas", "jscr", "php"})
        if (text.find(name) != std::string::npos)
            return ScriptJs;
    return previous;
}

// Strips '<' and '/' from the name, so "</Div" is looked up as "div" unless case matters. A
// recognised tag is coloured here; an unknown one is left pending for the caller. Script and
// Comment come back as signals that the element's content needs its own treatment, not as colours.
int Pass::classifyTag(int start, int end)
{
    std::string tag;
    for (int p = start; p <= end; ++p) {
        const int ch = at(p);
        if (ch != '<' && ch != '/')
            tag.push_back(static_cast<char>(m_caseSensitive ? ch : lowered(ch)));
    }
    m_tagDontFold = !tag.empty() && std::strstr(NonFoldingTags, (" " + tag + " ").c_str()) != nullptr;
    int style = H::TagUnknown;
    // A leading '!' marks an SGML section. Otherwise an empty keyword list makes every name a
    // known tag.
    if (!tag.empty() && tag[0] == '!')
        style = H::SgmlDefault;
    else if (m_keywords.size() == 0 || known(tag))
        style = H::Tag;
    if (style != H::TagUnknown)
        colourTo(end, style);
    if (style == H::Tag) {
        if (tag == "script") {
            // A self-closed script tag holds no script.
            bool selfClosed = false;
            // The search for "/>" stops at the first '>' or after 200 characters. The end of the
            // document is mapped to 0 because at() would report a space there.
            for (int p = end; p <= end + 200; ++p) {
                const int ch = p < m_styler.documentLength() ? at(p) : 0;
                if (ch == 0 || ch == '>')
                    break;
                if (ch == '/' && at(p + 1) == '>') {
                    selfClosed = true;
                    break;
                }
            }
            if (!selfClosed)
                style = H::Script;
        } else if (tag == "comment") {
            style = H::Comment;
        }
    }
    return style;
}

// The first character alone decides for a number, as in "-5" or "#fff". Names are lowered whatever
// the tag case setting is, and an empty keyword list makes every name a known attribute.
void Pass::classifyAttribute(int start, int end)
{
    const int first = at(start);
    int style = H::AttributeUnknown;
    if (isDigit(first) || first == '.' || first == '-' || first == '#')
        style = H::Number;
    else if (known(segment(start, end, static_cast<size_t>(end - start + 1), true)))
        style = H::Attribute;
    if (style == H::AttributeUnknown && m_keywords.size() == 0)
        style = H::Attribute;
    colourTo(end, style);
}

// A script word: a number form, a word of the list, or another word, in the script's styles.
void Pass::classifyWord(int start, int end, int wordStyle, int numberStyle, int keywordStyle, const WordList& words)
{
    int style = wordStyle;
    // A leading dot makes a number only before a digit: ".5" is one, ".x" is not.
    if (isDigit(at(start)) || (at(start) == '.' && isDigit(at(start + 1))))
        style = numberStyle;
    else if (words.contains(segment(start, end, MaxWordLength, false)))
        style = keywordStyle;
    // The word becomes one run, so the caller must pass its last character as the end, not the one
    // after it.
    colourTo(end, style);
}

void Pass::classifyJsWord(int start, int end) { classifyWord(start, end, H::JsWord, H::JsNumber, H::JsKeyword, m_scriptKeywords); }

void Pass::classifyServerWord(int start, int end)
{
    classifyWord(start, end, H::ServerDefault, H::ServerNumber, H::ServerKeyword, m_scriptKeywords);
}

// Entered first for the '{', since the '$' or '#' only set the flag with depth 0. In "${a{b}}" the
// depth goes 1, 2, 1, 0, and at 0 the expression is over.
void Pass::expressionStep()
{
    const int ch = m_ch;
    // Braces inside a string do not count, so "${x['}']}" ends at its last brace. A backslash
    // shields the character after it from closing the string.
    if (m_expressionQuote) {
        if (m_expressionEscape)
            m_expressionEscape = false;
        else if (ch == '\\' && !isLineEnd(m_chNext))
            m_expressionEscape = true;
        else if (ch == m_expressionQuote)
            m_expressionQuote = 0;
        return;
    }
    if (ch == '"' || ch == '\'')
        m_expressionQuote = ch;
    else if (ch == '{')
        ++m_expressionDepth;
    else if (ch == '}' && --m_expressionDepth <= 0)
        m_inExpression = false;
}

// The server-code state that the character at i starts; a comment opener is stepped over so
// that its '*' cannot close it.
int Pass::serverStateFor(int& i)
{
    if (isAlpha(m_ch) || m_ch == '_')
        return H::ServerWord;
    // The comment tests must come before the operator test, because '/' is an operator as well.
    if (m_ch == '/' && m_chNext == '/')
        return H::ServerLineComment;
    if (m_ch == '/' && m_chNext == '*') {
        if (m_chNext2 == '*' && at(i + 3) != '/') {
            i += 2;
            return H::ServerDocComment;
        }
        i += 1;
        return H::ServerBlockComment;
    }
    if (isOperator(m_ch))
        return H::ServerOperator;
    if (m_ch == '"')
        return H::ServerDoubleString;
    if (m_ch == '\'')
        return H::ServerSingleString;
    if (isDigit(m_ch))
        return H::ServerNumber;
    return H::ServerDefault;
}

// A tag's '>' at i: the tag ends and a start tag opens a fold level, an end tag closes one.
void Pass::closeTag(int)
{
    // Within a script element the '>' of the start tag hands over to the script's first state. For
    // an end tag the mode is already back to Html, so plain text follows.
    m_state = m_mode == NonHtmlScript ? stateForScript(m_language) : H::Default;
    m_tagOpened = false;
    // Elements without an end tag leave the level alone.
    if (!m_tagDontFold)
        m_levelCurrent += m_tagClosing ? -1 : 1;
    m_tagClosing = false;
}

// Stores what the next line, or a later pass starting there, needs to go on. The level's lower
// half is the number at the line's start and its upper half the number the next line starts with.
void Pass::endLine()
{
    if (m_fold) {
        int level = m_levelPrev | ((m_levelCurrent & EditMsg::FOLD_NUMBER_MASK) << 16);
        if (m_visibleChars == 0)
            level |= EditMsg::FOLD_WHITE;
        // A line that opens more than it closes is a header, but not when it is blank, as a blank
        // line has nothing to show for the fold.
        if (m_levelCurrent > m_levelPrev && m_visibleChars > 0)
            level |= EditMsg::FOLD_HEADER;
        m_styler.setLevel(m_line, level);
        m_visibleChars = 0;
        m_levelPrev = m_levelCurrent & EditMsg::FOLD_NUMBER_MASK;
    }
    // This layout is the counterpart of the unpacking in the constructor; change both together.
    // Inside a JavaScript element with nothing else open and default properties, it gives 0x111.
    // The expression depth is capped at 15 to stay within its four bits.
    m_styler.setLineState(m_line, (m_mode & 0x03) | ((m_tagOpened ? 1 : 0) << 2) | ((m_tagClosing ? 1 : 0) << 3)
            | ((m_aspScript & 0x0F) << 4) | ((m_clientScript & 0x0F) << 8) | ((m_beforePreProc & 0xFF) << 12)
            | ((m_tagDontFold ? 1 : 0) << 20) | ((m_language == ScriptSgmlBlock ? 1 : 0) << 21)
            | (m_inExpression ? (1 | (std::min(m_expressionDepth, 15) << 1) | ((m_expressionQuote == '"' ? 1 : m_expressionQuote ? 2 : 0) << 5)) << ExpressionShift
                              : 0));
    ++m_line;
}

// The constructs that cut across states: the end of a script element, "<?", "<%", "<!" and
// the end of a preprocessor block. True when the character was consumed.
bool Pass::handleSpecial(int& i)
{
    const int ch = m_ch;
    const int chNext = m_chNext;
    const int chNext2 = m_chNext2;
    const bool serverCode = isServerState(m_state) || m_state == H::ServerComment || m_state == H::ServerAt;

    // Any "</" ends a script, not just "</script", except in the strings, block comments and
    // regular expressions listed here.
    if (m_mode == NonHtmlScript && ch == '<' && chNext == '/') {
        switch (m_state) {
        case H::DoubleString:
        case H::SingleString:
        case H::JsComment:
        case H::JsCommentDoc:
        case H::JsDoubleString:
        case H::JsSingleString:
        case H::JsRegex:
            return false;
        default:
            break;
        }
        // In a line comment or a comment element the element's own name must follow: "// </b>"
        // goes on as a comment, "// </script" ends the script.
        const char* tag = m_state == H::JsCommentLine ? "script" : m_state == H::Comment ? "comment" : nullptr;
        if (tag) {
            for (int j = i + 2; *tag; ++tag, ++j)
                if (*tag != lowered(at(j)))
                    return false;
        }
        // The script is coloured up to the '<', where the pending segment for the tag name then
        // starts. The mode is reset here so that the '>' leads back to plain text, and the client
        // script returns to JavaScript for the next element.
        colourTo(i - 1, m_state);
        m_state = H::TagUnknown;
        m_mode = Html;
        m_language = ScriptNone;
        m_clientScript = ScriptJs;
        i += 2;
        m_tagClosing = true;
        return true;
    }

    if (!serverCode && m_state != H::Question && m_state != H::ServerAt && !isJsStringState(m_state)
        && m_state != H::JsComment && m_state != H::JsCommentLine && m_state != H::JsCommentDoc && ch == '<'
        && chNext == '?') {
        // The five characters after "<?" decide: if they begin with "xml" it is a declaration,
        // otherwise the block is treated as ScriptPhp.
        const ScriptType language = scriptingIndicator(i + 2, i + 6, ScriptPhp) == ScriptXml ? ScriptXml : ScriptPhp;
        // Inside strings and comments a declaration is plain text, while the other form is still
        // recognised.
        if (language != ScriptPhp && (m_state == H::DoubleString || m_state == H::SingleString || m_state == H::Comment))
            return false;
        colourTo(i - 1, m_state);
        m_beforePreProc = m_state;
        ++i;
        // i stands on the '?', so "php" is looked for in the next three characters and, when
        // found, coloured as part of the opener.
        if (language == ScriptPhp && segment(i + 1, i + 3, 3, true) == "php")
            i += 3;
        colourTo(i, language == ScriptXml ? H::XmlStart : H::Question);
        m_state = stateForScript(language);
        m_mode = m_mode == NonHtmlScript ? NonHtmlScriptPreProc : NonHtmlPreProc;
        // XML declarations do not fold; the block's end makes the same exception, so the levels
        // balance.
        if (m_foldPreprocessor && language != ScriptXml)
            ++m_levelCurrent;
        m_language = language;
        // Keeps the current character in step with i, since the next round takes its previous
        // character from here.
        m_ch = at(i);
        return true;
    }

    // Server code, also inside strings, comments and scripts of the page.
    if (!serverCode && m_state != H::Question && ch == '<' && chNext == '%') {
        colourTo(i - 1, m_state);
        m_beforePreProc = m_state;
        m_mode = m_mode == NonHtmlScript ? NonHtmlScriptPreProc : NonHtmlPreProc;
        // The whole "<%--" is consumed as the opener. Without the dashes, '@' or '=' is taken in
        // as a third character.
        if (chNext2 == '-' && at(i + 3) == '-') {
            i += 3;
            colourTo(i, H::Server);
            m_state = H::ServerComment;
        } else {
            i += chNext2 == '@' || chNext2 == '=' ? 2 : 1;
            colourTo(i, H::Server);
            // A JSP page's directive is one run of its own style up to its "%>".
            m_state = chNext2 == '@' && m_directiveRuns ? H::ServerAt : H::ServerDefault;
        }
        m_language = ScriptServer;
        if (m_foldPreprocessor)
            ++m_levelCurrent;
        m_ch = at(i);
        return true;
    }

    // The '<' was handled in the round before and is still pending, so the text is coloured only
    // up to i - 2.
    if ((m_language == ScriptNone || m_language == ScriptXml) && m_chPrev == '<' && ch == '!' && m_state != H::CData
        && m_state != H::Comment && m_state != H::SgmlComment && !isJsCommentState(m_state)) {
        m_beforePreProc = m_state;
        colourTo(i - 2, m_state);
        if (chNext == '-' && chNext2 == '-') {
            m_state = H::Comment;
            colourTo(i + 2, H::Comment);
            // m_ch keeps the '!', so the opener's own dashes do not count towards "-->": the '>'
            // in "<!-->" leaves the comment open.
            i += 2;
        } else if (segment(i + 1, i + 7, 7, false) == "[CDATA[") {
            m_state = H::CData;
        } else {
            colourTo(i, H::SgmlDefault);
            m_language = ScriptSgml;
            m_state = H::SgmlCommand;
        }
        // Comments and CDATA sections fold even with preprocessor folding off. Their ends in
        // handleState lower the level without a condition to match.
        if (m_foldPreprocessor || m_state == H::Comment || m_state == H::CData)
            ++m_levelCurrent;
        return true;
    }

    const bool preProc = m_mode == NonHtmlPreProc || m_mode == NonHtmlScriptPreProc;
    // A page comment ends only at "--%>" after its "<%--": a "%>" inside it (as in a commented
    // directive) is comment text.
    const bool serverEnd = m_language == ScriptServer && ch == '%' && chNext == '>'
        && (m_state != H::ServerComment || (i - 2 >= segmentStart() && at(i - 1) == '-' && at(i - 2) == '-'));
    // In script strings "?>" is ordinary text. Server code has its own closer and does not take
    // this path.
    const bool questionEnd = preProc && (m_language == ScriptPhp || m_language == ScriptXml) && !isJsStringState(m_state)
        && ch == '?' && chNext == '>';
    // Inside "[...]" the language is ScriptSgmlBlock, so a '>' there does not end the outer
    // declaration.
    const bool sgmlEnd = m_language == ScriptSgml && ch == '>' && m_state != H::SgmlComment;
    if (serverEnd || questionEnd || sgmlEnd) {
        // A pending server word still needs its list lookup before the closer is coloured.
        if (m_state == H::ServerWord)
            classifyServerWord(segmentStart(), i - 1);
        else
            colourTo(i - 1, m_state);
        if (!sgmlEnd)
            ++i;
        if (serverEnd)
            colourTo(i, m_state == H::ServerComment ? H::ServerComment : H::Server);
        else if (m_language == ScriptXml)
            colourTo(i, H::XmlEnd);
        else if (sgmlEnd)
            colourTo(i, H::SgmlDefault);
        else
            colourTo(i, H::Question);
        const bool xml = m_language == ScriptXml;
        // State and mode must be restored before the language, which is worked out from both.
        m_state = m_beforePreProc;
        m_mode = m_mode == NonHtmlScriptPreProc ? NonHtmlScript : Html;
        if (m_foldPreprocessor && !xml)
            --m_levelCurrent;
        m_language = languageFor(m_state, m_mode, m_clientScript);
        return true;
    }
    return false;
}

// Runs once per character. A typical case colours the pending text up to the character before in
// the old style and then switches state, leaving the current character as the start of the new
// segment. Cases that consume several characters advance i, and where the next round depends on
// the last one they set m_ch too.
void Pass::handleState(int& i)
{
    const int ch = m_ch;
    const int chNext = m_chNext;
    const int chNext2 = m_chNext2;
    const int chPrev = m_chPrev;
    switch (m_state) {
    case H::Default:
        if (expressionStarts()) {
            m_inExpression = true;
            // The '{' has not been read yet; expressionStep counts it in the next round.
            m_expressionDepth = 0;
            m_expressionQuote = 0;
        } else if (ch == '<') {
            m_tagOpened = true;
            m_tagClosing = chNext == '/';
            colourTo(i - 1, m_state);
            // "<!" stays in the default state, because handleSpecial picks it up at the '!'.
            if (chNext != '!')
                m_state = H::TagUnknown;
        } else if (ch == '&') {
            colourTo(i - 1, H::Default);
            m_state = H::Entity;
        }
        break;
    case H::SgmlDefault:
    case H::SgmlBlockDefault:
        if (ch == '"') {
            colourTo(i - 1, m_state);
            m_state = H::SgmlDoubleString;
        } else if (ch == '\'') {
            colourTo(i - 1, m_state);
            m_state = H::SgmlSimpleString;
        } else if (ch == '-' && chPrev == '-') {
            // If the first dash starts the segment, there is nothing before it to colour.
            if (segmentStart() <= i - 2)
                colourTo(i - 2, m_state);
            m_state = H::SgmlComment;
        } else if (isAlpha(ch) && chPrev == '%') {
            colourTo(i - 2, m_state);
            m_state = H::SgmlEntity;
        } else if (ch == '#') {
            colourTo(i - 1, m_state);
            m_state = H::SgmlSpecial;
        } else if (ch == '[') {
            colourTo(i - 1, m_state);
            m_language = ScriptSgmlBlock;
            m_state = H::SgmlBlockDefault;
        } else if (ch == ']') {
            // A ']' without an open block is coloured as an error; either way the outer
            // declaration goes on.
            if (m_language == ScriptSgmlBlock) {
                colourTo(i, m_state);
                m_language = ScriptSgml;
            } else {
                colourTo(i - 1, m_state);
                colourTo(i, H::SgmlError);
            }
            m_state = H::SgmlDefault;
        } else if (m_language == ScriptSgmlBlock) {
            // handleSpecial sees "<!" only outside SGML, so declarations nested in a block are
            // opened here and closed at their '>' below.
            if (ch == '!' && chPrev == '<') {
                colourTo(i - 2, m_state);
                colourTo(i, H::SgmlDefault);
                m_state = H::SgmlCommand;
            } else if (ch == '>') {
                colourTo(i - 1, m_state);
                colourTo(i, H::SgmlDefault);
            }
        }
        break;
    case H::SgmlCommand:
        if (ch == '-' && chPrev == '-') {
            colourTo(i - 2, m_state);
            m_state = H::SgmlComment;
        } else if (!isSgmlWordChar(ch)) {
            // The segment starts right after "<!", so it is exactly the command word. A word
            // missing from the list makes the rest an error run until "--" starts a comment or the
            // declaration ends.
            if (m_sgmlKeywords.contains(segment(segmentStart(), i - 1, MaxWordLength, false))) {
                colourTo(i - 1, m_state);
                m_state = H::SgmlFirstParam;
                if (isLineEnd(ch)) // no first parameter on the command's line (see below)
                    m_state = m_language == ScriptSgmlBlock ? H::SgmlBlockDefault : H::SgmlDefault;
            } else {
                m_state = H::SgmlError;
            }
        }
        break;
    case H::SgmlFirstParam:
        if (isLineEnd(ch)) {
            // The first parameter stands on its command's line: waiting for it ends here, so
            // that the next line reads the same from its start.
            colourTo(i, m_language == ScriptSgmlBlock ? H::SgmlBlockDefault : H::SgmlDefault);
            m_state = m_language == ScriptSgmlBlock ? H::SgmlBlockDefault : H::SgmlDefault;
        } else if (ch == '-' && chPrev == '-') {
            colourTo(i - 2, m_language == ScriptSgmlBlock ? H::SgmlBlockDefault : H::SgmlDefault);
            m_state = H::SgmlFirstParamComment;
        } else if (isSgmlWordChar(ch)) {
            colourTo(i - 1, m_language == ScriptSgmlBlock ? H::SgmlBlockDefault : H::SgmlDefault);
            // The parameter is measured and coloured in one step: in "<!DOCTYPE html>" size
            // becomes 4 and i moves to the 'l'.
            int size = 1;
            while (isHtmlWordChar(at(i + size)))
                ++size;
            colourTo(i + size - 1, m_state);
            i += size - 1;
            m_ch = at(i);
            m_state = m_language == ScriptSgmlBlock ? H::SgmlBlockDefault : H::SgmlDefault;
        }
        break;
    case H::SgmlError:
        if (ch == '-' && chPrev == '-') {
            colourTo(i - 2, m_state);
            m_state = H::SgmlComment;
        }
        break;
    case H::SgmlDoubleString:
        if (ch == '"') {
            colourTo(i, m_state);
            // Also reached from inside a block. m_language still says ScriptSgmlBlock, so the
            // shared default case goes on applying the block's rules.
            m_state = H::SgmlDefault;
        }
        break;
    case H::SgmlSimpleString:
        if (ch == '\'') {
            colourTo(i, m_state);
            m_state = H::SgmlDefault;
        }
        break;
    case H::SgmlComment:
        if (ch == '-' && chPrev == '-') {
            colourTo(i, m_state);
            m_state = H::SgmlDefault;
        }
        break;
    case H::CData:
        if (m_chPrev2 == ']' && chPrev == ']' && ch == '>') {
            colourTo(i, m_state);
            m_state = H::Default;
            // Balances the level raised at "<![CDATA[".
            --m_levelCurrent;
        }
        break;
    case H::Comment:
        // The text of a comment element is exempt: there "-->" is content.
        if (m_language != ScriptComment && m_chPrev2 == '-' && chPrev == '-' && ch == '>') {
            colourTo(i, m_state);
            m_state = H::Default;
            --m_levelCurrent;
        }
        break;
    case H::SgmlFirstParamComment:
        if (ch == '-' && chPrev == '-') {
            colourTo(i, H::SgmlComment);
            m_state = H::SgmlFirstParam;
        } else if (isLineEnd(ch)) {
            colourTo(i, H::SgmlComment);
            m_state = H::SgmlComment; // as above: the wait for the first parameter ends
        }
        break;
    case H::SgmlSpecial:
        // After '#' only capitals continue the word, as in "#PCDATA". Another letter or a digit
        // turns it into an error; anything else ends it normally.
        if (!(ch >= 'A' && ch <= 'Z')) {
            colourTo(i - 1, m_state);
            m_state = isAlnum(ch) ? H::SgmlError : H::SgmlDefault;
        }
        break;
    case H::SgmlEntity:
        if (ch == ';') {
            colourTo(i, m_state);
            m_state = H::SgmlDefault;
        } else if (!isAlnum(ch) && ch != '-' && ch != '.') {
            colourTo(isLineEnd(ch) ? i - 1 : i, H::SgmlError); // the line end stays out, as in markup entities
            m_state = H::SgmlDefault;
        }
        break;
    case H::Entity:
        if (ch == ';') {
            colourTo(i, m_state);
            m_state = H::Default;
        }
        // An entity cut short is coloured as unknown: in "a & b" both the '&' and the space after
        // it.
        if (ch != '#' && !isAlnum(ch) && !inSet(ch, ".-_:")) {
            // A multibyte character or a line end stays out of the unfinished entity.
            if (!isAscii(ch) || isLineEnd(ch))
                colourTo(i - 1, H::TagUnknown);
            else
                colourTo(i, H::TagUnknown);
            m_state = H::Default;
        }
        break;
    case H::TagUnknown:
        // The name ends at the first character that cannot belong to it. The slash of "</" is let
        // through so that the segment covers the whole end tag.
        if (!isTagContinue(ch) && !(ch == '/' && chPrev == '<')) {
            int style = classifyTag(segmentStart(), i - 1);
            if (style == H::Script || style == H::Comment) {
                // The script mode starts with the name, while the attributes are still to be read,
                // because they may yet change the language.
                if (!m_tagClosing) {
                    m_mode = NonHtmlScript;
                    m_language = style == H::Script ? m_clientScript : ScriptComment;
                } else {
                    m_language = ScriptNone;
                }
                // The signal has served its purpose; the branches below treat the element as an
                // ordinary known tag.
                style = H::Tag;
            }
            if (ch == '>') {
                colourTo(i, style);
                closeTag(i);
            } else if (ch == '/' && chNext == '>') {
                // A self-closed tag skips closeTag, so it leaves the fold level unchanged.
                if (style == H::TagUnknown) {
                    colourTo(i + 1, H::TagUnknown);
                } else {
                    colourTo(i - 1, m_state);
                    colourTo(i + 1, H::TagEnd);
                }
                ++i;
                m_ch = chNext;
                m_state = H::Default;
                m_tagOpened = false;
            } else if (style == H::SgmlDefault) {
                // "</!x": an SGML section that its '>' ends, as one opened by "<!".
                m_state = H::SgmlDefault;
                m_language = ScriptSgml;
            } else if (style != H::TagUnknown) {
                // An unknown name does not come here: its state stays, and what follows is
                // coloured with it until '>', "/>" or the line end.
                m_state = H::Other;
            } else if (isLineEnd(ch)) {
                // A tag name ends at the line end, known or not: what follows on the next line
                // is read the same whether the pass starts there or before.
                colourTo(i - 1, H::TagUnknown);
                m_state = H::Other;
            }
        }
        break;
    case H::Attribute:
        if (!isAttributeContinue(ch)) {
            // In a script tag the attribute's name is tested too. "src" gives ScriptNone, which
            // returns the mode to Html, so that no script is expected after the '>'.
            if (m_mode == NonHtmlScript) {
                const ScriptType previous = m_language;
                m_clientScript = scriptingIndicator(segmentStart(), i - 1, m_language);
                m_language = m_clientScript;
                if (previous != m_language && m_language == ScriptNone)
                    m_mode = Html;
            }
            classifyAttribute(segmentStart(), i - 1);
            if (ch == '>') {
                colourTo(i, H::Tag);
                closeTag(i);
            } else if (ch == '=') {
                colourTo(i, H::Other);
                m_state = H::Value;
            } else {
                m_state = H::Other;
            }
        }
        break;
    case H::Other:
        if (ch == '>') {
            colourTo(i - 1, m_state);
            colourTo(i, H::Tag);
            closeTag(i);
        } else if (ch == '"') {
            colourTo(i - 1, m_state);
            m_state = H::DoubleString;
        } else if (ch == '\'') {
            colourTo(i - 1, m_state);
            m_state = H::SingleString;
        } else if (ch == '=') {
            colourTo(i, m_state);
            m_state = H::Value;
        } else if (ch == '/' && chNext == '>') {
            colourTo(i - 1, m_state);
            colourTo(i + 1, H::TagEnd);
            ++i;
            m_ch = chNext;
            m_state = H::Default;
            m_tagOpened = false;
        } else if (ch == '?' && chNext == '>') {
            colourTo(i - 1, m_state);
            colourTo(i + 1, H::XmlEnd);
            ++i;
            m_ch = chNext;
            m_state = H::Default;
        } else if (isHtmlWordChar(ch)) {
            colourTo(i - 1, m_state);
            m_state = H::Attribute;
        }
        break;
    case H::DoubleString:
    case H::SingleString:
        if (expressionStarts()) {
            m_inExpression = true;
            m_expressionDepth = 0;
            m_expressionQuote = 0;
        } else if (ch == (m_state == H::DoubleString ? '"' : '\'')) {
            // The value can name the language, as in type="text/javascript"; closeTag then picks
            // the script's first state from it.
            if (m_mode == NonHtmlScript)
                m_language = scriptingIndicator(segmentStart(), i, m_language);
            colourTo(i, m_state);
            m_state = H::Other;
        }
        break;
    case H::Value:
        if (!isHtmlWordChar(ch)) {
            // A quote opens a string here only directly after the '='. Nothing is coloured, as the
            // segment already starts at the quote. After a blank the value is given up, and the
            // Other state finds the quote.
            if (ch == '"' && chPrev == '=') {
                m_state = H::DoubleString;
            } else if (ch == '\'' && chPrev == '=') {
                m_state = H::SingleString;
            } else {
                // The first character decides for an unquoted value, so width=-5 is coloured as a
                // number.
                const int first = at(segmentStart());
                const bool number = isDigit(first) || first == '.' || first == '-' || first == '#';
                colourTo(i - 1, number ? H::Number : m_state);
                if (ch == '>') {
                    colourTo(i, H::Tag);
                    closeTag(i);
                } else {
                    m_state = H::Other;
                }
            }
        }
        break;
    case H::JsDefault:
    case H::JsStart:
    case H::JsSymbols:
        if (isWordStart(ch)) {
            colourTo(i - 1, m_state);
            m_state = H::JsWord;
        } else if (ch == '/' && chNext == '*') {
            colourTo(i - 1, m_state);
            m_state = chNext2 == '*' ? H::JsCommentDoc : H::JsComment;
            if (chNext2 == '/')
                ++i; // the '*' cannot end the comment
        } else if (ch == '/' && chNext == '/') {
            colourTo(i - 1, m_state);
            m_state = H::JsCommentLine;
        } else if (ch == '/' && inSet(m_chPrevNonWhite, "([{=,:;!%^&*|?~")) {
            // A slash starts a regular expression only after an operator or opening bracket: "a =
            // /x/" qualifies through the '=', while in "a / b" the 'a' makes it a division.
            colourTo(i - 1, m_state);
            m_state = H::JsRegex;
        } else if (ch == '"') {
            colourTo(i - 1, m_state);
            m_state = H::JsDoubleString;
        } else if (ch == '\'') {
            colourTo(i - 1, m_state);
            m_state = H::JsSingleString;
        } else if (ch == '<' && chNext == '!' && chNext2 == '-' && at(i + 3) == '-') {
            // "<!--" and "-->" around a script's text are coloured as line comments.
            colourTo(i - 1, m_state);
            m_state = H::JsCommentLine;
        } else if (ch == '-' && chNext == '-' && chNext2 == '>') {
            colourTo(i - 1, m_state);
            m_state = H::JsCommentLine;
            i += 2;
        } else if (isOperator(ch)) {
            colourTo(i - 1, m_state);
            // Each operator is a run of its own, so the state returns to default at once.
            colourTo(i, H::JsSymbols);
            m_state = H::JsDefault;
        } else if (ch == ' ' || ch == '\t') {
            // The start style lasts until the first blank or tab unless other code comes before
            // it.
            if (m_state == H::JsStart) {
                colourTo(i - 1, m_state);
                m_state = H::JsDefault;
            }
        }
        break;
    case H::JsWord:
        // A dot belongs to the word, so "a.b" is looked up as a whole, and "1.5" stays one number.
        if (!isWordChar(ch)) {
            classifyJsWord(segmentStart(), i - 1);
            m_state = H::JsDefault;
            // The character that ended the word is not offered to the default case again, so
            // whatever it starts must be recognised here.
            if (ch == '/' && chNext == '*') {
                m_state = chNext2 == '*' ? H::JsCommentDoc : H::JsComment;
            } else if (ch == '/' && chNext == '/') {
                m_state = H::JsCommentLine;
            } else if (ch == '"') {
                m_state = H::JsDoubleString;
            } else if (ch == '\'') {
                m_state = H::JsSingleString;
            } else if (ch == '-' && chNext == '-' && chNext2 == '>') {
                colourTo(i - 1, m_state);
                m_state = H::JsCommentLine;
                i += 2;
            } else if (isOperator(ch)) {
                colourTo(i, H::JsSymbols);
                m_state = H::JsDefault;
            }
        }
        break;
    case H::JsComment:
    case H::JsCommentDoc:
    case H::ServerBlockComment:
    case H::ServerDocComment:
        if (ch == '/' && chPrev == '*') {
            colourTo(i, m_state);
            m_state = isJsState(m_state) ? H::JsDefault : H::ServerDefault;
            m_ch = ' ';
        }
        break;
    case H::JsCommentLine:
    case H::ServerLineComment:
        if (isLineEnd(ch)) {
            colourTo(i - 1, m_state);
            m_state = isJsState(m_state) ? H::JsDefault : H::ServerDefault;
            m_ch = ' ';
        }
        break;
    case H::JsDoubleString:
    case H::JsSingleString: {
        const int quote = m_state == H::JsDoubleString ? '"' : '\'';
        if (ch == '\\') {
            // An escaped quote or backslash is stepped over, so it cannot end the string.
            if (chNext == '"' || chNext == '\'' || chNext == '\\')
                ++i;
        } else if (ch == quote) {
            colourTo(i, m_state);
            m_state = H::JsDefault;
        } else if (m_mode == NonHtmlScript && ch == '-' && chNext == '-' && chNext2 == '>') {
            // In a script element "-->" cuts off even an open string and turns the rest of the
            // line into a comment.
            colourTo(i - 1, m_state);
            m_state = H::JsCommentLine;
            i += 2;
        } else if (isLineEnd(ch)) {
            colourTo(i - 1, m_state);
            // A single-quoted string goes on after a backslash at the line end.
            if (quote == '"' || (chPrev != '\\' && (m_chPrev2 != '\\' || chPrev != '\r' || ch != '\n'))) {
                // For a two-character line end the state lasts until the second character, which
                // the JsStringEol case colours.
                m_state = H::JsStringEol;
                // The line end takes the unterminated string's style and the next line starts afresh.
                if (!isLineEnd(chNext)) {
                    colourTo(i, m_state);
                    m_state = H::JsDefault;
                }
            }
        }
        break;
    }
    case H::JsStringEol:
        if (!isLineEnd(ch)) {
            colourTo(i - 1, m_state);
            m_state = H::JsDefault;
        } else if (!isLineEnd(chNext)) {
            colourTo(i, m_state);
            m_state = H::JsDefault;
        }
        break;
    case H::JsRegex:
        if (isLineEnd(ch)) {
            colourTo(i, m_state);
            m_state = H::JsDefault;
        } else if (ch == '/') {
            while (at(i + 1) >= 'a' && at(i + 1) <= 'z') // flags
                ++i;
            // m_ch takes the last flag, or the slash itself. Neither allows a regular expression,
            // so a '/' that follows is read as an operator.
            m_ch = at(i);
            colourTo(i, m_state);
            m_state = H::JsDefault;
        } else if (ch == '\\' && (chNext == '\\' || chNext == '/')) {
            ++i;
            m_ch = chNext;
        }
        break;
    case H::ServerStart:
    case H::ServerDefault:
    case H::ServerOperator:
    case H::ServerStringEol:
    case H::ServerRegex:
        // These states cover at most the pending characters, so each new character is classified
        // afresh.
        colourTo(i - 1, m_state);
        m_state = serverStateFor(i);
        break;
    case H::ServerWord:
        if (!isWordChar(ch)) {
            classifyServerWord(segmentStart(), i - 1);
            m_state = serverStateFor(i);
        }
        break;
    case H::ServerNumber:
        // Hexadecimal digits and a signed exponent stay in the number, as in "0xFF" or "1e-5".
        if (!isDigit(ch) && !inSet(ch, ".xXabcdefABCDEF") && !((ch == '+' || ch == '-') && (chPrev == 'e' || chPrev == 'E'))) {
            colourTo(i - 1, m_state);
            m_state = serverStateFor(i);
        }
        break;
    case H::ServerDoubleString:
    case H::ServerSingleString:
        // Without m_javaStrings a backslash is an ordinary character, and the string runs on over
        // line ends until its quote.
        if (m_javaStrings && ch == '\\' && (chNext == '"' || chNext == '\'' || chNext == '\\')) {
            ++i; // the escaped character
            m_ch = at(i);
        } else if (m_javaStrings && isLineEnd(ch)) {
            // Left open: the string ends before its line end, which takes the unterminated
            // style (the '\r' of a "\r\n" when the '\n' comes).
            colourTo(i - 1, m_state);
            m_state = H::ServerStringEol;
            if (!(ch == '\r' && chNext == '\n')) {
                colourTo(i, m_state);
                m_state = H::ServerDefault;
            }
        } else if (ch == (m_state == H::ServerDoubleString ? '"' : '\'')) {
            colourTo(i, m_state);
            m_state = H::ServerDefault;
        }
        break;
    // ServerComment, ServerAt and Question have no rules of their own: they stay one run until
    // handleSpecial finds their closer.
    default:
        break;
    }
}

// Visits the range character by character, writes a level and state at each line end, and finally
// colours what is still pending.
void Pass::run()
{
    m_styler.startSegment(m_start);
    for (int i = m_start; i < m_end; ++i) {
        // The window is shifted from m_ch, not re-read from the document, so a handler can change
        // what the next round sees as its previous character.
        m_chPrev2 = m_chPrev;
        m_chPrev = m_ch;
        // Must run before m_ch is replaced; m_state is by now the state after that character,
        // which keeps comment text out.
        if (!isSpace(m_ch) && !isJsCommentState(m_state))
            m_chPrevNonWhite = m_ch;
        m_ch = at(i);
        m_chNext = at(i + 1);
        m_chNext2 = at(i + 2);

        if ((!isSpace(m_ch) || !m_foldCompact) && m_fold)
            ++m_visibleChars;

        // Script folding, client scripts and server code: braces outside comments and strings,
        // block comments.
        if (m_fold && (isJsState(m_state) || isServerState(m_state))) {
            if (isBlockCommentState(m_state)) {
                // The level drops at the '*', one character before the comment state ends at the
                // '/'.
                if (m_ch == '*' && m_chNext == '/')
                    --m_levelCurrent;
            } else if (m_state != H::JsCommentLine && m_state != H::ServerLineComment && !isStringState(m_state)) {
                // Opening a block comment raises the level here, while the state is still the one
                // before the comment.
                if (m_ch == '{' || (m_ch == '/' && m_chNext == '*'))
                    ++m_levelCurrent;
                else if (m_ch == '}')
                    --m_levelCurrent;
            }
        }

        // A line's state is recorded after its line end is lexed: a tag name ending there has
        // decided whether a script follows.
        const bool lineEnd = (m_ch == '\r' && m_chNext != '\n') || m_ch == '\n';
        if (m_inExpression) {
            // Nothing inside an expression is markup: it is coloured as the text around it.
            expressionStep();
            if (lineEnd)
                endLine();
            continue;
        }
        // Line ends go straight to the state's own rules, since none of the cross-state constructs
        // starts with one.
        if (!lineEnd && handleSpecial(i))
            continue;
        handleState(i);
        if (lineEnd)
            endLine();
    }

    // A word cut off by the end of the range still goes through its list; other pending text takes
    // the style of its state.
    switch (m_state) {
    case H::JsWord:
        classifyJsWord(segmentStart(), m_end - 1);
        break;
    case H::ServerWord:
        classifyServerWord(segmentStart(), m_end - 1);
        break;
    default:
        // A handler may already have coloured up to or past the end, in which case nothing is
        // left.
        if (segmentStart() < m_end)
            colourTo(m_end - 1, m_state);
        break;
    }

    if (m_fold && m_line < m_styler.lineCount()) {
        if (m_end >= m_styler.documentLength()) {
            // The last line of the document has no line end of its own: no flags.
            m_styler.setLevel(m_line, m_levelPrev | ((m_levelCurrent & EditMsg::FOLD_NUMBER_MASK) << 16));
        } else {
            // The range ended before the document did, so only this line's number is updated; its
            // flags and upper half stay until the line itself is lexed.
            const int flags = m_styler.level(m_line) & ~EditMsg::FOLD_NUMBER_MASK;
            m_styler.setLevel(m_line, m_levelPrev | flags);
        }
    }
}

} // namespace

void HypertextColouriser::colourise(LexerStyler& styler, int start, int length, int initStyle)
{
    colourise(styler, start, length, initStyle, Options{});
}

// initStyle must be the state reached just before start, as it becomes the first state of the
// pass.
void HypertextColouriser::colourise(LexerStyler& styler, int start, int length, int initStyle, const Options& options)
{
    Pass(styler, start, length, initStyle, options).run();
}
