/*
 * Turns ES3 text into parse results or token listings, renders them as plain text and helps
 * compare that text with stored files. A parse result passes through dumpEs3Parse to become text,
 * which firstDifference can set against what readTextFile loads. Case files are read by
 * readEs3Cases, whose entries carry the input and the embedded flag that the parse and lex helpers
 * take. The functions share no state.
 */
#pragma once

#include "parsers/web/ES3Lexer.h"
#include "parsers/web/ES3Parse.h"
#include "parsers/web/ES3TreeDump.h"

#include <antlr/CharInputBuffer.hpp>
#include <antlr/TokenStreamException.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string readTextFile(const std::string& path)
{
    // Binary mode keeps line ends as they are in the file; a file that cannot be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Tree and error records of one parse, as the golden files hold them.
inline std::string dumpEs3Parse(const Es3ParseResult& result)
{
    std::string out = dumpEs3Tree(result.tree);
    out += "----\n";
    out += dumpEs3Errors(result.errors);
    if (result.scriptEnd)
        out += "script end: " + dumpEs3Token(result.scriptEnd) + "\n";
    if (!result.abortMessage.empty())
        out += "abort: " + result.abortMessage + "\n";
    return out;
}

inline Es3ParseResult parseEs3ForTest(const std::string& text, bool embedded = false, int tabSize = 8)
{
    Es3ParseOptions options;
    options.fileName = "test.js";
    options.tabSize = tabSize;
    options.embedded = embedded;
    options.lexerSinkSet = true; // lexer reports are no part of a parse result
    return parseEs3Text(text, options);
}

// Every token of a text, one dump line each, with the lexer's reports between them.
inline std::string lexEs3ForTest(const std::string& text, bool embedded, int tabSize = 8)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    ES3Lexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    lexer.setTabsize(tabSize);
    lexer.setEmbeddedScript(embedded);
    std::string out;
    // The sink appends to the same string as the loop, so a report raised while a token is being
    // read stands before that token's line.
    lexer.setDiagnosticSink([&out](const std::string& line) { out += "report: " + line + "\n"; });
    // The bound ends the loop even if EOF never comes; the listing then stops after 10000 tokens
    // without an EOF line.
    for (int n = 0; n < 10000; ++n) {
        antlr::RefToken t = lexer.nextToken();
        out += dumpEs3Token(t) + "\n";
        if (t->getType() == antlr::Token::EOF_TYPE)
            break;
    }
    return out;
}

// The first line where two dumps differ, with a few lines of context ("" when they are equal).
inline std::string firstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string la;
    std::string lb;
    std::vector<std::string> context;
    for (int line = 1;; ++line) {
        // Both texts advance by one line in every round, even when one has already ended, so the
        // line numbers stay in step and the shorter side shows as <end>.
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb)
            return "";
        if (!ha || !hb || la != lb) {
            std::string out = "line " + std::to_string(line) + ":\n";
            for (const std::string& c : context)
                out += "  " + c + "\n";
            out += "- " + (ha ? la : std::string("<end>")) + "\n+ " + (hb ? lb : std::string("<end>")) + "\n";
            return out;
        }
        context.push_back(la);
        if (context.size() > 6)
            context.erase(context.begin());
    }
}

// C-like escapes of the case files: \n \r \t \\ \xNN.
inline std::string unescapeCase(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 'r') {
            out += '\r';
        } else if (c == 't') {
            // Needs two characters after the x: "\x41" gives "A", while the cut-off "\x4" falls to
            // the last branch and gives "x4".
            out += '\t';
        } else if (c == 'x' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // Drops the backslash and keeps the character, which makes "\\" one backslash and "\q"
            // just "q".
            out += c;
        }
    }
    return out;
}

// One case of a case file: "NAME [embedded]: INPUT" on one line.
struct Es3Case
{
    std::string name;
    bool embedded = false;
    std::string input;
};

inline std::vector<Es3Case> readEs3Cases(const std::string& path)
{
    std::vector<Es3Case> cases;
    std::istringstream in(readTextFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The first colon followed by a blank splits the line, so later ones belong to the input:
        // "ws embedded: a: b" gives name "ws", embedded true and input "a: b". Lines without one
        // are skipped.
        const size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        Es3Case c;
        std::string head = line.substr(0, colon);
        const size_t blank = head.find(' ');
        if (blank != std::string::npos) {
            c.embedded = head.substr(blank + 1) == "embedded";
            head = head.substr(0, blank);
        }
        c.name = head;
        // Unescaped only after the split, so an escaped line break in the input cannot end the
        // case early.
        c.input = unescapeCase(line.substr(colon + 2));
        cases.push_back(c);
    }
    return cases;
}
