// The JSP page source: imports and directives, the error page, bean fields, the scope root
// at a declaration and at a scriptlet, tag names of the page's tag libraries, the JSP elements
// in the element index, and its checks.

#include "JsModelTestUtil.h"
#include "support/TrickyXml.h"

#include "webmodel/JspSource.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TagLibraryRegistry.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"

#include "analysis/JdkProjectFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>
#include <map>
#include <sstream>
#include "support/TestProcess.h"

namespace {

struct JspPage
{
    SimplePackageOwner owner;
    antlr_improved::RefCount<JspSource> file{new JspSource(&owner, nullptr, PackageInfoRef())};
    SourceFileInfo::StopFlags stops;

    JspPage()
    {
        loadJsLibraryForTests();
        file->setFilePath(String("./page.jsp"));
    }
    ~JspPage() { file->cleanUpSerialized(); }

    void parse(const std::string& text)
    {
        file->parse(SourceParseInput::fromText(QStringLiteral("page.jsp"), TextSnapshot(text, 8), stops));
    }

    std::string imports()
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        std::string out;
        for (const auto& i : file->imports)
            out += i->getName().toStdString() + "\n";
        return out;
    }

    bool hasField(const char* name)
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        ClassInfoRef cls = file->getServletClass();
        return cls && cls->fields.get(String(name));
    }

    // Checks the page as its editor does: the editor owns the page's model while it checks, so
    // a check that outlasts its first time slice goes on instead of stopping half way.
    void check()
    {
        SourceFileInfo::StopFlags flags;
        file->getParseState().setOwnedByEditor(true);
        file->checkPage(flags, true);
        file->getParseState().setOwnedByEditor(false);
    }

    std::string errors(const SourceErrorList& list)
    {
        std::string out;
        for (const SourceError& e : list)
            out += std::to_string(e.token->getLine()) + ":" + std::to_string(e.token->getColumn()) + " " + e.message + "\n";
        return out;
    }
};

} // namespace

TEST(JspSource, ImportsAndDirectives)
{
    JspPage page;
    page.parse("<%@ page import=\"java.util.List, java.io.*\" %>\n<%@ page import=\"jakarta.servlet.*\" %>\n");
    EXPECT_EQ(page.imports(), "java.util.List\njava.io.*\njakarta.servlet.*\n");
    // An unknown directive is reported and the later ones are still read.
    page.parse("<%@ pagex x=1 %>\n<%@ PAGE import=\"java.util.Map\" %>\n");
    EXPECT_EQ(page.imports(), "java.util.Map\njakarta.servlet.*\n");
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_NE(page.errors(page.file->getErrorLists().combined()).find("invalid statement"), std::string::npos)
        << page.errors(page.file->getErrorLists().combined());
}

TEST(JspSource, ErrorPageAndBeans)
{
    JspPage page;
    page.parse("<%@ page isErrorPage=\"TRUE\" %>\n<jsp:useBean id='cart' class='shop.Cart'/>\n"
               "<jsp:useBean class=\"a.B\" id=\"classList\"/>\n<table class=\"x\" id=\"t\"></table>\n");
    EXPECT_TRUE(page.file->isErrorPage());
    EXPECT_TRUE(page.hasField("exception"));
    EXPECT_TRUE(page.hasField("cart"));
    EXPECT_TRUE(page.hasField("classList"));
    EXPECT_FALSE(page.hasField("t"));
    EXPECT_TRUE(page.hasField("request"));
    page.parse("<p>plain</p>");
    EXPECT_FALSE(page.file->isErrorPage());
    EXPECT_FALSE(page.hasField("exception"));
    EXPECT_FALSE(page.hasField("cart"));
}

TEST(JspSource, ScopeRootAtADeclarationAndAScriptlet)
{
    JspPage page;
    page.parse("<%! int counter; %>\n<% int local = counter; %>\n");
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ClassInfoRef servlet = page.file->getServletClass();
    ASSERT_TRUE(servlet);
    EXPECT_TRUE(servlet->fields.get(String("counter")));
    EXPECT_EQ(page.file->getScopeRootAt(1, 6), servlet.get());
    CodeUnit* scriptlet = page.file->getScopeRootAt(2, 6);
    EXPECT_NE(scriptlet, servlet.get());
    EXPECT_NE(scriptlet, page.file.get());
}

TEST(JspSource, JspElementsAndTagsInOneIndex)
{
    JspPage page;
    page.parse("<html>\n<%= new java.util.Date() %>\n<div class=\"<%= x %>\">\n</html>\n");
    PageElementsRef index = page.file->getPageElements();
    ASSERT_TRUE(index);
    const PageElement* expression = index->findJspElementAt(2, 6, false);
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->name, "%=");
    EXPECT_GT(expression->endLine, 0);
    EXPECT_EQ(index->tagsByName().count("div"), 1u);
    EXPECT_EQ(index->findOpenTagClosingText(4, 1), "</div>");
}

// Expressions in text and attribute values are no markup: the page's check reports nothing
// for them, and the tags around them are in the tag tree; an HTML-like '<' outside them is
// still reported.
TEST(JspSource, ExpressionsAreNoMarkupForTheCheckOrTheTagTree)
{
    JspPage page;
    page.parse("<html>\n<p>${1 < 2} #{a <= b} ${m[\"<x>\"]}</p>\n<c:if test=\"${n > 0 && m[\"k\"] != '}'}\">\n<div>${\n a < b }</div>\n"
               "</c:if>\n<p title=\"#{m[\"k\"]}\">x</p>\n</html>\n");
    page.check();
    std::string syntax;
    std::string semantic;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        syntax = page.errors(page.file->getErrorLists().syntax());
        semantic = page.errors(page.file->getErrorLists().semantic());
    }
    EXPECT_EQ(syntax, "");
    EXPECT_EQ(semantic.find("invalid attribute"), std::string::npos) << semantic;
    PageElementsRef index = page.file->getPageElements();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->tagsByName().count("p"), 2u);
    EXPECT_EQ(index->tagsByName().count("div"), 1u);
    EXPECT_EQ(index->tagsByName().count("c:if"), 1u);

    page.parse("<p>a < b</p>\n");
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_NE(page.errors(page.file->getErrorLists().syntax()).find("1:6 Wrong tag: < b"), std::string::npos);
}

TEST(JspSource, TagCheckAndDirectiveAttributes)
{
    JspPage page;
    page.parse("<%@ page buffer=\"8kb\" colour=\"red\" %>\n<div foo=\"1\">\n<%= 1 %>\n");
    page.check();
    std::string first;
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        first = page.errors(page.file->getErrorLists().semantic());
    }
    EXPECT_NE(first.find("1:1 invalid attribute: colour"), std::string::npos) << first;
    EXPECT_EQ(first.find("invalid attribute: buffer"), std::string::npos) << first;
    EXPECT_NE(first.find("2:1 unclosed tag"), std::string::npos) << first;
    EXPECT_NE(first.find("2:1 invalid attribute: foo"), std::string::npos) << first;
    page.check();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    EXPECT_EQ(page.errors(page.file->getErrorLists().semantic()), first);
}

TEST(JspSource, TagNamesOfTheTagLibraries)
{
    QTemporaryDir web;
    QDir(web.path()).mkpath(QStringLiteral("WEB-INF/tlds"));
    QFile tld(web.path() + QStringLiteral("/WEB-INF/tlds/shop.tld"));
    ASSERT_TRUE(tld.open(QIODevice::WriteOnly));
    tld.write("<?xml version=\"1.0\"?>\n<taglib><uri>urn:shop</uri>\n<tag><name>cart</name></tag>\n"
              "<tag><name> item </name></tag></taglib>\n");
    tld.close();
    TagLibraryRegistry registry(web.path());
    registry.registerTagLibrary(QStringLiteral("urn:shop"), QStringLiteral("tlds/shop.tld"));
    JspPage page;
    page.file->setTagLibraryRegistry(&registry);
    page.parse("<%@ taglib prefix=\"s\" uri=\"urn:shop\" %>\n<%@ taglib prefix=\"u\" uri=\"urn:unknown\" %>\n<s:cart/>\n");
    std::vector<std::string> names;
    page.file->getTagLibraryTags(names);
    EXPECT_EQ(names, (std::vector<std::string>{"s:cart", "s:item"}));
}

// A tag library descriptor of the table gives no tag names, without a crash.
TEST(JspSource, DescriptorsThatHideTheirNestingGiveNoTags)
{
    for (const TrickyXml& c : trickyXmlTable("taglib")) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir web;
        QDir(web.path()).mkpath(QStringLiteral("WEB-INF/tlds"));
        QFile tld(web.path() + QStringLiteral("/WEB-INF/tlds/shop.tld"));
        ASSERT_TRUE(tld.open(QIODevice::WriteOnly));
        tld.write(QByteArray(c.bytes).replace("<taglib>", "<taglib><tag><name>cart</name></tag>"));
        tld.close();
        TagLibraryRegistry registry(web.path());
        registry.registerTagLibrary(QStringLiteral("urn:shop"), QStringLiteral("tlds/shop.tld"));
        JspPage page;
        page.file->setTagLibraryRegistry(&registry);
        page.parse("<%@ taglib prefix=\"s\" uri=\"urn:shop\" %>\n<s:cart/>\n");
        std::vector<std::string> names;
        page.file->getTagLibraryTags(names);
        EXPECT_TRUE(names.empty());
    }
}

// The scriptlets and expressions of a page are one method body: a variable declared in a block
// that a scriptlet leaves open is in scope in the expressions up to the scriptlet that closes
// it; declarations are fields of the servlet class.
TEST(JspSource, ScriptletBlocksSpanTheBlocksBetween)
{
    struct Case
    {
        const char* name;
        const char* page;
        const char* undeclared; // "LINE:COL undeclared identifier: NAME" lines
    };
    const Case cases[] = {
        {"for loop", "<% for (int i = 0; i < 3; i++) { %>\n<li><%= i %>\n<% } %>\n", ""},
        {"if block", "<% if (true) { int k = 1; %>\n<%= k %>\n<% } %>\n", ""},
        {"nested blocks",
            "<% for (int i = 0; i < 2; i++) { %>\n<% for (int j = 0; j < i; j++) { %>\n<%= i + j %>\n<% } %>\n<%= i %>\n<% } %>\n",
            ""},
        {"switch group", "<% switch (1) { case 1: int c = 2; %>\n<%= c %>\n<% break; } %>\n", ""},
        {"used after the block closes", "<% for (int i = 0; i < 3; i++) { %>\n<%= i %>\n<% } %>\n<%= i %>\n",
            "4:5 undeclared identifier: i\n"},
        {"block within one scriptlet", "<% { int a = 1; } %>\n<%= a %>\n", "2:5 undeclared identifier: a\n"},
        {"declarations are fields", "<%= total %>\n<%! int total = 0; %>\n<% total++; %>\n", ""},
        {"page-level local", "<% int x = 1; %>\n<%= x %>\n<% x = 2; %>\n", ""},
    };
    for (const Case& c : cases) {
        JspPage page;
        page.parse(c.page);
        page.check();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        std::string undeclared;
        std::istringstream lines(page.errors(page.file->getErrorLists().combined()));
        for (std::string line; std::getline(lines, line);)
            if (line.find("undeclared identifier") != std::string::npos)
                undeclared += line + "\n";
        EXPECT_EQ(undeclared, c.undeclared) << c.name << "\n" << page.errors(page.file->getErrorLists().combined());
    }
}

namespace {

QString findJavacForTest()
{
    const QString jdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/bin/javac");
    if (QFileInfo::exists(jdk))
        return jdk;
    return QStandardPaths::findExecutable(QStringLiteral("javac"));
}

// The names javac finds no variable for, per source file ("CaseN.java").
std::map<std::string, std::string> javacUndeclared(const QString& javac, const QString& folder, const QStringList& files)
{
    TestProcess p;
    p.setWorkingDirectory(folder);
    p.start(javac, QStringList{QStringLiteral("-d"), folder + QStringLiteral("/classes"), QStringLiteral("-Xlint:none")} + files);
    p.waitForFinished(120000);
    std::map<std::string, std::string> names;
    std::istringstream lines(p.readAllStandardError().toStdString() + p.readAllStandardOutput().toStdString());
    std::string file;
    for (std::string line; std::getline(lines, line);) {
        const size_t java = line.find(".java:");
        if (java != std::string::npos && line.find("error:") != std::string::npos)
            file = line.substr(0, java + 5);
        const size_t symbol = line.find("symbol:   variable ");
        if (symbol != std::string::npos)
            names[file] += line.substr(symbol + 19) + " ";
    }
    return names;
}

} // namespace

// The expressions of a page are placed where the page's servlet method has them: as the body of
// an if, else, for or while without braces that the scriptlet before leaves open (page text
// takes that place when it comes first), and inside a method of an anonymous class. The names
// the check finds undeclared are the ones javac finds in the same code as a plain method, where
// each expression is printed and each page text written.
TEST(JspSource, ExpressionsResolveWhereTheServletMethodHasThem)
{
    struct Case
    {
        const char* page;
        const char* body; // the same code as the body of m(PrintStream out) beside interface Task
        const char* undeclared; // names, each followed by a blank
    };
    const Case cases[] = {
        {"<% for (int i = 0; i < 3; i++) %><%= i %>\n", "for (int i = 0; i < 3; i++) out.print(i);", ""},
        {"<% for (int i = 0; i < 3; i++) %><%= i %><% int j = i; %>\n",
            "for (int i = 0; i < 3; i++) out.print(i); int j = i;", "i "},
        {"<% boolean a = true; if (a) %><%= a %><% else %><%= !a %>\n",
            "boolean a = true; if (a) out.print(a); else out.print(!a);", ""},
        {"<% boolean a = true; if (!a) %>\n<%= a %>\n<% else for (int k = 0; k < 2; k++) %><%= k %>\n",
            "boolean a = true; if (!a) out.print(a); else for (int k = 0; k < 2; k++) out.print(k);", ""},
        {"<% int n = 3; while (n > 0) %><%= n-- %>\n", "int n = 3; while (n > 0) out.print(n--);", ""},
        // The statements before a block that takes an expression keep their scope.
        {"<% boolean a = true; if (a) { %><%= a %><% } %>\n", "boolean a = true; if (a) { out.print(a); }", ""},
        {"<% int n = 1; n++; { %><%= n %><% } %>\n", "int n = 1; n++; { out.print(n); }", ""},
        {"<% for (int i = 0; i < 3; i++) %><li>item</li><%= i %>\n",
            "for (int i = 0; i < 3; i++) out.print(\"<li>item</li>\"); out.print(i);", "i "},
        {"<%! interface Task { void run(); } %>\n<% Task t = new Task() { public void run() { int k = 1; %><%= k %><% } }; %>\n",
            "Task t = new Task() { public void run() { int k = 1; out.print(k); } };", ""},
        {"<%! interface Task { void run(); } %>\n<% Task t = new Task() { public void run() { int k = 1; %><%= k %><% } }; %><%= k %>\n",
            "Task t = new Task() { public void run() { int k = 1; out.print(k); } }; out.print(k);", "k "},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString name = QStringLiteral("Case%1.java").arg(i);
        QFile java(folder.filePath(name));
        ASSERT_TRUE(java.open(QIODevice::WriteOnly));
        java.write(QStringLiteral("class Case%1 {\n    interface Task { void run(); }\n    void m(java.io.PrintStream out) {\n        %2\n    }\n}\n")
                       .arg(i)
                       .arg(QString::fromUtf8(cases[i].body))
                       .toUtf8());
        files << name;
    }
    const QString javac = findJavacForTest();
    const std::map<std::string, std::string> javacNames
        = javac.isEmpty() ? std::map<std::string, std::string>() : javacUndeclared(javac, folder.path(), files);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        JspPage page;
        page.parse(c.page);
        page.check();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const std::string all = page.errors(page.file->getErrorLists().combined());
        std::string undeclared;
        std::istringstream lines(all);
        const std::string marker = "undeclared identifier: ";
        for (std::string line; std::getline(lines, line);)
            if (line.find(marker) != std::string::npos)
                undeclared += line.substr(line.find(marker) + marker.size()) + " ";
        EXPECT_EQ(undeclared, c.undeclared) << c.page << "\n" << all;
        if (!javac.isEmpty()) {
            const auto found = javacNames.find("Case" + std::to_string(i) + ".java");
            EXPECT_EQ(found == javacNames.end() ? std::string() : found->second, c.undeclared) << "javac: " << c.body;
        }
    }
}

namespace {

// A page of a project on disk, parsed and checked as the project does it for a closed file:
// from the file, with the project's own package manager.
struct ClosedPage
{
    QTemporaryDir folder;
    PackageManager manager{nullptr};
    QString path = folder.filePath(QStringLiteral("index.jsp"));
    antlr_improved::RefCount<JspSource> file{new JspSource(&manager, nullptr, PackageInfoRef())};

    explicit ClosedPage(const QByteArray& text)
    {
        fixtures::writeFile(path, text);
        file->setFilePath(String(path));
    }
    ~ClosedPage()
    {
        file->cleanUpSerialized();
        fixtures::waitForLoads(manager);
    }
    void parse() { file->parse(SourceParseInput::fromFile(path, 8)); }
    std::string check()
    {
        SourceFileInfo::StopFlags flags;
        file->checkPage(flags, false);
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        std::string out;
        for (const SourceError& e : file->getErrorLists().combined())
            out += std::to_string(e.token->getLine()) + ":" + std::to_string(e.token->getColumn()) + " " + e.message + "\n";
        return out;
    }
};

} // namespace

// A closed page checked again finds what the model gained since its last check (here a
// library put on the project's class path): no qualified name of the earlier check is kept.
TEST(JspSource, AClosedPageCheckedAgainFindsTheClassesTheModelGained)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    ClosedPage page("<%@ page contentType=\"text/html\" %>\n<p><%= new shop.stamps.Stamp() %></p>\n");
    const QString lib = page.folder.filePath(QStringLiteral("lib"));
    ASSERT_TRUE(fixtures::compileSources(lib, {{QStringLiteral("shop/stamps/Stamp.java"), "package shop.stamps;\npublic class Stamp {}\n"}}));
    ASSERT_TRUE(fixtures::makeJar(lib + QStringLiteral("/stamps.jar"), lib + QStringLiteral("/classes"), {QStringLiteral("shop")}));
    page.parse();
    EXPECT_NE(page.check(), "");

    page.manager.setClassPath({lib + QStringLiteral("/stamps.jar")}, PackageManager::ClassPathList);
    fixtures::waitForLoads(page.manager);
    EXPECT_EQ(page.check(), "");
}

// A project that registered while the JDK's packages were loading parses its pages without
// them; the check of a closed page waits for them, as a Java file's does, and finds what a
// check with them finds.
TEST(JspSource, AClosedPagesCheckWaitsForTheJdksPackages)
{
    ASSERT_TRUE(jdkproject::ensureJdkBooted());
    GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
    ClosedPage page("<%@ page contentType=\"text/html\" %>\n<p>Server time: <%= new java.util.Date() %></p>\n");
    // The loader's first step: the managers lose the JDK's packages until it has loaded them.
    db.removeCorePackagesFromManagers();
    ASSERT_FALSE(page.manager.isCoreAttached());
    page.parse();
    std::atomic<bool> checked{false};
    std::string errors;
    std::thread checker([&] {
        errors = page.check();
        checked = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool checkedBeforeTheJdk = checked;
    db.addCorePackagesToManagers();
    checker.join();
    EXPECT_FALSE(checkedBeforeTheJdk);
    EXPECT_EQ(errors, "");
}

namespace {

// The page's node index by line, with each node's text and place.
std::string nodeIndexText(SourceFileInfo& file)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    std::string out;
    for (const SourceFileInfo::NodeMap* map : {&file.identifierNodes, &file.callNodes, &file.assignmentNodes}) {
        out += "map\n";
        for (const auto& entry : *map)
            for (const antlr::RefAST& node : entry.second)
                out += std::to_string(entry.first) + " " + node->getText() + "\n";
    }
    return out;
}

} // namespace

// A page parsed again indexes only its new text: what the earlier text indexed is gone, in the
// declarations and in the scriptlets alike.
TEST(JspSource, AParseAgainLeavesTheNodeIndexOfItsOwnText)
{
    const std::string before = "<%! int counter; void bump(int by) { counter += by; } %>\n"
                               "<% String first = request.getParameter(\"a\"); bump(1); %>\n";
    const std::string after = "<%! long total; %>\n"
                              "\n"
                              "<% String second = \"b\"; %>\n";
    JspPage page;
    page.parse(before);
    page.parse(after);
    JspPage fresh;
    fresh.parse(after);
    EXPECT_EQ(nodeIndexText(*page.file), nodeIndexText(*fresh.file));
    EXPECT_EQ(nodeIndexText(*page.file).find("counter"), std::string::npos);
}
