/*
 * Supplies the character reading and error recording beneath the HTML lexer rules. Input comes
 * through ANTLR's shared buffer until readFromMemory finds a MemoryInputBuffer; from then on the
 * lexer keeps its own place in that text. The run methods must leave the same column, byte count
 * and token text as repeated consume() calls. Since the buffer's position stands still meanwhile,
 * handOver must come before another recogniser reads and takeBack after it.
 */
#include "parsers/web/HTMLLexerBase.h"

#include "parsers/java/JavaToken.h"
#include "parsers/java/MemoryInputBuffer.h"
#include "parsers/web/ByteStops.h"

#include <antlr/CommonToken.hpp>
#include <antlr/RecognitionException.hpp>

HTMLLexerBase::HTMLLexerBase(antlr::InputBuffer* cb, bool caseSensitive)
    : antlr::CharScanner(cb, caseSensitive)
{
    // Tokens from the node pool, each with its reference record in one block: a page has
    // thousands of tags, and the plain token takes two heap blocks.
    setTokenObjectFactory(&JavaToken::factory);
}

HTMLLexerBase::HTMLLexerBase(antlr::InputBuffer& cb, bool caseSensitive)
    : antlr::CharScanner(cb, caseSensitive)
{
    setTokenObjectFactory(&JavaToken::factory);
}

HTMLLexerBase::HTMLLexerBase(const antlr::LexerSharedInputState& state, bool caseSensitive)
    : antlr::CharScanner(state, caseSensitive)
{
    setTokenObjectFactory(&JavaToken::factory);
}

void HTMLLexerBase::consume()
{
    antlr::LexerInputState* state = inputState.operator->();
    const int c = LA(1);
    // At the end of the input nothing moves, so the byte count never passes the input's size.
    if (c == EOF_CHAR)
        return;
    if (state->guessing == 0) {
        if (keepingText)
            text += static_cast<char>(c);
        // With a tab size of 8, a tab at column 3 leads to ((3 - 1) / 8 + 1) * 8 + 1 = 9.
        advanceColumn(*state, c);
    }
    ++consumed;
    if (memory)
        ++place;
    else
        state->getInput().consume();
}

void HTMLLexerBase::consumeTextRun()
{
    antlr::LexerInputState* state = inputState.operator->();
    // The direct loop below neither appends to the text nor checks for guessing, so it runs just
    // when neither is needed.
    if (!memory || state->guessing != 0 || keepingText) {
        for (int c = LA(1); c >= 3 && c != '"' && c != '<' && c != '>' && c != '\n' && c != '\r' && !expressionStop(c); c = LA(1))
            consume();
        return;
    }
    // Straight over the text in memory.
    for (; place < memorySize; ++place, ++consumed) {
        const int c = memoryText[place];
        if (c < 3 || c == '"' || c == '<' || c == '>' || c == '\n' || c == '\r' || expressionStop(c))
            return;
        advanceColumn(*state, c);
    }
}

void HTMLLexerBase::consumeJspRun()
{
    antlr::LexerInputState* state = inputState.operator->();
    if (!memory || state->guessing != 0 || keepingText) {
        for (int c = LA(1); c != EOF_CHAR && !(c == '%' && LA(2) == '>') && c != '\n' && c != '\r'; c = LA(1))
            consume();
        return;
    }
    // Straight over the block in memory.
    for (; place < memorySize; ++place, ++consumed) {
        // A '%' that is the last byte cannot start "%>" and is consumed like any other character.
        const int c = memoryText[place];
        if (c == '\n' || c == '\r' || (c == '%' && place + 1 < memorySize && memoryText[place + 1] == '>'))
            return;
        advanceColumn(*state, c);
    }
}

void HTMLLexerBase::consumeRun(const ByteStops& stops)
{
    antlr::LexerInputState* state = inputState.operator->();
    if (!memory || state->guessing != 0) {
        for (int c = LA(1); c != EOF_CHAR && !stops.has(static_cast<char>(c)); c = LA(1))
            consume();
        return;
    }
    // Straight over the text in memory, its characters taken into the token text at once.
    size_t end = place;
    for (; end < memorySize && !stops.has(static_cast<char>(memoryText[end])); ++end)
        advanceColumn(*state, memoryText[end]);
    // Both the append and the byte count measure from the old place, so place is moved last.
    if (keepingText)
        text.append(reinterpret_cast<const char*>(memoryText) + place, end - place);
    consumed += static_cast<long>(end - place);
    place = end;
}

void HTMLLexerBase::readFromMemory()
{
    auto* buffer = dynamic_cast<MemoryInputBuffer*>(&inputState->getInput());
    const char* rest = nullptr;
    size_t restSize = 0;
    // On another kind of buffer, or when unreadRest refuses, memory stays null and reading goes on
    // through ANTLR.
    if (!buffer || !buffer->unreadRest(rest, restSize))
        return;
    memory = buffer;
    memoryText = reinterpret_cast<const unsigned char*>(buffer->text());
    memorySize = buffer->size();
    // With 100 bytes in the buffer and 30 unread, reading starts at place 70.
    place = memorySize - restSize;
}

void HTMLLexerBase::handOver()
{
    if (memory)
        memory->seek(place);
}

void HTMLLexerBase::takeBack()
{
    // Bytes the other recogniser read are not added to the byte count, which covers this lexer's
    // own reading.
    if (memory)
        place = memory->position();
}

std::string HTMLLexerBase::currentCharText()
{
    const int c = LA(1);
    // One byte, so for a multi-byte UTF-8 character just the byte at the current place.
    return c == EOF_CHAR ? std::string() : std::string(1, static_cast<char>(c));
}

void HTMLLexerBase::addErrorRecord(int line, int column, const std::string& text, const std::string& message)
{
    if (!errors)
        return;
    antlr::RefToken token(new antlr::CommonToken(0, text));
    token->setLine(line);
    token->setColumn(column);
    errors->push_back({token, message});
}

void HTMLLexerBase::reportError(const antlr::RecognitionException& ex)
{
    // The place comes from the exception but the text from the current input, so call this before
    // consuming the offending character.
    addErrorRecord(ex.getLine(), ex.getColumn(), currentCharText(), ex.getMessage());
}

void HTMLLexerBase::reportError(const std::string& s)
{
    addErrorRecord(getLine(), getColumn(), currentCharText(), s);
}

void HTMLLexerBase::reportWarning(const std::string& s)
{
    // Warnings land in the same list as errors, with nothing to tell them apart.
    reportError(s);
}

void HTMLLexerBase::reportHere(const std::string& message)
{
    addErrorRecord(getLine(), getColumn(), currentCharText(), message);
}
