/*
 * Colours C-like text one character at a time, then derives fold levels and block labels from the
 * resulting styles. colourise ends the current state and, once back in Default, looks for a new
 * one at the same character; classifyWord turns finished identifiers into keywords and, for Java,
 * records what kind of declaration the line holds. fold reads those styles and line states back,
 * so it must run after the colouring. Both passes can start in the middle of a text and rebuild
 * what they need from what lies before the start.
 */
#include "editcontrol/CLikeLexer.h"

#include "editcontrol/EditControlIds.h"
#include "editcontrol/LexerStyler.h"
#include "editcontrol/StyleContext.h"

#include <algorithm>
#include <cstring>

namespace {

bool isASpace(int ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0d); }
bool isADigit(int ch) { return ch >= '0' && ch <= '9'; }
bool isAlpha(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool isLower(int ch) { return ch >= 'a' && ch <= 'z'; }

bool isOperator(int ch)
{
    // strchr also finds the terminating NUL of the list, so a zero character has to be ruled out
    // first.
    return ch != 0 && std::strchr("%^&*()-+=|{}[]:;<>,/?!.~", ch) != nullptr;
}

// States in which white space and comments do not change the character before a regular
// expression.
bool isSpaceEquivalent(int state)
{
    return state <= CLikeLexer::CommentDoc || state == CLikeLexer::CommentLineDoc
        || state == CLikeLexer::CommentDocKeyword || state == CLikeLexer::CommentDocKeywordError;
}

// Characters after which a '/' starts a regular expression.
bool okBeforeRegex(int ch) { return ch != 0 && std::strchr("([{=,:;!%^&*|?~+-", ch) != nullptr; }

bool isDoxygenChar(int ch) { return isAlpha(ch) || (ch != 0 && std::strchr("$@\\&<>#{}[]", ch) != nullptr); }

struct WordChars {
    bool dollars;
    bool start(int ch) const { return isAlpha(ch) || ch == '_' || ch >= 0x80 || (dollars && ch == '$'); }
    // The dot is a part so that "1.5f" stays one number; colourise ends identifiers at a dot
    // itself.
    bool part(int ch) const { return start(ch) || isADigit(ch) || ch == '.'; }
};

// Comment styles that open or close a folded comment block.
bool isFoldedComment(int style)
{
    return style == CLikeLexer::Comment || style == CLikeLexer::CommentDoc || style == CLikeLexer::CommentDocKeyword
        || style == CLikeLexer::CommentDocKeywordError;
}
// Line doc comments count here because a doc keyword can stand in either kind of comment: going
// from one to the other is no change of block.
bool isAnyComment(int style) { return isFoldedComment(style) || style == CLikeLexer::CommentLineDoc; }

} // namespace

CLikeLexer::CLikeLexer(int id, const char* name, bool java) : m_id(id), m_name(name), m_java(java) {}

// Runs when an identifier has just ended, while its text is still the current segment. The line
// state it sets was cleared at the line start by colourise and is read later by fold.
void CLikeLexer::classifyWord(StyleContext& sc, LexerStyler& styler, bool& lastWordWasUuid, std::string& previousWord)
{
    const std::string word = sc.current(999);
    const int line = styler.lineFromPosition(styler.segmentStart());
    if (styler.keywords(0).contains(word)) {
        // The flag makes the next word or number a Uuid: in "uuid(12ab)" the parenthesis leaves it
        // set and "12ab" takes the style.
        lastWordWasUuid = word == "uuid";
        sc.changeState(Word);
        if (m_java && word == "import")
            styler.setLineState(line, ImportLine);
        else if (m_java && word == "class")
            styler.setLineState(line, ClassLine);
    }
    if (m_java) {
        // The name a class declaration declares is no later occurrence of it: its line stays
        // a class line however often the line is coloured again.
        const bool declared = previousWord == "class";
        if (styler.keywords(1).contains(word) || (!declared && styler.keywords(3).contains(word)))
            styler.setLineState(line, MemberLine);
        // After "class Foo" the name is known, so a later line with "Foo", such as a constructor,
        // becomes a member line.
        if (declared)
            styler.keywords(3).add(word);
        previousWord = word;
    }
}

// Each turn of the loop handles one character in three steps: line start and continuation, end of
// the current state, begin of a new one. initStyle is the style just before the start, so a pass
// may begin inside a comment or a string.
void CLikeLexer::colourise(LexerStyler& styler, int start, int length, int initStyle)
{
    const bool stylingWithinPreprocessor = styler.property("styling.within.preprocessor", 0) != 0;
    const WordChars word{styler.property("lexer.cpp.allow.dollars", 1) != 0};

    int chPrevNonWhite = ' ';
    int visibleChars = 0;
    bool lastWordWasUuid = false;
    int styleBeforeDocKeyword = Default;
    bool continuationLine = false;
    std::string previousWord;

    if ((initStyle & 31) == Preprocessor && start > 0) {
        // A preprocessor line continues when the line before ends with a backslash.
        const int back1 = styler.charAt(start - 1);
        const int back2 = styler.charAt(start - 2);
        // Any character but a backslash would do as the start value. For a line ending in
        // backslash, CR, LF the character looked at is start - 3; for a single line end character
        // it is start - 2.
        int lineEndChar = '!';
        if (back2 == '\r' && back1 == '\n')
            lineEndChar = styler.charAt(start - 3);
        else if (back1 == '\n' || back1 == '\r')
            lineEndChar = back2;
        continuationLine = lineEndChar == '\\';
    }
    if (start > 0) {
        // The character before a regular expression may lie before the pass.
        int back = start;
        while (--back && isSpaceEquivalent(styler.styleAt(back))) {
        }
        // Where the last significant character is no operator, the blank stays as the previous
        // character, and a '/' is then taken as a division.
        if (styler.styleAt(back) == Operator)
            chPrevNonWhite = static_cast<unsigned char>(styler.charAt(back));
    }

    StyleContext sc(start, length, initStyle, styler);
    for (; sc.more(); sc.forward()) {
        if (sc.atLineStart()) {
            if (sc.state() == String)
                sc.setState(String); // keeps an end-of-line string style from leaking back
            visibleChars = 0;
            lastWordWasUuid = false;
            // The state left by an earlier pass is cleared before the line's words are seen;
            // otherwise a line that has lost its "import" would stay an import line.
            if (m_java && sc.position() < styler.documentLength())
                styler.setLineState(styler.lineFromPosition(sc.position()), NoDeclaration);
        }

        // Line continuation.
        if (sc.ch() == '\\' && (sc.chNext() == '\n' || sc.chNext() == '\r')) {
            // Steps over the line end and skips the state checks below, so a string or directive
            // goes on in the next line. The flag lasts for that line's first character and is
            // cleared at the end of the loop body.
            sc.forward();
            if (sc.ch() == '\r' && sc.chNext() == '\n')
                sc.forward();
            continuationLine = true;
            continue;
        }

        // Does the current state end here?
        switch (sc.state()) {
        case Operator:
            sc.setState(Default);
            break;
        case Number:
            if (!word.part(sc.ch()))
                sc.setState(Default);
            break;
        case Identifier:
            // In "a.b" the dot ends the first word, becomes an operator below and lets "b" be
            // classified by itself.
            if (!word.part(sc.ch()) || sc.ch() == '.') {
                classifyWord(sc, styler, lastWordWasUuid, previousWord);
                sc.setState(Default);
            }
            break;
        case Preprocessor:
            if (sc.atLineStart() && !continuationLine) {
                sc.setState(Default);
            } else if (stylingWithinPreprocessor) {
                // With this property the directive word alone keeps the preprocessor style, and
                // the rest of the line is coloured as code.
                if (isASpace(sc.ch()))
                    sc.setState(Default);
            } else if (sc.match('/', '*') || sc.match('/', '/')) {
                sc.setState(Default);
            }
            break;
        case Comment:
            if (sc.match('*', '/')) {
                // Two steps: onto the '/', then past it, so that both closing characters keep the
                // comment style.
                sc.forward();
                sc.forwardSetState(Default);
            }
            break;
        case CommentDoc:
            if (sc.match('*', '/')) {
                sc.forward();
                sc.forwardSetState(Default);
            } else if ((sc.ch() == '@' || sc.ch() == '\\') && (isASpace(sc.chPrev()) || sc.chPrev() == '*')
                && !isASpace(sc.chNext())) {
                styleBeforeDocKeyword = CommentDoc;
                sc.setState(CommentDocKeyword);
            }
            break;
        case CommentLine:
            if (sc.atLineStart())
                sc.setState(Default);
            break;
        case CommentLineDoc:
            if (sc.atLineStart()) {
                sc.setState(Default);
            } else if ((sc.ch() == '@' || sc.ch() == '\\')
                && (isASpace(sc.chPrev()) || sc.chPrev() == '/' || sc.chPrev() == '!') && !isASpace(sc.chNext())) {
                styleBeforeDocKeyword = CommentLineDoc;
                sc.setState(CommentDocKeyword);
            }
            break;
        case CommentDocKeyword:
            if (styleBeforeDocKeyword == CommentDoc && sc.match('*', '/')) {
                sc.changeState(CommentDocKeywordError);
                sc.forward();
                sc.forwardSetState(Default);
            } else if (!isDoxygenChar(sc.ch())) {
                const std::string keyword = sc.current(99);
                // The segment includes its '@' or backslash, which the word list lacks: "@param"
                // is looked up as "param". A keyword that ends at something other than white space
                // is an error even when it is listed.
                if (!isASpace(sc.ch()) || !styler.keywords(2).contains(keyword.substr(1)))
                    sc.changeState(CommentDocKeywordError);
                sc.setState(styleBeforeDocKeyword);
            }
            break;
        case String:
        case Character:
            if (sc.atLineEnd()) {
                // A string still open at the line end gets the error style as a whole; the
                // StringEol case drops it at the next line start.
                sc.changeState(StringEol);
            } else if (sc.ch() == '\\') {
                // The escaped character is skipped, so \" does not close the string and the second
                // backslash of a pair does not escape the quote after it.
                if (sc.chNext() == '"' || sc.chNext() == '\'' || sc.chNext() == '\\')
                    sc.forward();
            } else if (sc.ch() == (sc.state() == String ? '"' : '\'')) {
                sc.forwardSetState(Default);
            }
            break;
        case Regex:
            if (sc.atLineStart()) {
                sc.setState(Default);
            } else if (sc.ch() == '/') {
                sc.forward();
                // In "/ab/gi" the letters after the closing slash belong to the expression.
                while (sc.ch() < 0x80 && isLower(sc.ch()))
                    sc.forward(); // flags
                sc.setState(Default);
            } else if (sc.ch() == '\\' && (sc.chNext() == '\\' || sc.chNext() == '/')) {
                sc.forward();
            }
            break;
        case StringEol:
            if (sc.atLineStart())
                sc.setState(Default);
            break;
        case Verbatim:
            if (sc.ch() == '"') {
                // A doubled quote stands for one quote inside a verbatim string, so @"a""b" is a
                // single string.
                if (sc.chNext() == '"')
                    sc.forward();
                else
                    sc.forwardSetState(Default);
            }
            break;
        case Uuid:
            if (sc.ch() == '\r' || sc.ch() == '\n' || sc.ch() == ')')
                sc.setState(Default);
            break;
        default:
            break;
        }

        // Does a new state begin here?
        if (sc.state() == Default) {
            // Must come before the word test, which also accepts '@'. The extra step passes the
            // opening quote, which the Verbatim case would otherwise take for the closing one.
            if (sc.match('@', '"')) {
                sc.setState(Verbatim);
                sc.forward();
            } else if (isADigit(sc.ch()) || (sc.ch() == '.' && isADigit(sc.chNext()))) {
                sc.setState(lastWordWasUuid ? Uuid : Number);
                lastWordWasUuid = false;
            } else if (word.start(sc.ch()) || sc.ch() == '@') {
                sc.setState(lastWordWasUuid ? Uuid : Identifier);
                lastWordWasUuid = false;
            } else if (sc.match('/', '*')) {
                sc.setState(sc.match("/**") || sc.match("/*!") ? CommentDoc : Comment);
                sc.forward(); // the '*' cannot close the comment
            } else if (sc.match('/', '/')) {
                // Exactly three slashes, or "//!", make a doc comment; a row of four or more is an
                // ordinary one.
                sc.setState((sc.match("///") && !sc.match("////")) || sc.match("//!") ? CommentLineDoc : CommentLine);
            } else if (sc.ch() == '/' && okBeforeRegex(chPrevNonWhite)) {
                // Reached after both comment forms are ruled out. In "a = /x/" the previous
                // character is '=' and an expression starts; in "a / b" it is 'a' and the slash
                // falls through to the operator test.
                sc.setState(Regex);
            } else if (sc.ch() == '"') {
                sc.setState(String);
            } else if (sc.ch() == '\'') {
                sc.setState(Character);
            } else if (sc.ch() == '#' && visibleChars == 0) {
                sc.setState(Preprocessor);
                // The blanks between '#' and its word are passed here, since with
                // styling.within.preprocessor the first white space would end the state before the
                // word.
                do {
                    sc.forward();
                } while ((sc.ch() == ' ' || sc.ch() == '\t') && sc.more());
                if (sc.atLineEnd())
                    sc.setState(Default);
            } else if (isOperator(sc.ch())) {
                sc.setState(Operator);
            }
        }

        // Blanks and comments leave both values alone, so a '#' after a comment still counts as
        // first on its line, and a regular expression is judged by the code before the comment.
        if (!isASpace(sc.ch()) && !isSpaceEquivalent(sc.state())) {
            chPrevNonWhite = sc.ch();
            ++visibleChars;
        }
        continuationLine = false;
    }
    sc.complete();
}

// Walks the styled characters, gathers the level change, label and block ends of a line, and
// stores them at its end. The line states of the neighbouring lines must be set already, because
// an import run is recognised by them.
void CLikeLexer::fold(LexerStyler& styler, int start, int length, int initStyle)
{
    const bool foldComment = styler.property("fold.comment", 0) != 0;
    const bool foldCompact = styler.property("fold.compact", 1) != 0;
    const bool foldAtElse = styler.property("fold.at.else", 0) != 0;
    const bool foldImport = m_java && styler.property("fold.import", 0) != 0;
    const bool foldInnerClass = m_java && styler.property("fold.innerclass", 0) != 0;
    const bool foldMethod = m_java && styler.property("fold.method", 0) != 0;
    LineLabelData& labels = styler.labels();

    const int end = start + length;
    int line = styler.lineFromPosition(start);
    // A stored level holds the line's own level in its low 16 bits and the next line's in the high
    // 16, so the line above gives the starting depth without another walk.
    int levelCurrent = line > 0 ? (styler.level(line - 1) >> 16) & 0xFFFF : EditMsg::FOLD_BASE;
    int levelMin = levelCurrent;
    int levelNext = levelCurrent;
    int labelPos = -1;
    int labelKind = EditMsg::FOLDLABEL_DEFAULT;
    int blockEnd = -1;
    int visibleChars = 0;
    int lineState = m_java ? styler.lineState(line) : 0;

    int chNext = static_cast<unsigned char>(styler.charAt(start));
    int styleNext = styler.styleAt(start);
    int style = initStyle;
    for (int i = start; i < end; ++i) {
        const int ch = chNext;
        chNext = static_cast<unsigned char>(styler.charAt(i + 1));
        const int stylePrev = style;
        style = styleNext;
        styleNext = styler.styleAt(i + 1);
        // Of a CR LF pair only the LF counts, so a line is stored once.
        const bool atEol = (ch == '\r' && chNext != '\n') || ch == '\n';
        const int blockEndBefore = blockEnd;
        // A label goes where a block opens unless one opened already and no block has ended after it.
        const auto labelFree = [&]() { return labelPos == -1 || blockEnd > labelPos; };

        if (foldComment && isFoldedComment(style)) {
            // A block opens where a comment style follows another style and closes on its last
            // character. A line end never closes one: the character after it may lie beyond the
            // pass and have no style yet.
            if (!isAnyComment(stylePrev)) {
                ++levelNext;
                if (labelFree()) {
                    labelPos = i;
                    labelKind = m_java ? (style == Comment ? EditMsg::FOLDLABEL_COMMENT : EditMsg::FOLDLABEL_DOCCOMMENT)
                                       : EditMsg::FOLDLABEL_COMMENT;
                }
            } else if (!isAnyComment(styleNext) && !atEol) {
                --levelNext;
                blockEnd = i;
            }
        }
        if (foldImport && atEol && lineState == ImportLine) {
            // The run is found from the states of the lines above and below. A single import line
            // is first and last at once: the level goes up and back to the base, and no fold
            // header results.
            const bool first = line == 0 || styler.lineState(line - 1) != ImportLine;
            const bool last = line + 1 >= styler.lineCount() || styler.lineState(line + 1) != ImportLine;
            if (first) {
                const int lineBegin = styler.lineStart(line);
                int at = -1;
                for (int p = lineBegin; p + 6 <= end && at < 0; ++p)
                    if (std::memcmp(styler.text() + p, "import", 6) == 0)
                        at = p;
                if (at < 0)
                    at = lineBegin;
                if (labelFree()) {
                    // The label must not lie before the pass, so a word found earlier is replaced
                    // by the start.
                    labelPos = at < start ? start : at;
                    labelKind = EditMsg::FOLDLABEL_IMPORTS;
                }
                levelNext = EditMsg::FOLD_BASE + 1;
            }
            if (last) {
                // Without a semicolon the block ends at the line end (not at the end of the
                // pass, which would make the result depend on where a pass stops).
                // The search stays on this line: a semicolon of a line above is no end of this run.
                int semicolon = i;
                const int from = std::max(start, styler.lineStart(line));
                for (int p = i; p >= from; --p)
                    if (styler.charAt(p) == ';' && styler.styleAt(p) == Operator) {
                        semicolon = p;
                        break;
                    }
                blockEnd = semicolon;
                levelNext = EditMsg::FOLD_BASE;
            }
        }
        if (foldInnerClass && lineState == ClassLine)
            labelKind = EditMsg::FOLDLABEL_CLASS;
        if (foldMethod && lineState == MemberLine)
            labelKind = EditMsg::FOLDLABEL_METHOD;
        if (style == Operator) {
            if (ch == '{') {
                // Keeps the lowest depth before an opening brace for "fold.at.else". In "} else {"
                // at depth 1 the depth goes to 0 and back to 1: with the minimum 0 the line is a
                // header, with its starting depth 1 it is not.
                if (levelMin > levelNext)
                    levelMin = levelNext;
                ++levelNext;
                if (labelFree())
                    labelPos = i;
            } else if (ch == '}') {
                --levelNext;
                blockEnd = i;
            }
        }
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
            ++visibleChars;
        if (blockEnd != blockEndBefore) {
            // The first block end found on a line throws out the values of an earlier pass;
            // further ends on that line are added to it. For "}}" at depth 2 the two positions get
            // the depths 1 and 0.
            if (blockEndBefore == -1)
                labels.deleteLineKeyValues(line);
            labels.setLineKeyValue(line, blockEnd, (levelNext & EditMsg::FOLD_NUMBER_MASK) - EditMsg::FOLD_BASE);
        }
        if (atEol || i == end - 1) {
            const int levelUse = foldAtElse ? levelMin : levelCurrent;
            int level = levelUse | (levelNext << 16);
            if (visibleChars == 0 && foldCompact)
                level |= EditMsg::FOLD_WHITE;
            // A line is a header when the next line lies deeper than the level used for it.
            if (levelUse < levelNext)
                level |= EditMsg::FOLD_HEADER;
            // As a label pass over Scintilla's own lexer the computed levels are dropped and only
            // the labels are kept.
            if (m_writesLevels && level != styler.level(line))
                styler.setLevel(line, level);
            if (labels.labelPos(line) != labelPos)
                labels.setLabelPos(line, labelPos);
            // No block ended here, so the clearing at a first block end did not happen and old
            // values have to go now.
            if (blockEnd == -1)
                labels.deleteLineKeyValues(line);
            if (labels.labelKind(line) != labelKind)
                labels.setLabelKind(line, labelKind);
            ++line;
            levelCurrent = levelMin = levelNext;
            labelPos = -1;
            labelKind = EditMsg::FOLDLABEL_DEFAULT;
            blockEnd = -1;
            visibleChars = 0;
            if (m_java)
                lineState = styler.lineState(line);
        }
    }
    // The empty line after the text's last line end has no character of its own: it gets the
    // values of a line without blocks, so no value of an earlier text stays on it.
    const int textLength = styler.documentLength();
    // Applies when the pass reaches the end of a text that is empty or ends in a line end; the
    // loop has then moved "line" on to that last empty line.
    if (end == textLength && (textLength == 0 || styler.charAt(textLength - 1) == '\n' || styler.charAt(textLength - 1) == '\r')) {
        int level = levelCurrent | (levelNext << 16);
        if (foldCompact)
            level |= EditMsg::FOLD_WHITE;
        if (m_writesLevels && level != styler.level(line))
            styler.setLevel(line, level);
        if (labels.labelPos(line) != -1)
            labels.setLabelPos(line, -1);
        labels.deleteLineKeyValues(line);
        if (labels.labelKind(line) != EditMsg::FOLDLABEL_DEFAULT)
            labels.setLabelKind(line, EditMsg::FOLDLABEL_DEFAULT);
        if (m_java)
            styler.setLineState(line, NoDeclaration);
    }
}
