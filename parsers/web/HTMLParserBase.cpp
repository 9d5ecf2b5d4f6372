/*
 * Turns a page's tag tokens into entries in the tag index, a chain of script trees and a chain of
 * event handler trees. Over a token stream, tokens come through a queue filled from the lexer on
 * demand, so the input still stands at a script's body while its start tag is handled. Script
 * bodies go through scriptElement, attribute values through parseEventHandlers and parseHandler;
 * both paths share one ES3 parser and link their trees with appendTo. The lexer, tag index and
 * error list are borrowed pointers, tested for null before use.
 */
#include "parsers/web/HTMLParserBase.h"

#include "parsers/java/JavaToken.h"

#include "parsers/web/ES3Parse.h"
#include "parsers/web/HTMLLexerBase.h"
#include "parsers/web/HtmlEventAttributes.h"
#include "parsers/web/HtmlTagIndex.h"
#include "parsers/web/TagTextScanner.h"

#include "parsers/java/TAdvNode.h"
#include "parsers/java/TNode.h"

#include "grammars/ES3TokenTypes.hpp"

#include <antlr/CommonToken.hpp>
#include <antlr/RecognitionException.hpp>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// Carries a position, with type 0 and empty text; a caller that needs more sets the type and text
// afterwards.
antlr::RefToken recordToken(int line, int column)
{
    antlr::RefToken token(new antlr::CommonToken(0, ""));
    token->setLine(line);
    token->setColumn(column);
    return token;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which the caller has checked. For
// example 0xE9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void appendUtf8(std::string& out, unsigned long c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

HTMLParserBase::HTMLParserBase(antlr::TokenBuffer& tokenBuf, int k)
    : antlr::LLkParser(tokenBuf, k)
{
}

// This constructor alone sets source; after the other two it stays null, and LA, LT and consume
// fall back to the ANTLR base class.
HTMLParserBase::HTMLParserBase(antlr::TokenStream& lexer, int k)
    : antlr::LLkParser(lexer, k)
    , source(&lexer)
{
}

HTMLParserBase::HTMLParserBase(const antlr::ParserSharedInputState& state, int k)
    : antlr::LLkParser(state, k)
{
}

// Defined here because the header only forward-declares Es3TextParser, and the unique_ptr member
// needs the complete type to delete it.
HTMLParserBase::~HTMLParserBase() = default;

size_t HTMLParserBase::fetchAhead(unsigned int i)
{
    // Consumed tokens may still sit before head, so the i-th token ahead needs head + i entries:
    // with head 0 and i 1, one token is fetched and index 0 answered. Fetching moves the lexer on,
    // so no more is read than was asked for.
    while (queue.size() < head + i) {
        antlr::RefToken t = source->nextToken();
        // Read before the token is moved into the queue, as t is empty afterwards.
        const int type = t->getType();
        queue.push_back(QueuedToken{std::move(t), type});
    }
    return head + i - 1;
}

void HTMLParserBase::consume()
{
    if (!source) {
        antlr::LLkParser::consume();
        return;
    }
    // A token may be consumed without having been looked at; it must still be read from the lexer,
    // or head would run past the end of the queue.
    if (head == queue.size())
        fetchAhead(1);
    // The queue starts over once every token in it is consumed (k is 1: it holds one at most).
    if (++head == queue.size()) {
        queue.clear();
        head = 0;
    }
}

void HTMLParserBase::reportError(const antlr::RecognitionException& ex)
{
    // Goes to standard error and adds nothing to the page's error list.
    std::cerr << ex.toString() << std::endl;
}

void HTMLParserBase::reportError(const std::string& s)
{
    std::cerr << s << std::endl;
}

void HTMLParserBase::reportWarning(const std::string& s)
{
    std::cerr << s << std::endl;
}

void HTMLParserBase::skipToEnd()
{
    // Leaves the end token as the current one, so the calling rule can still match it.
    while (LA(1) != antlr::Token::EOF_TYPE)
        consume();
}

void HTMLParserBase::skipToTag()
{
    // The tag types are tested as one range, so this relies on their numbers running from
    // UNCLOSED_TAG to PI_TAG. The separate end test stops the loop on a page with no further tag.
    while (LA(1) != antlr::Token::EOF_TYPE && (LA(1) < UNCLOSED_TAG || LA(1) > PI_TAG))
        consume();
}

void HTMLParserBase::recordTag(const antlr::RefToken& t)
{
    if (tagIndex)
        tagIndex->buildHtmlTagNode(t);
}

// Keeps last on the final node of the chain, so that an append walks just the new tree and not all
// earlier ones. A null tree changes neither reference.
void HTMLParserBase::appendTo(antlr::RefAST& chain, antlr::RefAST& last, const antlr::RefAST& tree)
{
    if (!tree)
        return;
    if (!chain)
        chain = tree;
    else
        last->setNextSibling(tree);
    // A script's tree is a sibling chain of statements: the chain goes on after its last.
    antlr::RefAST end = tree;
    while (end->getNextSibling())
        end = end->getNextSibling();
    last = end;
}

void HTMLParserBase::scriptElement(const antlr::RefToken& t)
{
    ++scriptsSeen;
    if (scriptStart)
        scriptStart(t->getText());
    // The lexer's position is the start of the body as long as no token after the start tag has
    // been fetched.
    if (bodyRecord && htmlLexer)
        bodyRecord->emplace_back(htmlLexer->getLine(), htmlLexer->getColumn());
    if (!parseScripts || !htmlLexer)
        return;
    Es3ParseOptions options;
    options.fileName = getFilename();
    options.tabSize = tabWidth;
    options.embedded = true;
    options.lexerSinkSet = true; // the lexer's own reports are not the page's errors
    // The ES3 parse runs on the HTML lexer's own input state, so it stands between handOver and
    // takeBack. The next page token is then read from where the script parse left the input.
    htmlLexer->handOver();
    Es3ParseResult parsed = scriptParser().parseShared(htmlLexer->getInputState(), options);
    htmlLexer->takeBack();
    appendTo(scripts, lastScript, parsed.tree);
    // Positions are stored without a shift, since the script was read from the page's own input.
    if (errors)
        for (const Es3ParseError& e : parsed.errors)
            errors->push_back({recordToken(e.line, e.column), e.message});
    // The script parse has already read the end tag, so the token loop will not meet it again. It
    // gets an HTML token type and goes to the index from here.
    if (parsed.scriptEnd) {
        parsed.scriptEnd->setType(GENERIC_TAG);
        if (tagIndex)
            tagIndex->handleHtmlEndTag(parsed.scriptEnd);
    }
}

Es3TextParser& HTMLParserBase::scriptParser()
{
    if (!es3Parser)
        es3Parser = std::make_unique<Es3TextParser>();
    return *es3Parser;
}

// Works in one pass and does not scan its output again: "&amp;lt;" becomes "&lt;", not "<".
std::string HTMLParserBase::decodeCharacterReferences(const std::string& text)
{
    static const struct
    {
        const char* name;
        char c;
    } Named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        bool done = false;
        for (const auto& n : Named) {
            const size_t len = std::strlen(n.name);
            if (text.compare(i, len, n.name) == 0) {
                out += n.c;
                i += len;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (text.compare(i, 2, "&#") == 0) {
            const bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
            // Skips "&#" or "&#x". In "&#x41;" the digits start at offset 3 and give 4 * 16 + 1 =
            // 65, the letter A.
            size_t j = i + (hex ? 3 : 2);
            const size_t digitsStart = j;
            unsigned long value = 0;
            bool overflow = false;
            while (j < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[j])) : std::isdigit(static_cast<unsigned char>(text[j])))) {
                const int d = std::isdigit(static_cast<unsigned char>(text[j])) ? text[j] - '0' : (std::tolower(text[j]) - 'a' + 10);
                value = value * (hex ? 16 : 10) + unsigned(d);
                // The flag stays set once the limit is passed, because value may wrap round to a
                // small number on a long run of digits.
                if (value > 0x10FFFF)
                    overflow = true;
                ++j;
            }
            // Without a digit, a closing ";" and a value that UTF-8 can encode, control falls
            // through to the copying below.
            if (j > digitsStart && j < text.size() && text[j] == ';' && !overflow && value != 0
                && !(value >= 0xD800 && value <= 0xDFFF)) {
                appendUtf8(out, value);
                i = j + 1;
                continue;
            }
        }
        // Not decoded: a reference closed by ";" within 15 characters stays whole.
        const size_t semicolon = text.find(';', i + 1);
        // "&nbsp;" has its ";" at distance 5, so six characters are copied at once. Otherwise the
        // "&" is copied alone and the scan resumes right after it.
        if (semicolon != std::string::npos && semicolon - i <= 15) {
            out.append(text, i, semicolon - i + 1);
            i = semicolon + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void HTMLParserBase::parseEventHandlers(const antlr::RefToken& t)
{
    if (!t)
        return;
    // Every tag is scanned for handlers: its text is read in place.
    std::string copy;
    const std::string& s = tokenTextInPlace(*t, copy);
    if (s.compare(0, 2, "<!") == 0 || s.compare(0, 2, "</") == 0)
        return;
    // The tag scanners stop at a null character, so they need the terminated form of the text.
    const char* cursor = s.c_str();
    if (!scanTagStart(cursor))
        return;
    // The line and column of a handler's value, counted on from the last value taken (most
    // attributes are no handlers).
    int line = t->getLine();
    int column = t->getColumn();
    const char* positioned = s.c_str();
    std::string value;
    for (;;) {
        const char* valueStart = nullptr;
        char name[61];
        // Each success moves the cursor past one attribute. A "/" or ">" where a name should start
        // ends the loop.
        if (!scanTagAttribute(&valueStart, value, cursor, name))
            return;
        if (value.empty() || !HtmlEventAttributes::isEventAttribute(name))
            continue;
        ++handlersSeen;
        if (!parseScripts)
            continue;
        // Counts just the bytes since the last handler value. For <a onclick="f()"> at column 1
        // the opening quote is 11 bytes on, so column becomes 12.
        advancePagePosition(positioned, column, int(valueStart - positioned), line, tabWidth);
        positioned = valueStart;
        parseHandler(value, line, column);
    }
}

// Wraps the statements of one handler as a function node with an empty ARGS node and a BLOCK, and
// appends it to the handler chain. The position passed in is that of the value's start, its
// opening quote if it has one.
void HTMLParserBase::parseHandler(const std::string& value, int line, int column)
{
    const std::string decoded = decodeCharacterReferences(value);
    Es3ParseOptions options;
    options.fileName = getFilename();
    options.tabSize = tabWidth;
    options.firstLine = line;
    // Steps over the opening quote: with the quote at column 12 the script starts at 13.
    options.firstColumn = column + 1;
    options.lexerSinkSet = true;
    Es3ParseResult parsed = scriptParser().parse(decoded, options); // its errors are not the page's
    // A value that yields no tree adds no function, though it has been counted in handlersSeen.
    if (!parsed.tree)
        return;
    antlr::RefAST function(new TNode);
    function->initialize(ES3TokenTypes::LITERAL_function, "function");
    antlr::RefAST args(new TNode);
    args->initialize(ES3TokenTypes::ARGS, "ARGS");
    TAdvNode* blockNode = new TAdvNode;
    // The reference owns the node; the raw pointer is kept to reach the TAdvNode section setters.
    antlr::RefAST block(blockNode);
    block->initialize(ES3TokenTypes::BLOCK, "{");
    antlr::RefToken at = recordToken(line, column);
    at->setType(ES3TokenTypes::BLOCK);
    at->setText("{");
    blockNode->setSectionStart(at);
    static_cast<TNode*>(block.get())->setLine(line);
    static_cast<TNode*>(block.get())->setColumn(column);
    int endLine = line;
    int endColumn = column + 1;
    // The column is passed before the length and the line after it. For "f()" starting at column
    // 13 the end comes out at 16, the place of the closing quote.
    advancePagePosition(decoded.c_str(), endColumn, int(decoded.size()), endLine, tabWidth);
    blockNode->setSectionStopLineAndColumn(endLine, endColumn);
    // ARGS and BLOCK are siblings under the function, and the statement chain hangs below BLOCK.
    function->setFirstChild(args);
    args->setNextSibling(block);
    block->setFirstChild(parsed.tree);
    appendTo(eventHandlers, lastHandler, function);
}
