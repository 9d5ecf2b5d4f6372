// jspparse: parses JSP pages and prints the Java trees of their code blocks, their declarations
// and directives, the JSP elements with their ends, and the syntax errors (see usageText).
// An argument @LIST names a file that lists paths, one per line, relative to the current folder.

#include "parsers/java/JavaTreeDump.h"
#include "parsers/jsp/JspParse.h"
#include "parsers/jsp/RecordingJspElementIndex.h"
#include "tools/ToolFiles.h"
#include "tools/LineBufferedOutput.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns command-line paths into a per-page report on standard output. main gathers switches and
// paths, loads all the texts, then parses them one at a time, handing the parser a fresh element
// index and, when tokens are wanted, a vector to fill. The print helpers read that page's result,
// while running totals feed the closing stats line. Bad usage or unreadable input ends with status
// 2; syntax errors in the pages leave the status at 0.
const char* const usageText =
    "usage: jspparse [--tokens] [--tree] [--stats] FILE...\n"
    "  (default)          print the errors of each page as PATH:LINE:COL: TEXT\n"
    "  --tokens           print every token the parser reads as TYPE \"TEXT\" LINE:COL\n"
    "  --tree             print the statement tree, then the DECL and DIRECTIVE sections and the\n"
    "                     page's JSP elements as KIND LINE:COL-LINE:COL\n"
    "  --stats            print files=N lines=N bytes=N errors=N files_with_errors=N ms=N\n"
    "  @LIST              read FILE paths from LIST, one per line\n";

// Returns the exit status so that main can return the call itself. An empty message prints the
// usage text alone, as when no path was given.
int usageError(const std::string& message)
{
    if (!message.empty())
        std::cerr << "jspparse: " << message << '\n';
    std::cerr << usageText;
    return 2;
}

void printErrors(const std::string& path, const std::vector<ParseErrorRecord>& errors)
{
    for (const ParseErrorRecord& e : errors) {
        // A record may carry no token; it is then placed at 0:0, which keeps the PATH:LINE:COL
        // form intact.
        const int line = e.token ? e.token->getLine() : 0;
        const int column = e.token ? e.token->getColumn() : 0;
        std::cout << path << ':' << line << ':' << column << ": " << e.message << '\n';
    }
}

// Where the parse stopped: the place of the record the stop made (a nesting bound met, a body
// that could not be closed), 0:0 when it made none.
std::string abortPlace(const JspParseResult& result)
{
    // Searching from the back finds the latest record whose text equals the abort message. Records
    // without a token are passed over, as they have no place to give.
    for (auto e = result.errors.rbegin(); e != result.errors.rend(); ++e)
        if (e->token && e->message == result.abortMessage)
            return std::to_string(e->token->getLine()) + ':' + std::to_string(e->token->getColumn());
    return "0:0";
}

void printTokens(const std::vector<antlr::RefToken>& tokens)
{
    for (const antlr::RefToken& token : tokens) {
        std::string text;
        // Escaping keeps each token on one output line and its closing quote unambiguous: a tab
        // followed by a quote prints as \t\" between the outer quotes.
        for (char c : token->getText()) {
            if (c == '\n')
                text += "\\n";
            else if (c == '\r')
                text += "\\r";
            else if (c == '\t')
                text += "\\t";
            else if (c == '"' || c == '\\')
                text += std::string("\\") + c;
            else
                text += c;
        }
        std::cout << jspTokenSymbol(token->getType()) << " \"" << text << "\" " << token->getLine() << ':' << token->getColumn() << '\n';
    }
}

void printPage(const JspParseResult& result, const RecordingJspElementIndex& index)
{
    std::cout << dumpJavaTree(result.tree);
    std::cout << "DECL\n";
    for (const antlr::RefAST& decl : result.declarations)
        std::cout << dumpJavaTree(decl);
    std::cout << "DIRECTIVE\n";
    for (const antlr::RefToken& directive : result.directives)
        std::cout << dumpJavaToken(directive) << '\n';
    std::cout << "ELEMENTS\n";
    for (const RecordingJspElementIndex::Element& e : index.elements())
        std::cout << RecordingJspElementIndex::kindWord(e.name) << ' ' << e.line << ':' << e.column << '-' << e.endLine << ':' << e.endColumn << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    lineBufferedOutput();
    bool tokens = false;
    bool tree = false;
    bool stats = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usageText;
            return 0;
        } else if (arg == "--tokens") {
            tokens = true;
        } else if (arg == "--tree") {
            tree = true;
        } else if (arg == "--stats") {
            stats = true;
        } else if (!arg.empty() && arg[0] == '@') {
            if (!readPathList(arg.substr(1), paths)) {
                std::cerr << "jspparse: cannot read " << arg.substr(1) << '\n';
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            // The known switches are tested first, so whatever still starts with a dash is
            // refused. A lone "-" lands here too and does not mean standard input.
            return usageError("unknown option " + arg);
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty())
        return usageError({});

    // Pages are read before the clock starts, so that the figure is the parse alone.
    std::vector<std::string> texts;
    long long lines = 0;
    long long bytes = 0;
    if (!readAllFiles("jspparse", paths, texts, lines, bytes))
        return 2;

    long long errors = 0;
    long long filesWithErrors = 0;
    std::chrono::nanoseconds parseTime{0};
    // Each text is paired with its path by index, so both vectors must keep the same order and
    // length.
    for (size_t i = 0; i < paths.size(); ++i) {
        // Index and token vector are new for each page, so nothing carries over from the page
        // before. The options hold only their addresses, so both must outlive the parse call.
        RecordingJspElementIndex index;
        JspParseOptions options;
        options.fileName = paths[i];
        options.index = &index;
        std::vector<antlr::RefToken> read;
        if (tokens)
            options.tokens = &read;
        const auto start = std::chrono::steady_clock::now();
        JspParseResult result = parseJspText(texts[i], options);
        parseTime += std::chrono::steady_clock::now() - start;
        // An abort is not counted here by itself. A page that stopped without leaving a record
        // therefore adds 0 to errors but still 1 to files_with_errors.
        errors += static_cast<long long>(result.errors.size() + result.lexerErrors.size());
        if (!result.errors.empty() || !result.lexerErrors.empty() || !result.abortMessage.empty())
            ++filesWithErrors;
        // Only --stats on its own silences the per-page output; together with --tree or --tokens
        // both are printed. The path heading is needed just for dumps of several pages, since
        // error lines carry their path.
        if (tree || tokens || !stats) {
            if ((tree || tokens) && paths.size() > 1)
                std::cout << "== " << paths[i] << '\n';
            if (tokens)
                printTokens(read);
            if (tree)
                printPage(result, index);
            // Lexer errors come out as a block before the parser's, so the lines of a page are not
            // merged by position.
            printErrors(paths[i], result.lexerErrors);
            printErrors(paths[i], result.errors);
            if (!result.abortMessage.empty())
                std::cout << paths[i] << ':' << abortPlace(result) << ": abort: " << result.abortMessage << '\n';
        }
    }
    if (stats) {
        // The time is summed in nanoseconds and cut to whole milliseconds only here: ten pages of
        // 0.4 ms give ms=4, where rounding down each page would give 0.
        std::cout << "files=" << paths.size() << " lines=" << lines << " bytes=" << bytes << " errors=" << errors
                  << " files_with_errors=" << filesWithErrors
                  << " ms=" << std::chrono::duration_cast<std::chrono::milliseconds>(parseTime).count() << '\n';
    }
    return 0;
}
