/*
 * Scans a page, turning its tags into tokens and passing over the rest. nextToken gives
 * nextScannedToken two callbacks, one that reads a construct and one that makes the end token.
 * dispatch picks the reader from up to three characters of lookahead; a reader yields a token by
 * calling makeTagToken, otherwise _returnToken stays null. The readers share the token text, whose
 * collection skipText and skipJspBlock switch off and must switch on again. Line ends go through
 * lineEnd or a lexer rule, because consume moves the column but not the line.
 */
#include "parsers/web/HTMLLexer.h"

#include "parsers/web/ByteStops.h"
#include "parsers/web/ScannedTokenLoop.h"

#include <antlr/CharStreamIOException.hpp>
#include <antlr/NoViableAltForCharException.hpp>
#include <antlr/TokenStreamIOException.hpp>

#include <strings.h>

namespace {

bool isLineEndChar(int c)
{
    return c == '\n' || c == '\r';
}

bool isWhite(int c)
{
    return c == ' ' || c == '\t' || isLineEndChar(c);
}

bool sameIgnoringCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The characters that end a run of plain characters in a tag: a tag's text is read a run at a
// time, not a character at a time.
// Between the attributes: up to a tag or JSP start, the tag's end, a line end or a quote.
constexpr ByteStops attributeStops("<>\n\r\"'");
// Within a quoted value: up to its quote, a line end or a JSP start.
constexpr ByteStops doubleQuotedStops("\"\n\r<");
constexpr ByteStops singleQuotedStops("'\n\r<");
// The same in a JSP page, where an expression may start at '$' or '#' (or be escaped by '\\').
constexpr ByteStops doubleQuotedExpressionStops("\"\n\r<$#\\");
constexpr ByteStops singleQuotedExpressionStops("'\n\r<$#\\");

// After a name's first character: up to anything but a name start character ('_', ':', ASCII
// letters, bytes from 0x80), '-', '.' or a digit.
constexpr ByteStops nameEnds = [] {
    ByteStops ends("");
    for (int c = 0; c < 256; ++c)
        ends.stop[c] = !(c == ':' || c == '_' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
                         || (c >= 'a' && c <= 'z') || c >= 0x80);
    return ends;
}();

} // namespace

HTMLLexer::HTMLLexer(antlr::InputBuffer& ib)
    : HTMLLexerRules(ib)
{
}

HTMLLexer::HTMLLexer(const antlr::LexerSharedInputState& state)
    : HTMLLexerRules(state)
{
}

bool HTMLLexer::isNameStart(int c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 255);
}

bool HTMLLexer::ahead(const char* s)
{
    // Nothing is consumed here. The end of the input matches no character of `s`, so a text cut
    // short inside `s` answers false.
    for (unsigned int i = 0; s[i] != '\0'; ++i)
        if (LA(i + 1) != static_cast<unsigned char>(s[i]))
            return false;
    return true;
}

void HTMLLexer::lineEnd()
{
    mLINE_END(false);
}

void HTMLLexer::skipMarkupBody(const char* close)
{
    for (;;) {
        const int c = LA(1);
        // The close is tested before line ends and JSP blocks, and it is left unread for
        // matchClose.
        if (c == EOF_CHAR || (c == static_cast<unsigned char>(close[0]) && ahead(close)))
            return;
        if (isLineEndChar(c))
            lineEnd();
        else if (c == '<' && LA(2) == '%')
            jspBlock(false);
        else
            consume();
    }
}

void HTMLLexer::matchClose(const char* close)
{
    if (ahead(close))
        match(close);
    else
        reportHere(std::string("missing '") + close + "'");
}

void HTMLLexer::nameAtStart()
{
    // The first character is taken unchecked, so callers test isNameStart first; nameEnds alone
    // would also let a name begin with a digit, '-' or '.'.
    consume();
    consumeRun(nameEnds);
}

void HTMLLexer::makeTagToken(int type)
{
    _returnToken = makeToken(type);
    _returnToken->setText(text);
}

void HTMLLexer::rememberConstructStart()
{
    constructStartLine = getLine();
    constructStartColumn = getColumn();
}

antlr::RefToken HTMLLexer::nextToken()
{
    return nextScannedToken(
        *this,
        [this]() {
            // Cleared first, so that a construct without a token returns null instead of the
            // previous tag's token.
            _returnToken = antlr::RefToken();
            dispatch(LA(1));
            if (_returnToken && tokenRecord)
                tokenRecord->push_back(_returnToken);
            return _returnToken;
        },
        [this]() {
            _returnToken = makeToken(antlr::Token::EOF_TYPE);
            return _returnToken;
        });
}

void HTMLLexer::dispatch(int c)
{
    if (c == '<') {
        const int c2 = LA(2);
        const int c3 = LA(3);
        // A single '-' is enough to choose comment(), which reports the missing second one itself.
        if (c2 == '!' && c3 == '-')
            comment();
        else if (c2 == '!' && (isNameStart(c3) || c3 == '['))
            otherTags();
        else if (isNameStart(c2) || c2 == '/')
            genericTag();
        else if (c2 == '%')
            skipJspBlock();
        else if (c2 == '?')
            piTag();
        else {
            // Any other "<" fails at once into the filter rule.
            rememberConstructStart();
            // wrongTag sets the line and column back to the remembered start, so the start has to
            // be stored just before the call.
            wrongTag();
        }
    } else if (c == '"' || c == '>') {
        // A quote or a '>' between tags is text as any other character: HTML allows both.
        keepText(false);
        consume();
        keepText(true);
    } else if (c >= 3) {
        skipText();
    } else {
        wrongTag();
    }
}

// Page text makes no token: its characters are passed over without keeping them.
void HTMLLexer::skipText()
{
    keepText(false);
    // Each round takes a plain run, then a page expression or a line end. The loop stops in front
    // of a quote, '<', '>', a character below 3 or the end of the input, which dispatch handles.
    for (;;) {
        consumeTextRun();
        if (pageExpressionAhead())
            continue;
        if (!isLineEndChar(LA(1)))
            break;
        lineEnd();
    }
    keepText(true);
}

bool HTMLLexer::pageExpressionAhead()
{
    if (!hasPageExpressions())
        return false;
    const int c = LA(1);
    if (c == '\\') {
        // "\${" is text; a backslash before anything else is just itself.
        consume();
        if ((LA(1) == '$' || LA(1) == '#') && LA(2) == '{') {
            // Taking '$' and '{' here keeps the next round from seeing an expression start, so the
            // rest of "\${a}" is read as plain text.
            consume();
            consume();
        }
        return true;
    }
    if (c != '$' && c != '#')
        return false;
    // A '$' or '#' without a brace is consumed alone. It stops the text runs, so leaving it unread
    // would keep the caller's loop in place.
    if (LA(2) == '{')
        pageExpression();
    else
        consume();
    return true;
}

void HTMLLexer::pageExpression()
{
    match(static_cast<char>(LA(1)));
    match('{');
    // Braces nest: in "${a{b}c}" the depth goes 1, 2, 1, 0, and the last brace ends the
    // expression. Braces inside a string literal are not counted.
    int depth = 1;
    int quote = 0;
    for (;;) {
        const int c = LA(1);
        if (c == EOF_CHAR) {
            reportHere("missing '}'");
            return;
        }
        if (isLineEndChar(c)) {
            lineEnd();
            continue;
        }
        consume();
        if (quote) {
            // An escaped character is taken with its backslash, so an escaped quote does not close
            // the string. A line end after the backslash is left for the next round, which reads
            // it through lineEnd.
            if (c == '\\' && LA(1) != EOF_CHAR && !isLineEndChar(LA(1)))
                consume();
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return;
        }
    }
}

// A JSP block outside a tag makes no token either.
void HTMLLexer::skipJspBlock()
{
    keepText(false);
    // Text collection is restored on an exception too; otherwise the tags that follow would lose
    // their text.
    try {
        jspBlock(false);
    } catch (...) {
        keepText(true);
        throw;
    }
    keepText(true);
}

void HTMLLexer::genericTag()
{
    match('<');
    const bool endTag = LA(1) == '/';
    if (endTag)
        consume();
    bool named = true;
    std::string name;
    // Without a name, as in "</>", the error is recorded and the tag is still read up to its end,
    // but no token is made.
    if (isNameStart(LA(1))) {
        const std::string::size_type start = text.size();
        nameAtStart();
        name = text.substr(start);
    } else {
        named = false;
        reportHere("expecting a NAME");
    }
    int type = GENERIC_TAG;
    // False means a quoted value was left open: the missing '>' is not reported and the type stays
    // GENERIC_TAG, yet a named tag still gives its token.
    if (tagAttributes(true)) {
        if (LA(1) == '>')
            consume();
        else
            reportHere("missing '>'");
        if (!endTag && sameIgnoringCase(name, "script")) {
            type = OSCRIPT_TAG;
        } else if (!endTag && sameIgnoringCase(name, "style")) {
            // The style body is consumed here so that its characters are not taken for markup,
            // then cut from the text, which ends again at the tag's '>'. The closing tag stays
            // unread and becomes a token of its own.
            const std::string::size_type length = text.size();
            styleBody();
            text.resize(length);
        }
    }
    if (named)
        makeTagToken(type);
}

bool HTMLLexer::tagAttributes(bool blankJsp)
{
    for (;;) {
        const int c = LA(1);
        if (c == EOF_CHAR)
            return true;
        if (c == '<' && LA(2) == '%') {
            jspBlock(blankJsp);
            continue;
        }
        // A new '<' ends the tag as well: "<a <b>" gives "<a " with a missing '>' reported, then
        // "<b>" as a separate tag.
        if (c == '<' || c == '>')
            return true;
        // Together with the tests above, these branches cover every character in attributeStops,
        // so the final consumeRun takes at least one character and the loop moves on.
        if (isLineEndChar(c))
            mNEWLINE(false);
        else if (c == '"' || c == '\'') {
            if (!quotedValue())
                return false;
        } else
            consumeRun(attributeStops);
    }
}

bool HTMLLexer::quotedValue()
{
    const int q = LA(1);
    consume();
    for (;;) {
        const int c = LA(1);
        if (c == EOF_CHAR)
            return false;
        // A backslash does not protect the closing quote: pageExpressionAhead consumes it as an
        // ordinary character and the quote is tested here in the next round.
        if (c == q) {
            consume();
            return true;
        }
        if (isLineEndChar(c)) {
            lineEnd();
        } else if (c == '<') {
            if (LA(2) == EOF_CHAR || LA(3) == EOF_CHAR)
                return false;
            // A '<' that opens no JSP block is part of the value and is consumed alone, since the
            // value's stop sets would not pass it.
            if (LA(2) == '%' && LA(4) != EOF_CHAR)
                jspBlock(false);
            else
                consume();
        } else if (pageExpressionAhead()) {
            continue;
        } else if (hasPageExpressions()) {
            // The wider sets also stop at '$', '#' and '\\', which gives pageExpressionAhead its
            // turn at each of them.
            consumeRun(q == '"' ? doubleQuotedExpressionStops : singleQuotedExpressionStops);
        } else {
            consumeRun(q == '"' ? doubleQuotedStops : singleQuotedStops);
        }
    }
}

void HTMLLexer::jspBlock(bool blankText)
{
    const long startBytes = bytesRead();
    const std::string::size_type length = text.size();
    match("<%");
    if (LA(1) == '-' && LA(2) == '-' && LA(3) != EOF_CHAR && LA(4) != EOF_CHAR) {
        match("--");
        for (;;) {
            const int c = LA(1);
            if (c == EOF_CHAR || ahead("--%>"))
                break;
            // A '-' or '\r' with fewer than three characters after it ends the loop, leaving those
            // last characters unread, and the missing close is reported.
            if ((c == '-' || c == '\r') && LA(4) == EOF_CHAR)
                break;
            if (isLineEndChar(c))
                lineEnd();
            else
                consume();
        }
        if (ahead("--%>"))
            match("--%>");
        else
            reportHere("missing '--%>'");
    } else {
        if (LA(1) == '=' || LA(1) == '!' || LA(1) == '@')
            consume();
        for (;;) {
            consumeJspRun();
            const int c = LA(1);
            if (c == EOF_CHAR || (c == '%' && LA(2) == '>'))
                break;
            if (isLineEndChar(c))
                lineEnd();
            else
                consume();
        }
        // The loop leaves a '%' here just when '>' follows; otherwise the input has ended.
        if (LA(1) == '%')
            match("%>");
        else
            reportHere("missing '%>'");
    }
    if (blankText) {
        // The block becomes one space for each byte read, line ends included: "<%=x%>" turns into
        // six spaces. What follows in the tag's text thus keeps its byte distance from the block's
        // start.
        text.resize(length);
        text.append(size_t(bytesRead() - startBytes), ' ');
    }
}

void HTMLLexer::comment()
{
    rememberConstructStart();
    match("<!-");
    if (LA(1) != '-') {
        // "<!-x>" opens no comment: the construct ends at its '>', and the tags after it stay.
        reportHere("expecting a '-'");
        skipToConstructEnd();
        return;
    }
    // The opening dashes are consumed before the search for the close, so "<!-->" does not end at
    // its own '>' but runs on to a later "-->".
    consume();
    skipMarkupBody("-->");
    matchClose("-->");
}

void HTMLLexer::skipToConstructEnd()
{
    for (;;) {
        const int c = LA(1);
        if (c == EOF_CHAR)
            return;
        if (isLineEndChar(c)) {
            lineEnd();
            continue;
        }
        consume();
        if (c == '>')
            return;
    }
}

void HTMLLexer::otherTags()
{
    rememberConstructStart();
    if (ahead("<![")) {
        match("<![");
        skipMarkupBody("]]>");
        matchClose("]]>");
    } else {
        match("<!");
        mNAME(false);
        // JSP blocks keep their text in these tags, unlike in genericTag, which blanks them. The
        // token is made even when the closing '>' is missing.
        if (tagAttributes(false)) {
            if (LA(1) == '>')
                consume();
            else
                reportHere("missing '>'");
        }
    }
    makeTagToken(OTHER_TAGS);
}

void HTMLLexer::piTag()
{
    rememberConstructStart();
    match("<?");
    if (!isNameStart(LA(1))) {
        reportHere("expecting a NAME");
        return;
    }
    nameAtStart();
    // A body is read after white space alone. "<?a?>" closes directly, while "<?a=b?>" reports the
    // missing close at '=' and the rest is scanned as page text.
    if (isWhite(LA(1))) {
        mWS(false);
        skipMarkupBody("?>");
    }
    matchClose("?>");
}

void HTMLLexer::styleBody()
{
    for (;;) {
        const int c = LA(1);
        if (c == EOF_CHAR)
            return;
        if (c == '<' && LA(2) == '/') {
            static const char Name[] = "style";
            bool same = true;
            for (unsigned int i = 0; i < 5 && same; ++i)
                same = std::tolower(LA(3 + i)) == Name[i];
            // With "</" at positions 1 and 2 and the name at 3 to 7, position 8 must be '>' or
            // white space, so "</styles>" does not end the body.
            const int after = LA(8);
            if (same && (after == '>' || isWhite(after)))
                return;
        }
        if (isLineEndChar(c))
            lineEnd();
        else
            consume();
    }
}

void HTMLLexer::wrongTag()
{
    const int c = LA(1);
    if (c == '<') {
        setLine(constructStartLine);
        setColumn(constructStartColumn);
        const int line = getLine();
        const int column = getColumn();
        match('<');
        for (;;) {
            const int d = LA(1);
            // A further '<' stops the wrong tag unless it opens a JSP block, which is read whole
            // so that a '>' inside it does not count.
            if (d == EOF_CHAR || d == '>' || (d == '<' && LA(2) != '%'))
                break;
            if (d == '<')
                jspBlock(false);
            else if (isLineEndChar(d))
                lineEnd();
            else
                consume();
        }
        if (LA(1) == '>')
            consume();
        const std::string taken = text;
        std::string shown = taken;
        // A text over 25 characters is shown as its first 15, "..." and its last 7, 25 in all; the
        // record's token keeps the full text.
        if (shown.size() > 25)
            shown = shown.substr(0, 15) + "..." + shown.substr(shown.size() - 7);
        addErrorRecord(line, column, taken, "Wrong tag: " + shown);
        return;
    }
    const antlr::NoViableAltForCharException unexpected(c, getFilename(), getLine(), getColumn());
    // Reported before consuming, because reportError takes the record's text from the current
    // character.
    reportError(unexpected);
    if (isLineEndChar(c)) {
        lineEnd();
    } else {
        consume();
    }
    resetText();
}
