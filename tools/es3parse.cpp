// es3parse: parses ECMAScript 3 files, or the script elements of pages, and prints their tokens,
// trees and syntax errors (see usageText). An argument @LIST names a file that lists paths, one
// per line, relative to the current folder.

#include "parsers/web/ES3Lexer.h"
#include "parsers/web/ES3Parse.h"
#include "parsers/web/ES3TreeDump.h"
#include "parsers/web/HtmlParse.h"
#include "tools/ToolFiles.h"
#include "webmodel/JsModelDump.h"
#include "webmodel/JsScriptWalk.h"
#include "webmodel/JsTypeLibrary.h"
#include "webmodel/PageElementIndex.h"
#include "tools/LineBufferedOutput.h"

#include <antlr/CharInputBuffer.hpp>
#include <antlr/TokenStreamException.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs in one of three ways, chosen in main once the arguments are read: it dumps the built-in
// library, hands the files to runModel for the model or an evaluation, or takes them through the
// parse loop. In that loop a file goes to parseScript once as a whole, or once for each script
// element that findScripts located in the page. parseScript prints what the options ask for, adds
// its time to the shared Totals and answers an error count, from which main derives the statistics
// and the exit code. The built-in types are loaded before any of this.
const char usageText[] =
    "usage: es3parse [--tokens] [--tree] [--stats] [--embedded] FILE...\n"
    "  --tokens    print every token (type, text, line:column)\n"
    "  --tree      print the syntax tree of each script\n"
    "  --stats     print files=N lines=N bytes=N errors=N files_with_errors=N ms=N at the end\n"
    "  --embedded  parse each <script> element of a page instead of the whole file\n"
    "  --model     walk each file into its JavaScript model and print its declarations\n"
    "              (LINE:COL var NAME TYPE, LINE:COL function NAME(PARAMS) TYPE), then\n"
    "              files=N members=N functions=N ms=N\n"
    "  --eval EXPR [--at LINE:COL]  print the type of EXPR in the scope at the place of the\n"
    "              one FILE (type=NAME, NAME<TAB>TYPE per member, members=N)\n"
    "  --library   print the built-in library (ID NAME extends=BASE members=N, types=N)\n"
    "Syntax errors are printed as PATH:LINE:COL: TEXT; the exit code is 1 when there were any.\n";

// The command line as read by main. The model, library and eval flags choose another way to run
// and leave the token, tree and embedded flags without effect.
struct Options
{
    bool tokens = false;
    bool tree = false;
    bool stats = false;
    bool embedded = false;
    bool model = false;
    bool library = false;
    bool eval = false;
    std::string expression;
    // Both stay 0 unless --at is given; parsePlace accepts numbers from 1, so 0:0 cannot be asked
    // for on the command line.
    int atLine = 0;
    int atColumn = 0;
    std::vector<std::string> files;
};

// Sums over the files that could be read. An unreadable file adds to none of them, not even to
// files.
struct Totals
{
    long files = 0;
    long lines = 0;
    long bytes = 0;
    long errors = 0;
    long filesWithErrors = 0;
    // Time spent parsing, summed as fractions of a millisecond and rounded once when printed, so
    // that many short parses do not each round to 0.
    double ms = 0;
};

// Counts LF, CR LF and a lone CR as one line end each, and a last line without an end as a line.
// For "a\r\nb" the CR is passed over because LF follows, the LF counts 1 and the trailing b makes
// it 2. An empty text has 0 lines.
long countLines(const std::string& text)
{
    long lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        ++lines;
    return lines;
}

// A script of a file: its text and where it starts in the file.
struct Script
{
    // The defaults describe a script that is the whole file: offset 0 at 1:1. Offset, line and
    // column must name the same character, since the text is cut by the offset while positions are
    // reported from the other two.
    size_t offset = 0;
    int line = 1;
    int column = 1;
};

// The bodies of the <script> elements of a page, as the page's HTML parser finds them.
std::vector<Script> findScripts(const std::string& text, int tabSize)
{
    std::vector<std::pair<int, int>> bodies;
    HtmlParseOptions options;
    options.tabSize = tabSize;
    options.parseScripts = true;
    // The parser fills this local list through the pointer, so it has to live until parseHtmlText
    // returns.
    options.scriptBodies = &bodies;
    parseHtmlText(text, options);
    // Turns the parser's line and column back into a byte offset. It needs the parser's own tab
    // size, because the column of whatever follows a tab depends on it.
    PageTextPositions positions(text, tabSize);
    std::vector<Script> scripts;
    for (const auto& [line, column] : bodies)
        scripts.push_back({size_t(positions.positionOf(line, column)), line, column});
    return scripts;
}

// Lexes the script a second time, apart from the parse, so printing tokens neither disturbs the
// parser's input nor counts in the measured time.
void printTokens(const std::string& text, const std::string& path, int tabSize, const Script& at, bool embedded)
{
    // The buffer starts at the script but runs to the end of the file; in a page it is the lexer's
    // script end token that stops the reading. The last argument leaves the ownership of the
    // characters with text.
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data() + at.offset)),
        text.size() - at.offset, false);
    ES3Lexer lexer(input);
    lexer.setFilename(path);
    lexer.setTabsize(tabSize);
    // Starting the lexer at the script's own place makes the printed positions those of the page,
    // not of the cut-out text.
    lexer.setLine(at.line);
    lexer.setColumn(at.column);
    lexer.setEmbeddedScript(embedded);
    try {
        for (;;) {
            antlr::RefToken t = lexer.nextToken();
            std::cout << dumpEs3Token(t) << '\n';
            // Tested after printing, so the closing token is part of the output.
            if (t->getType() == antlr::Token::EOF_TYPE || t->getType() == ES3TokenTypes::SCRIPT_END2)
                break;
        }
    } catch (const antlr::TokenStreamException& e) {
        // A lexer failure ends this token list only; the parse that follows still runs and decides
        // the error count.
        std::cout << "lexer stopped: " << e.getMessage() << '\n';
    }
}

// Parses one script of a file; answers its number of error records.
long parseScript(const std::string& text, const std::string& path, const Options& options, const Script& at, Totals& totals)
{
    // Has to equal the tab size main gives findScripts, or the columns of a page's scripts would
    // be reckoned in two ways.
    const int tabSize = 8;
    if (options.tokens)
        printTokens(text, path, tabSize, at, options.embedded);
    Es3ParseOptions parseOptions;
    parseOptions.fileName = path;
    parseOptions.tabSize = tabSize;
    parseOptions.embedded = options.embedded;
    Es3ParseResult result;
    const auto start = std::chrono::steady_clock::now();
    // A whole file is parsed from its start and the place in at is not used; an embedded script
    // needs a lexer state that begins in the middle of the text.
    if (!options.embedded) {
        result = parseEs3Text(text, parseOptions);
    } else {
        antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data() + at.offset)),
            text.size() - at.offset, false);
        // The state refers to input without owning it, so both are kept in this block and the
        // parse finishes before they go.
        antlr::LexerSharedInputState state(new antlr::LexerInputState(input));
        state->line = at.line;
        state->column = at.column;
        result = parseEs3Shared(state, parseOptions);
    }
    totals.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (options.tree)
        std::cout << dumpEs3Tree(result.tree);
    for (const Es3ParseError& e : result.errors)
        std::cout << path << ':' << e.line << ':' << e.column << ": " << e.message << '\n';
    if (!result.abortMessage.empty())
        std::cout << path << ": parse stopped: " << result.abortMessage << '\n';
    // A parse that was stopped counts as one more error: 2 records and an abort message give 3.
    // This way a stopped parse without records still leads to exit code 1.
    return static_cast<long>(result.errors.size()) + (result.abortMessage.empty() ? 0 : 1);
}

// Parses and walks each file; prints its model (or, with --eval, the type of the expression).
int runModel(const Options& options)
{
    long files = 0;
    // One object for the whole run, handed to the dump of each file and printed after the last.
    JsModelDumpCounts counts;
    double ms = 0;
    bool failed = false;
    for (const std::string& path : options.files) {
        std::string text;
        if (!readFile("es3parse", path, text)) {
            // The remaining files are still processed; the failure shows in the exit code, which
            // is 1 here and not the 2 of the parse loop.
            failed = true;
            continue;
        }
        ++files;
        Es3ParseOptions parseOptions;
        parseOptions.fileName = path;
        const auto start = std::chrono::steady_clock::now();
        Es3ParseResult parsed = parseEs3Text(text, parseOptions);
        // Walker messages go to the error stream, which keeps the model on standard output free of
        // them.
        JsWalkResult walked = walkEs3Program(parsed.tree, [&](const std::string& message) {
            std::cerr << path << ": walker: " << message << '\n';
        });
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        failed = failed || walked.walkerReports > 0;
        if (options.eval) {
            std::cout << dumpJsEvaluation(*walked.unit, options.expression, options.atLine, options.atColumn);
            continue;
        }
        // The path is a heading that tells several models apart, so it is left out for a single
        // file.
        if (options.files.size() > 1)
            std::cout << path << ":\n";
        std::cout << dumpJsModel(*walked.unit, &counts);
    }
    if (!options.eval) {
        std::cout << "files=" << files << " members=" << counts.members << " functions=" << counts.functions
                  << " ms=" << static_cast<long>(ms + 0.5) << '\n';
    }
    return failed ? 1 : 0;
}

bool parsePlace(const std::string& text, int& line, int& column)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    try {
        line = std::stoi(text.substr(0, colon));
        column = std::stoi(text.substr(colon + 1));
    } catch (const std::exception&) {
        // std::stoi throws both for a text without a number and for one too large for int; either
        // makes the place invalid.
        return false;
    }
    return line > 0 && column > 0;
}

} // namespace

int main(int argc, char** argv)
{
    lineBufferedOutput();
    loadBuiltinJsTypes();
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tokens") {
            options.tokens = true;
        } else if (a == "--tree") {
            options.tree = true;
        } else if (a == "--stats") {
            options.stats = true;
        } else if (a == "--embedded") {
            options.embedded = true;
        } else if (a == "--model") {
            options.model = true;
        } else if (a == "--library") {
            options.library = true;
        } else if (a == "--eval" && i + 1 < argc) {
            // Reached only when a value follows; a last --eval or --at without one falls through
            // to the unknown option message.
            options.eval = true;
            options.expression = argv[++i];
        } else if (a == "--at" && i + 1 < argc) {
            if (!parsePlace(argv[++i], options.atLine, options.atColumn)) {
                std::cerr << "es3parse: --at needs LINE:COL\n" << usageText;
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << usageText;
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "es3parse: unknown option " << a << "\n" << usageText;
            return 2;
        } else if (!a.empty() && a[0] == '@') {
            if (!readPathList(a.substr(1), options.files)) {
                std::cerr << "es3parse: cannot read " << a.substr(1) << '\n';
                return 2;
            }
        } else {
            options.files.push_back(a);
        }
    }
    // Needs no file and wins over the other options, hence its place before the check for files.
    if (options.library) {
        std::cout << dumpJsLibrary();
        return 0;
    }
    // An evaluation prints the answer for one place, so exactly one file must be named.
    if (options.files.empty() || (options.eval && options.files.size() != 1)) {
        std::cerr << usageText;
        return 2;
    }
    if (options.model || options.eval)
        return runModel(options);
    Totals totals;
    bool unreadable = false;
    for (const std::string& path : options.files) {
        std::string text;
        if (!readFile("es3parse", path, text)) {
            unreadable = true;
            continue;
        }
        ++totals.files;
        totals.bytes += static_cast<long>(text.size());
        totals.lines += countLines(text);
        long errors = 0;
        if (options.embedded) {
            for (const Script& s : findScripts(text, 8))
                errors += parseScript(text, path, options, s, totals);
        } else {
            errors = parseScript(text, path, options, Script{}, totals);
        }
        totals.errors += errors;
        if (errors > 0)
            ++totals.filesWithErrors;
    }
    if (options.stats) {
        std::cout << "files=" << totals.files << " lines=" << totals.lines << " bytes=" << totals.bytes
                  << " errors=" << totals.errors << " files_with_errors=" << totals.filesWithErrors
                  << " ms=" << static_cast<long>(totals.ms + 0.5) << '\n';
    }
    // An unreadable file outranks syntax errors: with both, the exit code is 2.
    if (unreadable)
        return 2;
    return totals.errors > 0 ? 1 : 0;
}
