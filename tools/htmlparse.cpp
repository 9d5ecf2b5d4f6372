// htmlparse: parses HTML and JSP pages as the page source objects do (a ".jsp" file with its
// JSP parse first) and prints what the parse and the page check found (see usageText). An
// argument @LIST names a file that lists paths, one per line.

#include "tools/ToolFiles.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/HttpScriptFetcher.h"
#include "webmodel/JsIncludeFile.h"
#include "webmodel/JsModelDump.h"
#include "webmodel/JsTypeLibrary.h"
#include "webmodel/JspSource.h"

#include "analysis/SourceFileSet.h"
#include "analysis/SourceParseInput.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/web/HtmlParse.h"
#include "tools/LineBufferedOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Turns each path into a page object, an HtmlSource or for JSP a JspSource, which is parsed and
// then checked; runFile prints the requested views from that page and adds to the shared Totals.
// The token list is the exception, as it comes from an HTML parse of its own. main prepares what
// the pages rely on before the first of them: the built-in JavaScript types and, when a JSP page's
// errors are wanted, the JDK's classes behind a package manager. That manager is shared by the JSP
// pages of the run and has its jobs awaited before the program ends.
const char usageText[] =
    "usage: htmlparse [--tokens] [--tags] [--tree] [--check] [--model] [--includes] [--stats] FILE...\n"
    "  --tokens    the HTML lexer's tokens: TYPE LINE:COL TEXT (line ends in TEXT as \\n)\n"
    "  --tags      the element index in line order: LINE:COL NAME END, END being the LINE:COL\n"
    "              of the closing tag, empty, optional (an optional end left out) or open;\n"
    "              then unmatched LINE:COL </NAME> per end tag that closed nothing\n"
    "  --tree      the tag tree, two blanks per depth (deeper than 100 levels as at 100):\n"
    "              <NAME> LINE:COL\n"
    "  --check     the file's errors after the parse and the page check: PATH:LINE:COL: MESSAGE\n"
    "  --model     the declarations of the page's JavaScript unit\n"
    "  --includes  include SRC -> PATH stamp=N unit=yes|no per script src of the page\n"
    "  --stats     files=N lines=N bytes=N tags=N scripts=N handlers=N errors=N\n"
    "              files_with_errors=N ms=N at the end\n";

// The flags can be combined; the views of a file are then printed in the fixed order of runFile,
// whatever the order on the command line.
struct Options
{
    bool tokens = false;
    bool tags = false;
    bool tree = false;
    bool check = false;
    bool model = false;
    bool includes = false;
    bool stats = false;
    std::vector<std::string> files;
};

// Sums over the files that could be read. The tags are the entries of the element index, so a page
// without an index adds 0.
struct Totals
{
    long files = 0;
    long lines = 0;
    long bytes = 0;
    long tags = 0;
    long scripts = 0;
    long handlers = 0;
    long errors = 0;
    long filesWithErrors = 0;
    // Parse and page check together, without reading, printing or loading the JDK.
    double ms = 0;
};

// A CR directly before LF is not counted, since the LF counts for both. "a\rb\r\n" gives 2: the
// lone CR and the LF; the text ends in a line end, so nothing is added for a last line.
long countLines(const std::string& text)
{
    long lines = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        ++lines;
    return lines;
}

// Compares the whole part after the last dot without regard to case: "Page.JSP" is a JSP page,
// "page.jsp.bak" and "page.jspf" are not.
bool isJspPath(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).suffix().compare(QLatin1String("jsp"), Qt::CaseInsensitive) == 0;
}

// The Java code of a JSP page is checked against the JDK's classes (JAVA_HOME's, or the javac
// on the PATH), as in the IDE: without them every library name would be undeclared. True when
// the pages' Java code has them.
bool bootJdkForPages(const Options& options)
{
    // Errors are reported by these two options alone, so the other views are spared the time of
    // loading the JDK.
    if (!options.check && !options.stats)
        return false;
    bool anyJsp = false;
    for (const std::string& path : options.files)
        anyJsp = anyJsp || isJspPath(path);
    // Plain HTML files hold no Java code that would need the classes.
    if (!anyJsp)
        return false;
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    db.setBootClassPath(bootClassPathOfJdk(QDir::cleanPath(SourceFileSet::defaultJdkHome())));
    if (db.waitForBootstrap(120000))
        return true;
    // Not fatal: the pages are still parsed and checked, and the false answer makes main go on
    // without a package manager.
    std::cerr << "htmlparse: the JDK's classes did not load; Java names of the pages stay undeclared\n";
    return false;
}

std::string place(int line, int column)
{
    return std::to_string(line) + ":" + std::to_string(column);
}

// Keeps a token on one output line. A CR before LF is dropped and the LF written as a backslash
// and n, so CR LF yields one mark, as does a lone CR or LF.
std::string escapedLineEnds(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r')
            out += "\\n";
        else
            out += text[i];
    }
    return out;
}

// Parses the text separately from the page object. A JSP file is therefore shown as the HTML lexer
// sees its raw text, not as its page's JSP parse treats it.
void printTokens(const std::string& text, const std::string& path)
{
    std::vector<antlr::RefToken> tokens;
    HtmlParseOptions options;
    options.fileName = path;
    // The parser appends to this local vector, which is read after the call.
    options.tokens = &tokens;
    parseHtmlText(text, options);
    for (const antlr::RefToken& t : tokens)
        std::cout << htmlTokenName(t->getType()) << ' ' << place(t->getLine(), t->getColumn()) << ' '
                  << escapedLineEnds(t->getText()) << '\n';
}

// The end position carries special values, so the order of the tests matters. A negative line
// means no end was found, 0 an end that may be left out, and an end equal to the start an empty
// element. An element at 3:5 with its end at 3:5 prints "empty"; with its end at 4:1 it prints
// "4:1".
std::string endText(const PageElement& e)
{
    if (e.endLine < 0)
        return "open";
    if (e.endLine == 0)
        return "optional";
    if (e.endLine == e.line && e.endColumn == e.column)
        return "empty";
    return place(e.endLine, e.endColumn);
}

void printTags(const PageElementIndex& index)
{
    for (const auto& [line, id] : index.tagsByLine()) {
        // The line index holds element numbers, which are positions in elements().
        const PageElement& e = index.elements()[size_t(id)];
        std::cout << place(e.line, e.column) << ' ' << e.name << ' ' << endText(e) << '\n';
    }
    // End tags without an opening tag have no element, so they are kept in a list of their own and
    // follow after the elements.
    for (const PageEndTag& u : index.unmatchedEndTags())
        std::cout << "unmatched " << place(u.line, u.column) << " </" << PageElementIndex::endTagNameOf(u.text) << ">\n";
}

// Tags deeper than this share its indentation (what is printed grows with the tags, not with
// the square of their depth).
constexpr size_t MaxTreeIndentLevel = 100;

// Depth first with a stack of its own: a page may nest tags as deep as it likes.
void printTree(const PageElementIndex& index)
{
    std::vector<std::pair<int, int>> pending; // element, depth
    // Pushes the children last to first, so the first one lies on top and is printed next.
    // Children 4 and 7 are pushed as 7, 4; then 4 is popped, its own children go above 7, and 7
    // waits until that whole subtree is printed.
    const auto pushChildren = [&pending](const std::vector<int>& children, int depth) {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, depth);
    };
    pushChildren(index.rootChildren(), 0);
    while (!pending.empty()) {
        // A copy of the entry, not a reference: the pop removes it, and the later push may move
        // the vector's storage.
        const auto [id, depth] = pending.back();
        pending.pop_back();
        const PageElement& e = index.elements()[size_t(id)];
        // The depth is capped before it is doubled: depth 3 gives 6 blanks, depth 150 gives the
        // same 200 as depth 100. Deeper children still get their true depth on the stack.
        std::cout << std::string(std::min(size_t(depth), MaxTreeIndentLevel) * 2, ' ') << PageElementIndex::getTagLabel(&e) << ' ' << place(e.line, e.column) << '\n';
        pushChildren(e.children, depth + 1);
    }
}

// The list may hold other kinds of objects, which the cast passes over. An include whose script
// has no unit is printed with unit=no. runFile calls this while it holds the model lock.
void printIncludes(JsFileUnit& unit)
{
    RefVector<Object>& includes = unit.includes();
    for (int i = 0; i < includes.size(); ++i)
        if (auto* d = dynamic_cast<JsIncludeDirective*>(includes.get(i).get()))
            std::cout << "include " << d->src.toStdString(CodePageUtf8) << " -> " << d->resolvedPath.toStdString()
                      << " stamp=" << d->stamp << " unit=" << (d->unit ? "yes" : "no") << '\n';
}

// Parses and checks one file; answers its number of reported errors.
// javaOwner: the package manager whose packages the Java code of JSP pages sees, or null.
long runFile(const std::string& path, const std::string& text, const Options& options, Totals& totals, PackageOwner* javaOwner)
{
    if (options.tokens)
        printTokens(text, path);
    // Declared before the page that receives its address, so it outlives it. It serves HTML pages,
    // and JSP pages when no JDK was loaded.
    SimplePackageOwner owner;
    const bool jsp = isJspPath(path);
    antlr_improved::RefCount<PageSource> page;
    if (jsp)
        page = antlr_improved::RefCount<PageSource>(new JspSource(javaOwner ? javaOwner : &owner, nullptr, PackageInfoRef()));
    else
        page = antlr_improved::RefCount<PageSource>(new HtmlSource(&owner, nullptr, PackageInfoRef()));
    page->setFilePath(String(path.c_str()));
    // Made at the first file and shared by the later ones; the page gets it before its parse.
    static HttpScriptFetcher fetcher;
    page->setScriptFetcher(&fetcher);
    const auto start = std::chrono::steady_clock::now();
    // The snapshot carries the tab size 8, on which the columns of this run depend.
    page->parse(SourceParseInput::fromText(QString::fromStdString(path), TextSnapshot(text, 8)));
    SourceFileInfo::StopFlags flags;
    // Needs the parsed page, and must come before the error lists are read, since they are to
    // include what the check finds.
    page->checkPage(flags, false);
    totals.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    PageElementsRef index = page->getPageElements();
    if (index && options.tags)
        printTags(*index);
    if (index && options.tree)
        printTree(*index);
    long errors = 0;
    {
        // The lists and the script unit belong to the shared model, and list is a reference into
        // the page. Everything read from them is therefore printed inside this block.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const SourceErrorList& list = page->getErrorLists().combined();
        // Counted even without --check, because the statistics and files_with_errors rest on it.
        errors = long(list.size());
        if (options.check)
            for (const SourceError& e : list)
                std::cout << path << ':' << place(e.token->getLine(), e.token->getColumn()) << ": " << e.message << '\n';
        JsFileUnitRef unit = page->getJsFileUnit();
        if (unit && options.model)
            std::cout << dumpJsModel(*unit);
        if (unit && options.includes)
            printIncludes(*unit);
    }
    totals.tags += index ? long(index->elements().size()) : 0;
    totals.scripts += page->lastScriptCount();
    totals.handlers += page->lastHandlerCount();
    // Comes last, after the page has been printed and counted, and after the block has released
    // the model lock.
    page->cleanUpSerialized();
    return errors;
}

} // namespace

int main(int argc, char** argv)
{
    lineBufferedOutput();
    // Included scripts of http addresses are read in the fetcher's event loop.
    QCoreApplication application(argc, argv);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--tokens")
            options.tokens = true;
        else if (a == "--tags")
            options.tags = true;
        else if (a == "--tree")
            options.tree = true;
        else if (a == "--check")
            options.check = true;
        else if (a == "--model")
            options.model = true;
        else if (a == "--includes")
            options.includes = true;
        else if (a == "--stats")
            options.stats = true;
        else if (a == "--help" || a == "-h") {
            // Takes effect as soon as it is met; arguments after it are not looked at.
            std::cout << usageText;
            return 0;
        } else if (!a.empty() && a[0] == '@') {
            if (!readPathList(a.substr(1), options.files)) {
                std::cerr << "htmlparse: cannot read the list " << a.substr(1) << '\n';
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "htmlparse: unknown option " << a << '\n' << usageText;
            return 2;
        } else
            options.files.push_back(a);
    }
    if (options.files.empty()) {
        std::cerr << usageText;
        return 2;
    }
    // Has to precede the first page, whose scripts refer to these types.
    loadBuiltinJsTypes();
    // The JDK's packages reach a page's Java code through a package manager, as in a project.
    // The server's API jars (CATALINA_HOME's, else the Debian server home) give the implicit
    // objects their classes.
    std::unique_ptr<PackageManager> javaPackages;
    if (bootJdkForPages(options)) {
        javaPackages = std::make_unique<PackageManager>(nullptr);
        const QString home = qEnvironmentVariableIsEmpty("CATALINA_HOME") ? QStringLiteral("/usr/share/tomcat10")
                                                                         : qEnvironmentVariable("CATALINA_HOME");
        QStringList jars;
        // Sorted by name, so the class path has the same order on every run. A missing folder
        // gives an empty list, and the pages then see the JDK's packages without the server's.
        for (const QFileInfo& jar : QDir(home + QStringLiteral("/lib")).entryInfoList({QStringLiteral("*-api.jar")}, QDir::Files, QDir::Name))
            jars << jar.absoluteFilePath();
        if (!jars.isEmpty()) {
            javaPackages->setClassPath(jars, PackageManager::ClassPathList);
            // The archives are to be loaded before the first page is checked, or its names could
            // be looked up too early.
            javaPackages->waitForJobs();
        }
    }
    Totals totals;
    bool unreadable = false;
    for (const std::string& path : options.files) {
        std::string text;
        if (!readFile("htmlparse", path, text)) {
            unreadable = true;
            continue;
        }
        ++totals.files;
        totals.bytes += long(text.size());
        totals.lines += countLines(text);
        // The pointer is null when no JDK was needed or it did not load; runFile then uses an
        // owner of its own.
        const long errors = runFile(path, text, options, totals, javaPackages.get());
        totals.errors += errors;
        if (errors > 0)
            ++totals.filesWithErrors;
    }
    if (options.stats)
        std::cout << "files=" << totals.files << " lines=" << totals.lines << " bytes=" << totals.bytes << " tags=" << totals.tags
                  << " scripts=" << totals.scripts << " handlers=" << totals.handlers << " errors=" << totals.errors
                  << " files_with_errors=" << totals.filesWithErrors << " ms=" << long(totals.ms + 0.5) << '\n';
    // The manager is destroyed when main returns, so jobs still running for it or for the database
    // are allowed to finish first.
    if (javaPackages) {
        javaPackages->waitForJobs();
        getGlobalSymbolsDatabase().getCoreManager().waitForJobs();
    }
    // Errors found in pages do not change the exit code; 2 is kept for files that could not be
    // read.
    return unreadable ? 2 : 0;
}
