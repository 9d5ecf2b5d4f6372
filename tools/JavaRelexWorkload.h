#pragma once

// The incremental re-lex workload that its tests and its benchmark share: a full lex to
// compare with, one token update over a text, random edits and a large generated Java source.

#include "analysis/IncToken.h"
#include "analysis/IncTokenStreamImpl.h"
#include "analysis/JavaLexerContext.h"
#include "analysis/TextSnapshot.h"

#include "grammars/JavaLexer.hpp"

#include <antlr/CharInputBuffer.hpp>

#include <random>
#include <sstream>
#include <string>
#include <vector>

// What a full lex of the text says about every token, one line per token. Positions are left out
// when `withPositions` is false.
inline std::vector<std::string> fullLexLines(const std::string& text, int tabWidth, bool withPositions = true)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    lexer.setTabsize(tabWidth);
    std::vector<std::string> out;
    for (;;) {
        antlr::RefToken t = lexer.nextToken();
        std::ostringstream line;
        line << t->getType() << " '" << t->getText() << "' ";
        if (withPositions)
            line << t->getLine() << ":" << t->getColumn() << " ";
        line << "@" << tokenOffset(t);
        out.push_back(line.str());
        if (t->getType() == antlr::Token::EOF_TYPE)
            return out;
    }
}

// Whether a full lex gives every token the line and column of its offset in the text. The lexer
// loses count of line ends in the rest of a broken exponent ("1e" followed by no digit), which it
// skips up to the next float suffix; the re-lexer then knows better from the text.
inline bool lexerCountsLinesRight(const std::string& text, int tabWidth)
{
    const TextSnapshot snapshot(text, tabWidth);
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    lexer.setTabsize(tabWidth);
    for (;;) {
        antlr::RefToken t = lexer.nextToken();
        const int at = tokenOffset(t);
        if (t->getLine() != snapshot.lineFromPosition(at) + 1 || t->getColumn() != snapshot.columnAt(at) + 1)
            return false;
        if (t->getType() == antlr::Token::EOF_TYPE)
            return true;
    }
}

// One report of the lexer as "LINE:COL message" (the place left out when `withPositions` is false).
inline std::string lexerFaultLine(const ParseErrorRecord& r, bool withPositions)
{
    return (withPositions ? std::to_string(r.token->getLine()) + ":" + std::to_string(r.token->getColumn()) + " " : std::string())
        + r.message;
}

// What the lexer reports over a full lex of the text, one line per report.
inline std::vector<std::string> fullLexFaultLines(const std::string& text, int tabWidth, bool withPositions = true)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    lexer.setTabsize(tabWidth);
    std::vector<ParseErrorRecord> records;
    lexer.setErrorList(&records);
    while (lexer.nextToken()->getType() != antlr::Token::EOF_TYPE) {
    }
    std::vector<std::string> out;
    for (const ParseErrorRecord& r : records)
        out.push_back(lexerFaultLine(r, withPositions));
    return out;
}

// The same for the reports the stream keeps with its list.
inline std::vector<std::string> streamFaultLines(const IncTokenStreamImpl& stream, const std::string& text, int tabWidth,
    bool withPositions = true)
{
    std::vector<std::string> out;
    for (const ParseErrorRecord& r : stream.lexerErrors(TextSnapshot(text, tabWidth)))
        out.push_back(lexerFaultLine(r, withPositions));
    return out;
}

// The same for the stream's list (checking that indexes count up from 0).
inline std::vector<std::string> streamLines(const IncTokenStreamImpl& stream, bool withPositions = true)
{
    std::vector<std::string> out;
    int i = 0;
    for (const antlr::RefToken& t : stream.getTokens()) {
        std::ostringstream line;
        line << t->getType() << " '" << t->getText() << "' ";
        if (withPositions)
            line << t->getLine() << ":" << t->getColumn() << " ";
        line << "@" << tokenOffset(t);
        if (asIncToken(t)->index() != i)
            line << " index " << asIncToken(t)->index() << " at " << i;
        out.push_back(line.str());
        ++i;
    }
    return out;
}

// One token-list update of the stream for `text` after `edit` (the first one lexes everything).
inline void relex(IncTokenStreamImpl& stream, const std::string& text, const IncEdit& edit, int tabWidth = 4)
{
    TextSnapshot snapshot(text, tabWidth);
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.setTabsize(tabWidth);
    lexer.setTokenObjectFactory(&IncToken::factory);
    JavaLexerContext context(lexer, snapshot);
    context.reset();
    stream.setContext(&context);
    stream.updateTokens(edit.start, edit.length, edit.difference);
    stream.setContext(nullptr);
}

// Replaces [at, at + removed) of the text by `inserted` and answers the change record.
inline IncEdit applyEdit(std::string& text, int at, int removed, const std::string& inserted)
{
    text.replace(static_cast<size_t>(at), static_cast<size_t>(removed), inserted);
    return IncEdit{at, static_cast<int>(inserted.size()), static_cast<int>(inserted.size()) - removed};
}

// The text after a change, against the text before it: the one changed span.
inline IncEdit changeBetween(const std::string& before, const std::string& after)
{
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
           && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const int length = int(after.size() - head - tail);
    return IncEdit{int(head), length, int(after.size()) - int(before.size())};
}

// Random small edits of Java text: pieces that change how the lexer reads what follows
// (comment and string openers, line ends, tabs, multi-byte characters) as well as plain code.
class RandomJavaEdits
{
public:
    explicit RandomJavaEdits(unsigned seed) : random(seed) {}

    IncEdit next(std::string& text)
    {
        static const char* const pieces[] = {"x", "foo", " ", "\n", "\t", "/*", "*/", "//", "\"", "'", "{", "}",
            "(", ")", ";", "\xC3\xA9", "1.5e3", "\r\n", "int ", "\"s t\"", "0x1F", ".", "=", "a.b()", "\\"};
        const int length = static_cast<int>(text.size());
        const int at = pick(length + 1);
        const int removed = std::min(pick(7) == 0 ? pick(40) : pick(4), length - at);
        std::string inserted;
        for (int n = pick(3); n > 0; --n)
            inserted += pieces[pick(static_cast<int>(std::size(pieces)))];
        // Keep multi-byte characters whole, as the edit component does.
        int start = at;
        while (start > 0 && (static_cast<unsigned char>(text[static_cast<size_t>(start)]) & 0xC0) == 0x80)
            --start;
        int end = at + removed;
        while (end < length && (static_cast<unsigned char>(text[static_cast<size_t>(end)]) & 0xC0) == 0x80)
            ++end;
        return applyEdit(text, start, end - start, inserted);
    }

    int pick(int bound) { return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(random); }

private:
    std::mt19937 random;
};

// A valid Java source of about `lines` lines: methods with tab indents, comments, strings and
// multi-byte characters.
inline std::string generatedJavaSource(int lines)
{
    std::string out = "package gen;\n\nimport java.util.List;\nimport java.util.ArrayList;\n\n/** Generated. */\npublic class Big {\n";
    int written = 7;
    for (int m = 0; written < lines - 2; ++m) {
        const std::string n = std::to_string(m);
        out += "\t// method " + n + " \xC3\xA9t\xC3\xA9\n";
        out += "\tint method" + n + "(int a, List<String> l) {\n";
        out += "\t\tint x = a * " + n + " + l.size();\t/* tail */\n";
        out += "\t\tString s = \"m" + n + "\\t\xE2\x82\xAC\";\n";
        out += "\t\tfor (int i = 0; i < a; i++) {\n";
        out += "\t\t\tx += i % 3 == 0 ? i : -i;\n";
        out += "\t\t}\n";
        out += "\t\tif (x > 10) {\n\t\t\treturn x;\n\t\t} else {\n\t\t\tl.add(s);\n\t\t}\n";
        out += "\t\treturn s.length();\n\t}\n\n";
        written += 15;
    }
    out += "}\n";
    return out;
}

// The same kind of class with `members` methods, all on one line (block comments only).
inline std::string generatedOneLineJavaSource(int members)
{
    std::string out = "package gen; import java.util.List; /** Generated. */ public class OneLine {";
    for (int m = 0; m < members; ++m) {
        const std::string n = std::to_string(m);
        out += " /* method " + n + " \xC3\xA9t\xC3\xA9 */ int method" + n + "(int a, List<String> l) { int x = a * " + n
            + " + l.size(); String s = \"m" + n + "\\t\xE2\x82\xAC\"; for (int i = 0; i < a; i++) { x += i % 3 == 0 ? i : -i; }"
            + " if (x > 10) { return x; } else { l.add(s); } return s.length(); }";
    }
    out += " }\n";
    return out;
}
