/*
 * Turns a JSP page into a model: its Java code becomes the members and statements of one servlet
 * class, its markup and scripts a page index and a script unit. A parse first recognises the text
 * and reads the tag libraries, then claims the model under the serialize semaphore and rebuilds it
 * under the write mutex. Directives supply the imports, the tag libraries and the error page
 * setting, and useBean tags add fields. The tag libraries and the error page setting have a mutex
 * of their own, so reading them does not need the model locks.
 */
#include "webmodel/JspSource.h"
#include "foundation/RegularFile.h"

#include "webmodel/JspImplicitObjects.h"
#include "webmodel/PageTagCheck.h"

#include "analysis/HeaderDeclaration.h"
#include "analysis/ModelLockSide.h"
#include "analysis/ParseExceptionLog.h"
#include "codemodel/JarReader.h"
#include "codemodel/JavaModifiers.h"
#include "codemodel/JavaType.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TagLibraryRegistry.h"
#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "foundation/XmlDocument.h"
#include "analysis/JavaStatement.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/MemoryInputBuffer.h"
#include "parsers/jsp/JspParse.h"
#include "parsers/web/TagTextScanner.h"

#include "grammars/JavaTreeParser.hpp"

#include <QFile>
#include <QStringList>

#include <antlr/ANTLRException.hpp>
#include <antlr/CharInputBuffer.hpp>
#include <antlr/CommonToken.hpp>

#include <tinyxml.h>

#include <algorithm>

namespace {

// The first word of a directive's text and the text after it.
std::string firstWord(const std::string& text, std::string& rest)
{
    // The text ' Page import="a.B"' gives "page" and leaves ' import="a.B"' in rest, with its
    // leading blank. Text of blanks alone gives an empty word and an empty rest.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r' && text[j] != '\n')
        ++j;
    rest = text.substr(j);
    std::string word = text.substr(i, j - i);
    return PageElementIndex::toLowerInPlace(word);
}

// Attributes of a directive's rest as lower-case name -> value (values as written).
std::vector<std::pair<std::string, std::string>> directiveAttributes(const std::string& rest)
{
    std::vector<std::pair<std::string, std::string>> out;
    const char* cursor = rest.c_str();
    for (;;) {
        char name[61];
        std::string value;
        const char* valueStart = nullptr;
        if (!scanTagAttribute(&valueStart, value, cursor, name))
            break;
        std::string lower = name;
        // An attribute for which no value start was set is kept with an empty value, so callers
        // that test for an empty value treat it like a missing one.
        out.emplace_back(PageElementIndex::toLowerInPlace(lower), valueStart ? value : std::string());
    }
    return out;
}

// Reads the tag names from a descriptor that is either a plain file or an entry inside an archive.
// For "/lib/c.jar/META-INF/c.tld" the marker is found at 6, so the entry is "META-INF/c.tld" (from
// 11) and the archive "/lib/c.jar" (the first 10 characters). The search runs on a lower-case
// copy, so ".JAR/" matches too and the path keeps its case.
std::vector<std::string> tagNamesOfDescriptor(const QString& location)
{
    std::vector<std::string> names;
    std::string xml;
    QString archive = location;
    const int jar = archive.toLower().indexOf(QLatin1String(".jar/"));
    if (jar >= 0) {
        const QString entry = archive.mid(jar + 5);
        archive.truncate(jar + 4);
        JarReader reader{String(archive)};
        std::vector<uint8_t> bytes;
        if (reader.open() && reader.locateFile(String(entry)) && reader.readCurrentEntry(bytes))
            xml.assign(bytes.begin(), bytes.end());
    } else {
        if (const std::optional<QByteArray> bytes = RegularFile::readWhole(location))
            xml = bytes->toStdString();
    }
    // A file or entry that could not be read ends here with an empty list, not with an error.
    if (xml.empty())
        return names;
    TiXmlDocument document;
    ParseXmlText(document, QByteArray::fromStdString(xml));
    const TiXmlElement* root = document.RootElement();
    // Only direct children of the root count, and a document without a root gives no names. A tag
    // without a name text is passed over.
    for (const TiXmlElement* tag = root ? root->FirstChildElement("tag") : nullptr; tag; tag = tag->NextSiblingElement("tag"))
        if (const TiXmlElement* name = tag->FirstChildElement("name"))
            if (const char* text = name->GetText())
                names.push_back(QString::fromUtf8(text).trimmed().toStdString());
    return names;
}

} // namespace

JspSource::JspSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package)
    : PageSource(packageManager, projectFile, package)
{
}

JspSource::~JspSource() = default;

// Returns a copy made under the lock, so callers can go through it while a parse swaps in new
// libraries.
std::map<std::string, std::vector<std::string>> JspSource::tagLibraries()
{
    std::lock_guard<std::mutex> lock(libraryMutex);
    return libraries;
}

bool JspSource::isErrorPage()
{
    std::lock_guard<std::mutex> lock(libraryMutex);
    return errorPage;
}

// Appends to names without clearing it: prefix "c" with the tags "if" and "out" adds "c:if" and
// "c:out".
void JspSource::getTagLibraryTags(std::vector<std::string>& names)
{
    for (const auto& [prefix, tags] : tagLibraries())
        for (const std::string& tag : tags)
            names.push_back(prefix + ":" + tag);
}

std::map<std::string, std::vector<std::string>> JspSource::readTagLibraries(const std::vector<antlr::RefToken>& directives)
{
    std::map<std::string, std::vector<std::string>> found;
    auto* manager = dynamic_cast<PackageManager*>(packageManager);
    // A registry set on this source takes precedence over the package manager's; with neither, no
    // library is known.
    TagLibraryRegistry* registry = tagRegistry ? tagRegistry : manager ? manager->getTagLibraryRegistry() : nullptr;
    if (!registry)
        return found;
    for (const antlr::RefToken& directive : directives) {
        std::string rest;
        if (firstWord(directive->getText(), rest) != "taglib")
            continue;
        std::string prefix;
        std::string uri;
        for (const auto& [name, value] : directiveAttributes(rest)) {
            if (name == "prefix")
                prefix = value;
            else if (name == "uri")
                uri = value;
        }
        if (prefix.empty() || uri.empty())
            continue;
        const QString location = registry->findLocation(QString::fromStdString(uri));
        // A later directive with the same prefix replaces the earlier one. An unknown uri adds no
        // entry, while a known one whose descriptor can't be read leaves its prefix with an empty
        // list.
        if (!location.isEmpty())
            found[prefix] = tagNamesOfDescriptor(location);
    }
    return found;
}

// Rebuilds the imports from the page directives, so the caller has to empty the import list first.
// The value "java.util.*, java.io.File" becomes two imports, each split at its dots into
// components.
void JspSource::readDirectives(const std::vector<antlr::RefToken>& directives)
{
    auto addImport = [this](const QString& name) {
        antlr_improved::RefCount<ImportDeclaration> declaration(new ImportDeclaration);
        for (const QString& part : name.split(QLatin1Char('.')))
            declaration->addComponent(part.trimmed().toStdString(), CodePageUtf8);
        resolveImportDeclaration(declaration);
    };
    static const QString ServletPackage = QStringLiteral("jakarta.servlet.*");
    for (const antlr::RefToken& directive : directives) {
        std::string rest;
        const std::string word = firstWord(directive->getText(), rest);
        if (word != "page" && word != "include" && word != "taglib") {
            // Reported; the later directives are still read.
            reportErrorAtToken(directive, "invalid statement");
            continue;
        }
        // Include and taglib are valid directives but bring no imports.
        if (word != "page")
            continue;
        for (const auto& [name, value] : directiveAttributes(rest)) {
            if (name != "import" || value.empty())
                continue;
            for (const QString& piece : QString::fromStdString(value).trimmed().split(QLatin1Char(','))) {
                const QString item = piece.trimmed();
                // The servlet package is skipped here because it is added once for every page
                // after the loop; a page that names it itself would otherwise import it twice.
                if (!item.isEmpty() && item.compare(ServletPackage, Qt::CaseInsensitive) != 0)
                    addImport(item);
            }
        }
    }
    addImport(ServletPackage);
}

// Works on the index, where directives are stored under the name "%@". Attribute names arrive in
// lower case and the value is lowered here, so isErrorPage="TRUE" counts. One page directive that
// says true is enough, whatever the others say.
bool JspSource::findErrorPage(const PageElementIndex& index)
{
    auto range = index.tagsByName().equal_range("%@");
    for (auto it = range.first; it != range.second; ++it) {
        std::string rest;
        if (firstWord(index.elements()[size_t(it->second)].body, rest) != "page")
            continue;
        for (const auto& [name, value] : directiveAttributes(rest)) {
            std::string lower = value;
            if (name == "iserrorpage" && PageElementIndex::toLowerInPlace(lower) == "true")
                return true;
        }
    }
    return false;
}

// Adds a public field for each bean: id="cart" with class="shop.Cart" gives a field cart of type
// shop.Cart. A tag that lacks either attribute adds nothing.
void JspSource::declareBeans(const PageElementIndex& index, ClassInfo& servlet)
{
    auto range = index.tagsByName().equal_range("jsp:useBean");
    for (auto it = range.first; it != range.second; ++it) {
        const std::string& text = index.elements()[size_t(it->second)].text;
        // A tag whose text does not end in '>' was cut off, so its attributes can't be relied on.
        if (text.empty() || text.back() != '>')
            continue;
        const char* cursor = text.c_str();
        if (!scanTagStart(cursor))
            continue;
        std::string id;
        std::string className;
        for (const auto& [name, value] : directiveAttributes(cursor)) {
            if (name == "id")
                id = value;
            else if (name == "class")
                className = value;
        }
        if (id.empty() || className.empty())
            continue;
        JavaModifiers modifiers;
        modifiers.set(JavaModifiers::Public);
        JavaType type(JavaType::ClassType);
        type.name = QualifiedName(String(className.c_str()), false);
        servlet.addField(LSymbolRef(new FieldInfo(String(id.c_str()), modifiers, type)));
    }
}

// Slow work on the text comes first and without model locks; the model is touched only after the
// claim. The semaphore is taken before the write mutex, and they are released in the opposite
// order.
void JspSource::parse(const SourceParseInput& input)
{
    const std::string path = input.path().toStdString();
    std::string bytes;
    // Applies only when the text still has to be fetched; a text handed in is read even if a stop
    // is already requested.
    if (!input.text() && isAnyStopFlagSet(input.stopFlags()))
        return;
    if (!readPage(input, bytes, LogCategories::ParseJspCode))
        return;
    // The first parse gets 2, the next 4. Here the number only ties the log lines of one parse
    // together.
    const uint32_t seqId = 2 * ++parseSequenceCounter;
    LogLine(LogCategories::ParseJspCode, LogLevel::Info) << "Parsing file <" << hexAddress(this) << "> " << path << " seqId=" << seqId << " ";
    SourceParseState::Ticket ticket;
    // A refused start returns before any lock is taken and without notifyParseDone.
    if (!notifyParseStart(input.isIncremental(), input.documentTick(), ticket))
        return;
    SymbolsLockState& state = getSymbolsLockState();
    // The holders are only created here and locked further down; the handler for a stopped parse
    // asks this one whether the semaphore was reached.
    SideHolder<SymbolsLockState::SerializeSemaphore> serialize(state.serializeSemaphore());
    SideHolder<SymbolsLockState::WriteMutex> write(state.writeMutex());
    const StopFlags& stopFlags = input.stopFlags();
    SourceParseState::Outcome outcome = SourceParseState::Outcome::ReadItsText;
    try {
        // Both recognisers, the included scripts and the tag libraries before any model lock.
        auto index = std::make_shared<PageElementIndex>();
        index->reserveForPage(bytes);
        JspParseOptions jspOptions;
        jspOptions.fileName = path;
        jspOptions.tabSize = input.tabWidth();
        jspOptions.stopFlags = &stopFlags;
        jspOptions.index = index.get();
        // Thrown before the recognisers run, so an oversized page ends in the outer handler with a
        // log line and the model's members stay as they were.
        if (!oversizedSourceMessage(bytes.size()).empty())
            throw antlr::ANTLRException(oversizedSourceMessage(bytes.size()));
        // One input for the page's recognisers: the JSP parse reads it whole, then it is set
        // back to its start (line 1, column 1) for the HTML parse.
        MemoryInputBuffer pageInput(bytes.data(), bytes.size());
        antlr::LexerSharedInputState shared(new antlr::LexerInputState(pageInput));
        JspParseResult jsp = parseJspShared(shared, jspOptions);
        shared->reset();
        std::vector<std::string> scriptTags;
        HtmlParseOptions htmlOptions;
        htmlOptions.fileName = path;
        htmlOptions.tabSize = input.tabWidth();
        htmlOptions.pageExpressions = true;
        htmlOptions.index = index.get();
        htmlOptions.scriptStartTag = [&scriptTags](const std::string& tag) { scriptTags.push_back(tag); };
        std::vector<std::pair<int, int>> scriptBodies;
        htmlOptions.scriptBodies = &scriptBodies;
        HtmlParseResult html = parseHtmlShared(shared, htmlOptions);
        // Both recognisers were given the same index, so the tree can be built only after the
        // second one has finished.
        index->buildTagTree();
        const std::vector<PageInclude> includes = loadIncludes(scriptTags, scriptBodies, path);
        std::map<std::string, std::vector<std::string>> foundLibraries = readTagLibraries(jsp.directives);
        // The last look at the stop flags before this thread may have to wait for the semaphore.
        if (isAnyStopFlagSet(stopFlags))
            throw KillThreadException();

        serialize.lock();
        // A parse of a newer text that overtook this one keeps its result.
        if (!claimModel(ticket)) {
            outcome = SourceParseState::Outcome::KeptTheModel;
        } else {
            cleanUp(true);
            write.lock();
            astRoots.clear();
            LogLine(LogCategories::ParseJspCode, LogLevel::Info) << "Updating parsed file; seqId=" << seqId;
            SourceErrorList syntax = toSourceErrors(jsp.errors);
            // The error list keeps a fixed order: JSP parser, JSP lexer, then HTML.
            for (const SourceErrorList& more : {toSourceErrors(jsp.lexerErrors), toSourceErrors(html.errors)})
                syntax.insert(syntax.end(), more.begin(), more.end());
            getErrorLists().syntax() = std::move(syntax);
            JsFileUnitRef unit;
            bool isError = false;
            try {
                // Ageing has to come before the first declaration, and removeStaleMembers after
                // the last one, which is declareBeans. Members added outside this bracket would
                // not be told apart from those of the previous text.
                ageMembers();
                imports.clear();
                readDirectives(jsp.directives);
                isError = findErrorPage(*index);

                // The object's address keeps the names of different open pages apart, and the same
                // page gets the same name at every parse.
                const std::string name = "<JspServlet>" + hexAddress(this);
                const QualifiedName qualified{String(name.c_str())};
                setPackage(qualified);
                ClassInfoRef given(new JspServletClass);
                given->setQualifiedName(qualified);
                ClassInfoRef servlet = declareClass(given);
                // declareClass may return a class other than the one given, with members from an
                // earlier parse, so the returned one is aged and used from here on.
                servlet->ageMembers();
                declareJspImplicitObjects(*servlet, isError);

                JavaTreeParser walker;
                walker.stopFlags = &stopFlags;
                walker.codePage = CodePageUtf8;
                walker.sourceFile = this;
                // Declarations are walked as class members before the statements, so a scriptlet
                // can use a method that the page declares further down. The trees are kept in
                // astRoots.
                for (const antlr::RefAST& declaration : jsp.declarations) {
                    if (!declaration)
                        continue;
                    walker.currentUnit = servlet.get();
                    walker.walkClassBody(declaration);
                    astRoots.push_back(declaration);
                }
                if (jsp.tree) {
                    walker.currentUnit = servlet.get();
                    JavaStatementBlockRef block;
                    walker.walkStatementList(jsp.tree, block, nullptr, servlet.get(), false, nullptr, nullptr);
                    scriptletScope = CodeUnitRef(block);
                } else {
                    // Without statements the scope is emptied, or getScopeRootAt would go on
                    // returning the block of the previous text.
                    scriptletScope = CodeUnitRef();
                }
                servletClass = servlet;
                declareBeans(*index, *servlet);
                servlet->removeStaleMembers();
                removeStaleMembers();
                // The index is published with no script unit before walkPage runs, and once more
                // below with the unit it returned.
                publish(index, JsFileUnitRef());
                unit = walkPage(html, includes, LogCategories::ParseJspCode, path, stopFlags);
            } catch (const antlr::ANTLRException& e) {
                LogLine(LogCategories::ParseJspCode, LogLevel::Error) << e.toString();
            } catch (const KillThreadException&) {
                cleanUp(false);
            }
            // Also reached after an exception in the inner block; unit is then still empty,
            // because it is set only when walkPage returns.
            publish(index, unit);
            setScriptCounts(html);
            {
                // Both values change under one lock, held just for the swap.
                std::lock_guard<std::mutex> lock(libraryMutex);
                libraries.swap(foundLibraries);
                errorPage = isError;
            }
            if (jsp.tree)
                astRoots.push_back(jsp.tree);
        }
    } catch (const antlr::ANTLRException& e) {
        LogLine(LogCategories::ParseJspCode, LogLevel::Error) << "parser exception: " << e.toString();
    } catch (const KillThreadException&) {
        // A stop can arrive before or after the semaphore was taken; cleanUp runs under it in both
        // cases.
        if (!serialize.isHeld())
            serialize.lock();
        cleanUp(false);
    } catch (...) {
        logCurrentParseException(LogCategories::ParseJspCode);
    }
    // Both locks are given up before notifyParseDone, so nothing it sets off runs while this
    // thread holds them.
    write.release();
    serialize.release();
    notifyParseDone(ticket, outcome);
    LogLine(LogCategories::ParseJspCode, LogLevel::Info) << "Parse file finished; seqId=" << seqId;
}

// Chooses where name lookup starts: the servlet class inside a "%!" declaration, otherwise the
// scriptlet block. Before a page has either, the source itself is the scope.
CodeUnit* JspSource::getScopeRootAt(int line, int column)
{
    PageElementsRef index = getPageElements();
    const PageElement* element = index ? index->findJspElementAt(line, column, false) : nullptr;
    if (element && element->name == "%!" && servletClass)
        return servletClass.get();
    if (scriptletScope)
        return scriptletScope.get();
    return this;
}

void JspSource::runChecks(StopFlags& stopFlags, bool interactive, const std::function<bool()>& stopped)
{
    // The Java checks of the servlet class's code first, then the page's own.
    runCheckPass(stopFlags, interactive);
    // Runs after the first pass without a check in between; stopping this part is up to the
    // callback, not to stopFlags.
    storePageFindings(stopped);
}
