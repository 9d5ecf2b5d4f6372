// javaparse: parses Java files and prints their tokens, trees and syntax errors; checks them
// against a JDK and a class path, and resolves the identifier at a place (see usageText).
// An argument @LIST names a file that lists paths, one per line, relative to the current folder.

#include "analysis/ModelDump.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SourceFileSet.h"
#include "analysis/SymbolAtNode.h"
#include "JavaAssistCommands.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "tools/ModelToolExit.h"
#include "tools/ToolFiles.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolSearch.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/JavaTreeDump.h"

#include "grammars/JavaLexer.hpp"
#include "tools/LineBufferedOutput.h"

#include <antlr/CharInputBuffer.hpp>
#include <antlr/TokenStreamException.hpp>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects the arguments in main and runs one of two kinds of work. The dump options treat every
// file by itself, with no JDK: its text is lexed, parsed or walked and printed. The commands
// --check, --resolve, --find-symbol and the caret queries need the files together, so prepareSet
// loads the JDK and fills a SourceFileSet, which is parsed as a whole before it is asked anything.
// These commands end the process through finishModelTool and do not come back to main, while the
// dumps return normally. Code that reads the shared model here does so under the symbols write
// lock.
void printTokens(const std::string& text, const std::string& path)
{
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.setFilename(path);
    // Read as the parser reads them.
    lexer.useDirectInput(text.data(), text.size());
    try {
        for (;;) {
            int type = 0;
            antlr::RefToken t = lexer.nextTokenWithType(type);
            std::cout << dumpJavaToken(t) << '\n';
            if (t->getType() == antlr::Token::EOF_TYPE)
                break;
        }
    } catch (const antlr::TokenStreamException& e) {
        std::cout << "lexer stopped: " << e.getMessage() << '\n';
    }
}

void printModel(const std::string& text, const std::string& path)
{
    // One owner serves all files of the run; being static, it outlives each of the file objects
    // that hold its address.
    static SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    file->setFilePath(String::fromStdString(path));
    // Parses the text anew, independently of the parse that main timed. The tab size is 4, as in
    // the columns the usage text describes.
    file->parse(SourceParseInput::fromText(QString::fromStdString(path), TextSnapshot(text, 4)));
    {
        // The dump reads the shared model, so the lock is held for its whole length and released
        // before the clean-up below.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        std::cout << dumpSourceModel(*file);
    }
    file->cleanUpSerialized();
}

const char* const usageText =
    "usage: javaparse [--tokens] [--tree] [--stats] [--model] FILE...\n"
    "       javaparse --check [--jdk HOME] [--cp PATHS] FILE...\n"
    "       javaparse --resolve FILE:LINE:COL [--jdk HOME] [--cp PATHS] [FILE...]\n"
    "       javaparse --complete|--definition|--references FILE:LINE:COL [--jdk HOME] [--cp PATHS] [FILE...]\n"
    "       javaparse --find-symbol TEXT [--prefix|--contains] [--case] [--scope 1|6|7] [FILE...]\n"
    "       javaparse --tip FILE:LINE:COL [--call] [--jdk HOME] [--cp PATHS] [FILE...]\n"
    "\n"
    "  --tokens, --tree   print each file's tokens, its syntax tree\n"
    "  --stats            print files=N lines=N bytes=N errors=N files_with_errors=N ms=N\n"
    "  --model            walk each tree into the code model and print the model\n"
    "  --check            parse the files together against the JDK and the class path, run\n"
    "                     the semantic checks and print every error as PATH:LINE:COL: TEXT\n"
    "                     (syntax, declaration, semantic and argument errors, by position;\n"
    "                     a line break inside a text printed as a blank), then\n"
    "                     files=N errors=N ms=N (ms: parse and checks, without the JDK load).\n"
    "                     Exit status 0 without errors, 1 with errors.\n"
    "  --resolve FILE:LINE:COL\n"
    "                     print the declaration the identifier at that place (line and column\n"
    "                     from 1, a tab counting to the next multiple of 4) refers to, as\n"
    "                     QUALIFIED.NAME PATH:LINE:COL; a member prints its class's name and\n"
    "                     its own (a constructor as <init>, a parameter after its method's\n"
    "                     name), a local variable its name alone;\n"
    "                     a class or member read from a class file prints the archive (or the\n"
    "                     class file) as PATH with 0:0, a package its folder or archive with\n"
    "                     0:0; \"unresolved\" when there is none. The other FILEs are parsed\n"
    "                     with it.\n"
    "  --complete FILE:LINE:COL\n"
    "                     the list a keystroke with the caret there asks for: after x. or\n"
    "                     x.ab the members of x, else the identifiers; one item per line\n"
    "                     (NAME(TYPES), a tab and the type, ?IMAGE), then items=N ms=N\n"
    "  --tip FILE:LINE:COL the hover tip of the symbol there; with --call the tip of the\n"
    "                     call whose argument list holds the caret; overloads separated by\n"
    "                     an empty line\n"
    "  --definition FILE:LINE:COL\n"
    "                     where go to definition leads: PATH:LINE:COL, ARCHIVE!ENTRY:LINE:COL\n"
    "                     (the JDK's src.zip), prototype TITLE:LINE:COL (a source generated\n"
    "                     for a class-path class without one) or none\n"
    "  --references FILE:LINE:COL\n"
    "                     every written reference to the symbol there (declarations and the\n"
    "                     family of a method included), sorted by file, line and column, as\n"
    "                     PATH:LINE:COL, then references=N files=N ms=N\n"
    "  --find-symbol TEXT the packages, classes, methods and fields named TEXT (--prefix:\n"
    "                     beginning with it, --contains: containing it; --case: case\n"
    "                     counts) in the FILEs (--scope 1, the default), the loaded\n"
    "                     libraries (6) or both (7), as the Search pane shows them\n"
    "  --jdk HOME         the JDK whose class library is the boot class path (default: the\n"
    "                     javac found through PATH, else one in the usual folders)\n"
    "  --cp PATHS         class-path folders and archives, separated by ':'\n"
    "  @LIST              read FILE paths from LIST, one per line\n"
    "\n"
    "Source roots follow from each file's package clause and folder. Exit status 2 for bad\n"
    "usage, an unreadable file or a JDK without class library.\n";

// Answers 2 so that a caller can report and leave in one return statement. Without a message the
// usage text is printed alone.
int usageError(const std::string& message = std::string())
{
    if (!message.empty())
        std::cerr << "javaparse: " << message << '\n';
    std::cerr << usageText;
    return 2;
}

// Works on its own copy and replaces one character by one blank, so the length stays the same: a
// CR LF becomes two blanks. It keeps an error on the single line that a reader of the output
// expects.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Loads the JDK and parses the files into a set; false (with the reason printed) when it fails.
bool prepareSet(SourceFileSet& set, QString jdk, const QStringList& classPath, const std::vector<std::string>& paths)
{
    // The JDK is passed by value because an empty one is replaced here by the default; the
    // caller's string stays as it was.
    if (jdk.isEmpty())
        jdk = SourceFileSet::defaultJdkHome();
    if (jdk.isEmpty()) {
        std::cerr << "javaparse: no JDK found; give --jdk HOME\n";
        return false;
    }
    QString error;
    // The library is loaded before the class path and the files are added; without it nothing else
    // is tried.
    if (!SourceFileSet::loadJdk(jdk, &error)) {
        std::cerr << "javaparse: " << error.toStdString() << '\n';
        return false;
    }
    set.setClassPath(classPath);
    for (const std::string& path : paths)
        if (QString reason; !set.addFile(QString::fromStdString(path), &reason)) {
            // Stops at the first file the set refuses, so no answer is given from an incomplete
            // set.
            std::cerr << "javaparse: " << reason.toStdString() << '\n';
            return false;
        }
    return true;
}

// Ends the process on every path through finishModelTool, which is why no return statement appears
// in spite of the int result.
int runCheck(const QString& jdk, const QStringList& classPath, const std::vector<std::string>& paths)
{
    long long errorCount = 0;
    SourceFileSet set;
    if (!prepareSet(set, jdk, classPath, paths))
        finishModelTool(2);
    // Only the errors are printed: no file needs its bodies after its check.
    set.setBodyTreesReleased(true);
    // Started after prepareSet, so the printed time leaves out the loading of the JDK.
    const auto start = std::chrono::steady_clock::now();
    // All files are parsed before any is checked, since a file may use classes that another one
    // declares.
    set.parseAll();
    const QStringList unread = set.checkAll();
    for (const QString& path : unread)
        std::cerr << "javaparse: cannot read " << path.toStdString() << '\n';
    // Each unreadable file has been named by now. No errors are listed then, because the missing
    // declarations could have caused some of them.
    if (!unread.isEmpty())
        finishModelTool(2);
    // Taken before sorting and printing, so the output does not count as checking time.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < set.fileCount(); ++i) {
        SourceFileInfo* file = set.file(i);
        SourceErrorList list;
        {
            // The lock covers copying the lists alone; sorting and printing work on the copy and
            // leave the model free.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            list = file->getErrorLists().combined();
            // Type errors are kept apart from the combined list, so they are added here to have
            // the two sorted as one.
            list.insert(list.end(), file->getErrorLists().type().begin(), file->getErrorLists().type().end());
        }
        // An error without a token is reported at 0:0 and so sorts before the others of its file.
        auto lineOf = [](const SourceError& e) { return e.token ? e.token->getLine() : 0; };
        auto columnOf = [](const SourceError& e) { return e.token ? e.token->getColumn() : 0; };
        // Orders by line, then by column: 3:9, 3:2, 1:5 become 1:5, 3:2, 3:9. The sort is stable,
        // so at one place the combined errors stay ahead of the type errors and the output does
        // not vary between runs.
        std::stable_sort(list.begin(), list.end(), [&](const SourceError& a, const SourceError& b) {
            return std::make_pair(lineOf(a), columnOf(a)) < std::make_pair(lineOf(b), columnOf(b));
        });
        const std::string path = set.displayPath(i).toStdString();
        for (const SourceError& e : list)
            std::cout << path << ':' << lineOf(e) << ':' << columnOf(e) << ": " << oneLine(e.message) << '\n';
        errorCount += static_cast<long long>(list.size());
    }
    std::cout << "files=" << set.fileCount() << " errors=" << errorCount << " ms=" << ms << '\n';
    // The process ends here: taking thousands of files' models apart one by one would
    // only delay it. The set's class loads end first, as they would in its destructor.
    if (PackageManager* manager = set.packageManager())
        manager->waitForJobs();
    // Called while set is still alive; the process ends without its destructor, as the wait above
    // has stood in for the part that matters.
    finishModelTool(errorCount > 0 ? 1 : 0);
}

// The file a class read from a class file came from: its archive, or the class file below a
// class-path folder.
QString classFileLocation(const ClassInfo& cls)
{
    const QString origin = cls.originPath.isNull() ? QString() : cls.originPath.toCString();
    // An archive is itself the answer, as is an unknown origin; only a class-path folder needs the
    // path below it worked out.
    if (origin.isEmpty() || classifyPath(origin) == PackageOwner::ArchiveLocation)
        return origin;
    const QString packageName = cls.package && !cls.package->name.isNull() ? cls.package->name.toCString() : QString();
    QString className = cls.qualifiedName.toString().toCString();
    // The dot is part of the test, so package a.b is not taken as the start of a.bc.D. What
    // remains is the class name with its outer classes.
    if (!packageName.isEmpty() && className.startsWith(packageName + QLatin1Char('.')))
        className = className.mid(packageName.size() + 1);
    // The dots left over separate nested classes, which class files write as a dollar sign. For
    // folder /lib and class a.b.Outer.Inner in package a.b, the rest Outer.Inner becomes
    // Outer$Inner and the result is /lib/a/b/Outer$Inner.class.
    className.replace(QLatin1Char('.'), QLatin1Char('$'));
    QString folder = origin;
    // replace changes a string in place, hence the temporary copy of the constant package name. A
    // class in the unnamed package lies directly in the folder.
    if (!packageName.isEmpty())
        folder += QLatin1Char('/') + QString(packageName).replace(QLatin1Char('.'), QLatin1Char('/'));
    return folder + QLatin1Char('/') + className + QStringLiteral(".class");
}

// "NAME PATH:LINE:COL" of a declaration; caller holds the model lock.
std::string describeDeclaration(const LSymbol& symbol, const SourceFileSet& set)
{
    const QString name = qualifiedSymbolName(symbol);
    // Tested first, since a package has neither a source position nor an enclosing class to go by;
    // its folder or archive is its place.
    if (const auto* package = dynamic_cast<const PackageInfo*>(&symbol)) {
        const QString where = package->locationPath.isNull() ? QString() : package->locationPath.toCString();
        return (name + QLatin1Char(' ') + where + QStringLiteral(":0:0")).toStdString();
    }
    // A symbol with a source file has a real line and column. The path is shown in the form the
    // set keeps for display.
    if (SourceFileInfo* file = symbol.getSourceFile()) {
        const QString path = file->filePath.isNull() ? QString() : set.displayPathOf(file->filePath.toCString());
        return (name + QLatin1Char(' ') + path + QLatin1Char(':') + QString::number(symbol.getLine()) + QLatin1Char(':')
                + QString::number(symbol.getColumn()))
            .toStdString();
    }
    // Whatever is left was read from a class file, where no position is known, hence 0:0. Without
    // an enclosing class the path stays empty.
    ClassInfo* cls = symbol.getEnclosingClass();
    const QString where = cls ? classFileLocation(*cls) : QString();
    return (name + QLatin1Char(' ') + where + QStringLiteral(":0:0")).toStdString();
}

// FILE:LINE:COL, split at the last two colons (a path may hold colons).
struct Place
{
    // Kept as written on the command line, since runAtPlace compares it with the other paths as
    // text.
    std::string path;
    int line = 0;
    int column = 0;
};

bool parsePlace(const std::string& option, const std::string& text, Place& place, int& status)
{
    const size_t second = text.rfind(':');
    // With the last colon at 0 there is nothing before it, and second - 1 would wrap round to the
    // largest size, so that case is answered without a search.
    const size_t first = second == std::string::npos || second == 0 ? std::string::npos : text.rfind(':', second - 1);
    // A first colon at position 0 would leave an empty path, which is refused like a missing one.
    if (first == std::string::npos || first == 0) {
        status = usageError(option + " needs FILE:LINE:COL");
        return false;
    }
    place.path = text.substr(0, first);
    char* end = nullptr;
    const long line = std::strtol(text.c_str() + first + 1, &end, 10);
    // The number must end exactly at the second colon, which rejects "12x". An empty line part
    // also ends there but yields 0, which the lower limit of 1 rejects.
    if (end != text.c_str() + second || line < 1) {
        status = usageError("bad line in " + text);
        return false;
    }
    const long column = std::strtol(text.c_str() + second + 1, &end, 10);
    // Rejects characters after the number, an empty column and values below 1, as the places count
    // from 1.
    if (*end != '\0' || end == text.c_str() + second + 1 || column < 1) {
        status = usageError("bad column in " + text);
        return false;
    }
    place.line = int(line);
    place.column = int(column);
    return true;
}

// Parses the place's file with the others and hands its model to work; ends the process.
template <typename Work>
[[noreturn]] void runAtPlace(const Place& place, const QString& jdk, const QStringList& classPath, std::vector<std::string> paths, Work work)
{
    // Declared outside the block so that the answer survives the set, which is destroyed before
    // the process is ended.
    int status = 0;
    {
        SourceFileSet set;
        const QString target = QString::fromStdString(place.path);
        // The place's file is put first unless the list already names it, so it is not added
        // twice. The comparison is by text: "A.java" and "./A.java" count as different here.
        if (std::find(paths.begin(), paths.end(), place.path) == paths.end())
            paths.insert(paths.begin(), place.path);
        if (!prepareSet(set, jdk, classPath, paths))
            finishModelTool(2);
        set.parseAll();
        // The work receives the place's own file, found again by its path, after the whole set is
        // parsed; its result is the exit status.
        status = work(set, set.file(set.indexOf(target)));
    }
    finishModelTool(status);
}

int runResolve(const Place& place, const QString& jdk, const QStringList& classPath, std::vector<std::string> paths)
{
    runAtPlace(place, jdk, classPath, std::move(paths), [&](SourceFileSet& set, SourceFileInfo* file) {
        std::string answer = "unresolved";
        {
            // Held from finding the node until the answer is a plain string, because both the
            // look-up and describeDeclaration read the model.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            antlr::RefAST node = file->findAstNodeAt(place.line, place.column, true);
            // With no node at the place, the symbol stays null and the prepared answer
            // "unresolved" is printed.
            LSymbolRef symbol = node ? findReferencedSymbol(node) : LSymbolRef();
            if (symbol)
                answer = describeDeclaration(*symbol, set);
        }
        std::cout << answer << '\n';
        // An unresolved name is an answer and not a failure, so the status is 0 either way.
        return 0;
    });
}

// The find-symbol page starts with whole words.
SymbolQuery wholeWordQuery()
{
    SymbolQuery query;
    query.wholeWord = 1;
    return query;
}

// The file list may be empty, as a search in the libraries needs no source files. The result of
// the search becomes the exit status while the set is still alive.
int runFindSymbol(const SymbolQuery& query, const QString& jdk, const QStringList& classPath, const std::vector<std::string>& paths)
{
    SourceFileSet set;
    if (!prepareSet(set, jdk, classPath, paths))
        finishModelTool(2);
    set.parseAll();
    finishModelTool(assistcommands::findSymbol(set, query));
}

int runAssist(const std::string& option, const std::string& text, bool callTip, const QString& jdk, const QStringList& classPath,
              std::vector<std::string> paths)
{
    Place place;
    int status = 0;
    // The place and the file's text are tried before the JDK is loaded, so that a mistyped
    // argument fails at once.
    if (!parsePlace(option, text, place, status))
        return status;
    std::string source;
    if (!readFile("javaparse", place.path, source)) {
        return 2;
    }
    // prepareSet settles an empty JDK on its own copy, so the same default is worked out here for
    // the definition command, which needs the home itself.
    const QString jdkHome = jdk.isEmpty() ? SourceFileSet::defaultJdkHome() : jdk;
    // The lambda captures by reference, which holds because runAtPlace calls it while this
    // function's variables still exist and does not return.
    runAtPlace(place, jdk, classPath, std::move(paths), [&](SourceFileSet& set, SourceFileInfo* file) {
        if (option == "--complete")
            return assistcommands::complete(file, source, place.line, place.column);
        if (option == "--tip")
            return assistcommands::tip(file, source, place.line, place.column, callTip);
        if (option == "--references")
            return assistcommands::references(set, file, source, place.line, place.column);
        // The one option left: main lets just four through, and the other three are handled above.
        return assistcommands::definition(set, file, source, place.line, place.column, jdkHome);
    });
}

} // namespace

// Reads all arguments first and judges their combinations afterwards, so the order of the options
// does not matter for those checks. The commands are then tried one after another, and the dump
// loop at the end is reached when none was given.
int main(int argc, char** argv)
{
    lineBufferedOutput();
    bool tokens = false;
    bool tree = false;
    bool stats = false;
    bool model = false;
    bool check = false;
    std::string resolvePlace;
    std::string assistOption;
    std::string assistPlace;
    bool callTip = false;
    // Filled by the first search option met, of whatever kind. Its presence marks the search
    // command, so --case alone also leads there and is told that a text is needed.
    std::optional<SymbolQuery> symbolQuery;
    QString jdk;
    QStringList classPath;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usageText;
            return 0;
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--call") {
            callTip = true;
        } else if (arg == "--find-symbol" || arg == "--scope") {
            if (i + 1 >= argc)
                return usageError(arg + " needs a value");
            // A query begun by an earlier option is kept, so "--prefix --find-symbol Foo" works as
            // well as the reverse.
            if (!symbolQuery)
                symbolQuery = wholeWordQuery();
            if (arg == "--find-symbol") {
                symbolQuery->text = QString::fromLocal8Bit(argv[++i]);
            } else {
                const std::string scope = argv[++i];
                // Compared as text first, which leaves std::stoi nothing it could fail on.
                if (scope != "1" && scope != "6" && scope != "7")
                    return usageError("--scope takes 1, 6 or 7");
                symbolQuery->scope = std::stoi(scope);
            }
        } else if (arg == "--prefix" || arg == "--contains" || arg == "--case") {
            if (!symbolQuery)
                symbolQuery = wholeWordQuery();
            if (arg == "--prefix") {
                // Prefix and contains each set both fields, so the later of the two wins. Either
                // one clears the whole-word search that a query starts with.
                symbolQuery->matchPrefix = 1;
                symbolQuery->wholeWord = 0;
            } else if (arg == "--contains") {
                symbolQuery->matchPrefix = 0;
                symbolQuery->wholeWord = 0;
            } else {
                symbolQuery->matchCase = 1;
            }
        } else if (arg == "--complete" || arg == "--tip" || arg == "--definition" || arg == "--references") {
            if (i + 1 >= argc)
                return usageError(arg + " needs a value");
            // One caret query per run; giving the same option twice is refused as well.
            if (!assistOption.empty())
                return usageError(assistOption + " and " + arg + " exclude each other");
            assistOption = arg;
            assistPlace = argv[++i];
        } else if (arg == "--resolve" || arg == "--jdk" || arg == "--cp") {
            if (i + 1 >= argc)
                return usageError(arg + " needs a value");
            // A repeated --resolve or --jdk replaces the earlier value, while the entries of a
            // repeated --cp are added to those before. Empty entries are dropped, so
            // "a.jar::b.jar" gives two.
            const std::string value = argv[++i];
            if (arg == "--resolve")
                resolvePlace = value;
            else if (arg == "--jdk")
                jdk = QString::fromStdString(value);
            else
                for (const QString& entry : QString::fromStdString(value).split(QLatin1Char(':'), Qt::SkipEmptyParts))
                    classPath << entry;
        } else if (arg == "--tokens") {
            tokens = true;
        } else if (arg == "--tree") {
            tree = true;
        } else if (arg == "--stats") {
            stats = true;
        } else if (arg == "--model") {
            model = true;
        } else if (!arg.empty() && arg[0] == '@') {
            if (!readPathList(arg.substr(1), paths)) {
                std::cerr << "javaparse: cannot read " << arg.substr(1) << '\n';
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError("unknown option " + arg);
        } else {
            paths.push_back(arg);
        }
    }
    // These four can be combined with each other, but not with a command that works on a set.
    const bool dumps = tokens || tree || stats || model;
    if (check && !resolvePlace.empty())
        return usageError("--check and --resolve exclude each other");
    if ((check || !resolvePlace.empty()) && dumps)
        return usageError("--check and --resolve do not combine with the dump options");
    // The dumps use no class library, so a JDK or class path without a fitting command is reported
    // instead of being ignored.
    if ((!jdk.isEmpty() || !classPath.isEmpty()) && !check && resolvePlace.empty() && assistOption.empty() && !symbolQuery)
        return usageError("--jdk and --cp belong to --check and --resolve");
    if (symbolQuery) {
        if (symbolQuery->text.isEmpty())
            return usageError("--find-symbol needs a text");
        if (check || !resolvePlace.empty() || dumps || !assistOption.empty())
            return usageError("--find-symbol combines with no other command");
        return runFindSymbol(*symbolQuery, jdk, classPath, paths);
    }
    if (!assistOption.empty()) {
        if (check || !resolvePlace.empty() || dumps)
            return usageError(assistOption + " combines with no other command");
        if (callTip && assistOption != "--tip")
            return usageError("--call belongs to --tip");
        return runAssist(assistOption, assistPlace, callTip, jdk, classPath, paths);
    }
    // The caret queries have returned by now, so --call was given without any of them.
    if (callTip)
        return usageError("--call belongs to --tip");
    if (!resolvePlace.empty()) {
        Place place;
        int status = 0;
        if (!parsePlace("--resolve", resolvePlace, place, status))
            return status;
        return runResolve(place, jdk, classPath, paths);
    }
    // Tested after the commands that bring their own file or need none; a check or a dump has
    // nothing to do without paths.
    if (paths.empty())
        return usageError();
    if (check)
        return runCheck(jdk, classPath, paths);

    // Files are read before the clock starts, so that the figure is the parse alone.
    std::vector<std::string> texts;
    long long lines = 0;
    long long bytes = 0;
    // One unreadable file ends the run before anything is printed.
    if (!readAllFiles("javaparse", paths, texts, lines, bytes))
        return 2;

    long long errors = 0;
    long long filesWithErrors = 0;
    std::chrono::nanoseconds parseTime{0};
    for (size_t i = 0; i < paths.size(); ++i) {
        // Lexes the text separately and ahead of the clock, so the printing does not count as
        // parse time.
        if (tokens)
            printTokens(texts[i], paths[i]);
        JavaParseOptions options;
        options.fileName = paths[i];
        const auto start = std::chrono::steady_clock::now();
        JavaParseResult result = parseJavaText(texts[i], options);
        // Summed in the clock's fine unit and cut to milliseconds once at the end: three parses of
        // 0.6 ms give 1, where cutting each would give 0.
        parseTime += std::chrono::steady_clock::now() - start;
        errors += static_cast<long long>(result.errors.size() + result.lexerErrors.size());
        // A stopped parse marks the file as faulty although it adds nothing to the error count, so
        // files_with_errors can exceed errors.
        if (!result.errors.empty() || !result.lexerErrors.empty() || !result.abortMessage.empty())
            ++filesWithErrors;
        // Statistics alone keep the output to the one summary line. Errors are printed in the
        // other cases, also next to tokens or a model, and --tree brings them back beside --stats.
        if (tree || !stats) {
            // A heading per file is needed only when there are several to tell apart.
            if (paths.size() > 1)
                std::cout << "== " << paths[i] << '\n';
            if (tree)
                std::cout << dumpJavaTree(result.tree);
            std::cout << dumpJavaErrors(result.lexerErrors) << dumpJavaErrors(result.errors);
            if (!result.abortMessage.empty())
                std::cout << "abort: " << result.abortMessage << '\n';
        }
        if (model)
            printModel(texts[i], paths[i]);
    }
    if (stats) {
        std::cout << "files=" << paths.size() << " lines=" << lines << " bytes=" << bytes << " errors=" << errors
                  << " files_with_errors=" << filesWithErrors
                  << " ms=" << std::chrono::duration_cast<std::chrono::milliseconds>(parseTime).count() << '\n';
    }
    // Syntax errors in a dump do not change the exit code; a caller that wants a status from them
    // uses --check.
    return 0;
}
