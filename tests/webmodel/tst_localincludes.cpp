// Included scripts from the disk: the function of an included file in the page's model, the
// 2000 ms re-check, the web root of "/"-rooted sources, "." and "..", a scheme in capitals, a
// script inside a jar, and the source attributes of a script tag.

#include "JsModelTestUtil.h"

#include "webmodel/HtmlSource.h"
#include "webmodel/JsIncludeFile.h"

#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "support/ScopedTestClock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <utime.h>
#include "support/TestProcess.h"

namespace {

// A zero mtime keeps the time the write itself gave; any other value, in whole seconds, becomes
// both access and modification time. A failed open returns from this helper only, so the calling
// test goes on without the file.
void writeFile(const QString& path, const QByteArray& text, qint64 mtime = 0)
{
    // QFile creates no missing folders, so a path such as js/lib.js in a new temporary directory
    // needs its parent made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // The time is set after the close, as a later flush of the written bytes would move it again.
    if (mtime) {
        utimbuf times{time_t(mtime), time_t(mtime)};
        ::utime(path.toLocal8Bit().constData(), &times);
    }
}

// One page held in memory: its text comes through parse(), and its path, which need not exist on
// disk, is the base for relative script sources.
struct LocalPage
{
    // Declared before the file, which gets a pointer to it: members are destroyed in reverse
    // order, so the owner outlives the file.
    SimplePackageOwner owner;
    antlr_improved::RefCount<HtmlSource> file{new HtmlSource(&owner, nullptr, PackageInfoRef())};
    QString path;

    explicit LocalPage(const QString& pagePath) : path(pagePath)
    {
        loadJsLibraryForTests();
        file->setFilePath(String(pagePath.toStdString().c_str()));
    }
    // Runs before the members are destroyed, while both the file and its owner still exist.
    ~LocalPage() { file->cleanUpSerialized(); }

    void parse(const std::string& page)
    {
        file->parse(SourceParseInput::fromText(path, TextSnapshot(page, 8)));
    }
    // Gives the dump as a string, or an empty one when the page has no unit. The write lock covers
    // the dump and is released on return, so a test can take the lock itself afterwards.
    std::string model()
    {
        JsFileUnitRef unit = file->getJsFileUnit();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return unit ? dumpJsModel(*unit) : std::string();
    }
};

} // namespace

TEST(LocalIncludes, RecheckAfterTwoSeconds)
{
    // Time moves here through advance(), so the 2000 ms limit is tested without waiting.
    ScopedTestClock clock(5000000);
    QTemporaryDir dir;
    const QString lib = dir.filePath(QStringLiteral("js/lib.js"));
    // The explicit times lie 100 seconds apart, so the two versions differ in modification time
    // even when both are written within the same second.
    writeFile(lib, "function first() {}", 1000000000);
    LocalPage page(dir.filePath(QStringLiteral("page.html")));
    page.parse("<SCRIPT SRC='js/lib.js'></SCRIPT>");
    EXPECT_NE(page.model().find("function first()"), std::string::npos) << page.model();
    // Changed within 2000 ms: the cached unit stays.
    writeFile(lib, "function second() {}", 1000000100);
    clock.advance(1500);
    page.parse("<script src=\"js/lib.js\"></script>");
    EXPECT_NE(page.model().find("first"), std::string::npos);
    // 1500 + 600 = 2100 ms since the first parse, past the limit, so this parse reads the file
    // again.
    clock.advance(600);
    page.parse("<script src=\"js/lib.js\"></script>");
    EXPECT_NE(page.model().find("second"), std::string::npos) << page.model();
    // The new content replaces the old; it is not added to it.
    EXPECT_EQ(page.model().find("first"), std::string::npos);
}

TEST(LocalIncludes, ResolvedPaths)
{
    struct Case
    {
        const char* src;
        const char* page;
        // With a web root, "/js/a.js" goes under it; with an empty one it goes under the page's
        // own folder, giving /w/app/sub/js/a.js.
        const char* webRoot;
        const char* path;
    } cases[] = {
        {"/js/a.js", "/w/app/sub/p.html", "/w/app", "/w/app/js/a.js"},
        {"/js/a.js", "/w/app/sub/p.html", "", "/w/app/sub/js/a.js"},
        {"../js/./a.js", "/w/app/sub/p.html", "/w/app", "/w/app/js/a.js"},
        {"a.js", "/w/app/p.html", "", "/w/app/a.js"},
        {"HTTP://Example.org:8080/a.js", "/w/p.html", "", "HTTP://Example.org:8080/a.js"},
        {"https://h/a.js", "/w/p.html", "", "https://h/a.js"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveIncludePath(QString::fromLatin1(c.src), QString::fromLatin1(c.page), QString::fromLatin1(c.webRoot)),
            QString::fromLatin1(c.path))
            << c.src;
    EXPECT_TRUE(includePathIsUrl(QStringLiteral("HtTpS://h/x.js")));
    EXPECT_FALSE(includePathIsUrl(QStringLiteral("ftp://h/x.js")));
    // The argument is changed in place: it is cut down to the jar's path while the entry name is
    // returned, without either of the two slashes.
    QString jar = QStringLiteral("/l/s.JAR//js/a.js");
    EXPECT_EQ(splitJarPath(jar), QStringLiteral("js/a.js"));
    EXPECT_EQ(jar, QStringLiteral("/l/s.JAR"));
    // The letters "jar" within a file name do not make a jar path, so the entry name comes back
    // empty.
    QString plain = QStringLiteral("/l/jarred.js");
    EXPECT_EQ(splitJarPath(plain), QString());
}

TEST(LocalIncludes, ScriptSources)
{
    EXPECT_EQ(scanScriptSources("<script defer src=a.js type=x>"), (std::vector<std::string>{"a.js"}));
    // An empty src is passed over and the next one in the same tag is taken.
    EXPECT_EQ(scanScriptSources("<script src=\"\" SRC='b.js'>"), (std::vector<std::string>{"b.js"}));
    EXPECT_EQ(scanScriptSources("<script src>"), std::vector<std::string>());
}

TEST(LocalIncludes, AScriptInsideAJar)
{
    ScopedTestClock clock(5000000);
    QTemporaryDir dir;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty());
    const QString jar = dir.filePath(QStringLiteral("lib/scripts.jar"));
    // Python's ZipFile does not create the folder of the archive it writes.
    QDir().mkpath(dir.filePath(QStringLiteral("lib")));
    TestProcess zip;
    zip.start(python, {QStringLiteral("-c"), QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                                            "z.writestr('js/packed.js','function packed(x) {}'); z.close()"),
                          jar});
    ASSERT_TRUE(zip.waitForFinished(60000));
    // Stops here if packing failed, so that this does not show up later as a missing function.
    ASSERT_EQ(zip.exitCode(), 0);
    LocalPage page(dir.filePath(QStringLiteral("page.html")));
    // The source names the jar as if it were a folder, followed by the entry's path inside it.
    page.parse("<script src=\"lib/scripts.jar/js/packed.js\"></script>");
    EXPECT_NE(page.model().find("function packed(x)"), std::string::npos) << page.model();
}

// The directive stays in the page's list with no unit and a stamp of 0, and the page's own script
// is still modelled.
TEST(LocalIncludes, AMissingFileLeavesNoUnit)
{
    ScopedTestClock clock(5000000);
    QTemporaryDir dir;
    LocalPage page(dir.filePath(QStringLiteral("page.html")));
    page.parse("<script src=\"nothere.js\"></script><script>var own = 1;</script>");
    const std::string model = page.model();
    EXPECT_NE(model.find("var own"), std::string::npos) << model;
    JsFileUnitRef unit = page.file->getJsFileUnit();
    ASSERT_TRUE(unit);
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    ASSERT_EQ(unit->includes().size(), 1);
    auto* directive = dynamic_cast<JsIncludeDirective*>(unit->includes().get(0).get());
    ASSERT_NE(directive, nullptr);
    EXPECT_FALSE(directive->unit);
    EXPECT_EQ(directive->stamp, 0);
}

// An included script is merged where its script element stands: the page's scripts after it
// see its names, and a name the page declares again afterwards takes the page's type.
TEST(LocalIncludes, AnIncludeIsMergedAtItsScriptElement)
{
    ScopedTestClock clock(5000000);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("inc.js")), "var x = 5;\nvar incVar = new Date();\n");
    struct Case {
        const char* page;
        const char* expression;
        const char* type; // the first line of the evaluation
    };
    // The later assignment decides: x is the page's String when the include comes first, and the
    // include's Number when it comes last. The last row stands on a single line, so order within a
    // line has to count as well.
    const Case cases[] = {
        { "<script src=\"inc.js\"></script>\n<script>\nvar x = \"page\";\nvar o = incVar;\n</script>\n", "x", "type=String" },
        { "<script src=\"inc.js\"></script>\n<script>\nvar x = \"page\";\nvar o = incVar;\n</script>\n", "o", "type=Date" },
        { "<script>\nvar x = \"page\";\n</script>\n<script src=\"inc.js\"></script>\n", "x", "type=Number" },
        { "<script>\nvar y = 1;\n</script>\n<script src=\"inc.js\"></script>\n<script>var z = incVar;</script>\n", "z", "type=Date" },
        { "<script>var before = 1;</script><script src=\"inc.js\"></script><script>var after = incVar;</script>", "after", "type=Date" },
    };
    for (const Case& c : cases) {
        // A new page for each case keeps names of one case out of the next.
        LocalPage page(dir.filePath(QStringLiteral("page.html")));
        page.parse(c.page);
        JsFileUnitRef unit = page.file->getJsFileUnit();
        ASSERT_TRUE(unit) << c.page;
        // Declared after the page, so the lock is released before the page's destructor cleans up.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const std::string evaluated = dumpJsEvaluation(*unit, c.expression, 0, 0);
        EXPECT_EQ(evaluated.substr(0, evaluated.find('\n')), c.type) << c.page << "\n" << c.expression << ": " << evaluated;
        EXPECT_EQ(unit->includes().size(), 1) << c.page;
    }
}
