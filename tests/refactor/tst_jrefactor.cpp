// The jrefactor tool on the rename fixture: its output against golden files, and what apply
// and undo leave on disk, compiled and run.

#include "codemodel/JavaTools.h"
#include "support/GoldenFile.h"
#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <map>

namespace {

const QString toolPath = jrefactor::toolPath();

class JRefactorTest : public ::testing::Test
{
protected:
    void SetUp() override { copyFixture(QStringLiteral("rename")); }

    // The fixture's app folder becomes the project; its files are the tool's sources.
    void copyFixture(const QString& name)
    {
        ASSERT_TRUE(QFileInfo::exists(toolPath));
        QDir(dir.filePath(QStringLiteral("app"))).removeRecursively();
        sources.clear();
        const QString from = QStringLiteral(QUENDRAIL_TEST_DATA "/") + name + QStringLiteral("/app");
        sources = javafixture::copyFlatFolder(from, dir.filePath(QStringLiteral("app")), QStringLiteral("app/"));
        original = files();
    }

    QString run(const QString& arguments, int* exitCode = nullptr) { return jrefactor::run(dir.path(), arguments, sources, exitCode); }

    // The files of the app folder (all Java, flat), by name.
    std::map<QString, QByteArray> files() const { return javafixture::files(dir.filePath(QStringLiteral("app"))); }

    QByteArray compileAndRun()
    {
        return javafixture::compileAndRun(dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("classes")), QStringLiteral("app.Main"));
    }

    static std::string goldenPath(const char* name) { return jrefactor::goldenPath(name); }

    QTemporaryDir dir;
    QStringList sources;
    std::map<QString, QByteArray> original;
};

} // namespace

TEST_F(JRefactorTest, PreviewsAndRefusalsMatchTheirGoldenFiles)
{
    struct Case
    {
        const char* golden;
        const char* arguments;
        int exitCode;
    };
    const Case cases[] = {
        {"interface_method", "--rename app/Shape.java:4:12 size", 0},
        {"field_with_markup", "--rename app/Circle.java:6:26 r", 0},          // "<", "&&" and generics escaped
        {"declared_question", "--apply --rename app/Circle.java:12:19 label", 1}, // nothing written without --force
        {"invalid_name", "--rename app/Shape.java:4:12 class", 1},
        {"unchanged_name", "--rename app/Shape.java:4:12 area", 1},
        {"no_symbol", "--rename app/Shape.java:3:2 x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        int exitCode = -1;
        const QString output = run(QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(c.exitCode, exitCode);
        EXPECT_TRUE(golden::matchesFile(goldenPath(c.golden), output.toStdString()));
        EXPECT_EQ(original, files());
    }
}

TEST_F(JRefactorTest, ClassRenameAppliesCompilesRunsAndUndoesByteForByte)
{
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    int exitCode = -1;
    EXPECT_TRUE(golden::matchesFile(goldenPath("class_apply"), run(QStringLiteral("--apply --rename app/Point.java:3:14 Spot"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    EXPECT_TRUE(files().count(QStringLiteral("Spot.java")));
    EXPECT_TRUE(files()[QStringLiteral("Spot.java")].contains("this(1.0);"));
    EXPECT_EQ(before, compileAndRun());
    EXPECT_TRUE(golden::matchesFile(goldenPath("class_undo"), run(QStringLiteral("--undo"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(original, files());
    EXPECT_TRUE(golden::matchesFile(goldenPath("nothing_to_undo"), run(QStringLiteral("--undo"), &exitCode).toStdString()));
    EXPECT_EQ(1, exitCode);
}

TEST_F(JRefactorTest, AnUncheckedChangeStaysInTheFile)
{
    int exitCode = -1;
    EXPECT_TRUE(golden::matchesFile(goldenPath("unchecked"),
                                    run(QStringLiteral("--apply --uncheck 2 --rename app/Point.java:14:19 x0"), &exitCode).toStdString()));
    EXPECT_EQ(0, exitCode);
    const QByteArray point = files()[QStringLiteral("Point.java")];
    EXPECT_TRUE(point.contains("public double x0()"));
    EXPECT_TRUE(files()[QStringLiteral("Main.java")].contains("q.getX()"));
}

// Change method signature from the tool: move the last parameter first, add one with a
// default value, rename and make public; the overload's calls stay; the program prints the
// same after javac.
TEST_F(JRefactorTest, ChangeSignatureAppliesAtDeclarationsOverridesAndCalls)
{
    copyFixture(QStringLiteral("signature"));
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    int exitCode = -1;
    const QString output = run(QStringLiteral("--apply --signature app/Base.java:7:9 --access public --name rate --params 'c;a;b;+int bonus=0'"), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_TRUE(output.startsWith(QStringLiteral("refactoring 2 Change Method Signature\nsignature public int rate(int c, int a, int b, int bonus)\n")))
        << output.toStdString();
    auto now = files();
    EXPECT_TRUE(now[QStringLiteral("Base.java")].contains("public int rate(int c, int a, int b, int bonus) {")) << now[QStringLiteral("Base.java")].toStdString();
    EXPECT_TRUE(now[QStringLiteral("Base.java")].contains("int score(int a, int b) {")); // the overload
    EXPECT_TRUE(now[QStringLiteral("Sub.java")].contains("int rate(int c, int a, int b, int bonus) {"));
    EXPECT_TRUE(now[QStringLiteral("Sub.java")].contains("return super.rate(c, a, b, 0) + 1;")) << now[QStringLiteral("Sub.java")].toStdString();
    const QByteArray main = now[QStringLiteral("Main.java")];
    for (const char* call : {"b.rate(3, 1, 2, 0)", "s.rate(6, 4, 5, 0)", "b.rate(s.rate(2, 1, 0, 0), 7, 8, 0)", "b.score(2, 3)", "twice(b.rate(9, 9, 9, 0))"})
        EXPECT_TRUE(main.contains(call)) << call << "\n" << main.toStdString();
    EXPECT_EQ(before, compileAndRun());
}

TEST_F(JRefactorTest, ChangeSignatureRefusals)
{
    copyFixture(QStringLiteral("signature"));
    struct Case
    {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--signature app/Base.java:7:9 --params 'a;b;c;+int bonus'", "message Please enter default value."},
        {"--signature app/Base.java:7:9 --params 'a;b;c;+int a=1'", "message Duplicated name."},
        {"--signature app/Base.java:7:9 --return 9x", "message Invalid return type."},
        {"--signature app/Base.java:7:9 --name class", "message Invalid method name."},
        {"--signature app/Base.java:7:9 --params 'a;b;c'", "message The signature is unchanged."},
        {"--signature app/Main.java:9:9 --name x", "message Please select a valid method."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int exitCode = -1;
        const QString output = run(QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(1, exitCode);
        EXPECT_TRUE(output.contains(QString::fromLatin1(c.message) + QLatin1Char('\n'))) << output.toStdString();
        EXPECT_EQ(original, files());
    }
}

TEST_F(JRefactorTest, ExtractMethodAndExpressionMatchingFromTheTool)
{
    copyFixture(QStringLiteral("extract"));
    const QByteArray before = compileAndRun();
    struct Match
    {
        const char* place;
        const char* line;
    };
    for (const Match& m : {Match{"14:39-14:46", "expression 14:39-14:46 int"}, Match{"14:28-14:50", "expression 14:28-14:50 String"},
                           Match{"14:28-14:51", "none"}}) {
        int exitCode = -1;
        EXPECT_EQ(QString::fromLatin1(m.line) + QLatin1Char('\n'), run(QStringLiteral("--match-expression app/Main.java:") + QLatin1String(m.place), &exitCode));
        EXPECT_EQ(0, exitCode);
    }
    int exitCode = -1;
    const QString output = run(QStringLiteral("--apply --extract-method app/Main.java:12:9-13:38 --name show --access public"), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_TRUE(output.startsWith(QStringLiteral("signature public void show(int a, int b)\nrefactoring 5 Extract Method\n"))) << output.toStdString();
    EXPECT_TRUE(files()[QStringLiteral("Main.java")].contains("        show(a, b);\n"));
    EXPECT_EQ(before, compileAndRun());
    EXPECT_EQ(QStringLiteral("message Please select inside a method's body\n"), run(QStringLiteral("--extract-method app/Main.java:4:5-4:27"), &exitCode));
    EXPECT_EQ(1, exitCode);
}

// Calls of a variable-arity method pass any number of trailing arguments: each is a call of
// the same method and changes with its declaration; the rows show the parameter as written.
TEST_F(JRefactorTest, ChangeSignatureOfAVariableArityMethodChangesEveryCall)
{
    struct Case
    {
        const char* arguments;
        const char* signature;
        std::vector<const char*> calls; // in Main.java after the change
    };
    const Case cases[] = {
        {"--signature app/Text.java:4:19 --params 'sep;parts;+int times=2'",
         "signature String join(String sep, int times, String... parts)",
         {"Text.join(\"-\", 2)", "Text.join(\"-\", 2, \"a\")", "Text.join(\"-\", 2, \"a\", \"b\", \"c\")", "Text.join(\"+\", 2, new String[] {\"x\", \"y\"})"}},
        {"--signature app/Text.java:4:19 --name glue",
         "signature String glue(String sep, String... parts)",
         {"Text.glue(\"-\")", "Text.glue(\"-\", \"a\", \"b\", \"c\")", "Text.glue(\"+\", new String[] {\"x\", \"y\"})"}},
        {"--signature app/Text.java:14:19 --params 'close;open;words'",
         "signature String wrap(String close, String open, String... words)",
         {"Text.wrap(\")\", \"(\")", "Text.wrap(\")\", \"(\", \"a\", \"b\")"}},
        {"--signature app/Text.java:18:16 --params 'base'", "signature int first(int base)", {"Text.first(1) + Text.first(2)"}},
        {"--signature app/Text.java:22:16 --params 'items'", "signature int size(Object... items)", {"Text.size() + Text.size(\"a\", 3)"}},
    };
    copyFixture(QStringLiteral("varargs"));
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        copyFixture(QStringLiteral("varargs"));
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QString::fromLatin1(c.signature) + QLatin1Char('\n'))) << output.toStdString();
        const QByteArray main = files()[QStringLiteral("Main.java")];
        for (const char* call : c.calls)
            EXPECT_TRUE(main.contains(call)) << call << "\n" << main.toStdString();
        EXPECT_EQ(before, compileAndRun());
        run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode);
        EXPECT_EQ(original, files());
    }
}

// The extracted method declares the checked exceptions that its statements throw and do not
// catch themselves, named as the file can name them; unchecked and caught ones stay out.
TEST_F(JRefactorTest, ExtractedMethodDeclaresTheCheckedExceptionsOfItsStatements)
{
    struct Case
    {
        const char* selection;
        const char* signature;
    };
    const Case cases[] = {
        {"18:9-19:31", "signature private static void step(StringReader r) throws IOException"},
        {"23:9-25:35", "signature private static void step(String s, StringReader r) throws Fault, IOException"},
        {"29:9-34:45", "signature private static void step(String s) throws IOException, FileNotFoundException"}, // Fault is caught inside
        {"38:9-39:41", "signature private static void step(int n) throws Fault"}, // a throw statement
        {"44:16-44:33", "signature private static java.lang.String step(Document doc) throws javax.swing.text.BadLocationException"},
        {"48:9-49:31", "signature private static void step()"}, // NumberFormatException is unchecked
    };
    copyFixture(QStringLiteral("throwing"));
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        copyFixture(QStringLiteral("throwing"));
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply --extract-method app/Main.java:") + QLatin1String(c.selection) + QStringLiteral(" --name step"), &exitCode);
        EXPECT_EQ(0, exitCode) << output.toStdString();
        EXPECT_TRUE(output.startsWith(QString::fromLatin1(c.signature) + QLatin1Char('\n'))) << output.toStdString();
        EXPECT_EQ(before, compileAndRun());
        run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode);
        EXPECT_EQ(original, files());
    }
}

// Two packages: app (parsed first, by name) imports geo. What a rename reaches does not
// depend on the file it starts from or on the order the files were parsed, and a class's
// import declarations are renamed with its other uses.
TEST_F(JRefactorTest, RenamesAcrossPackagesReachImportsAndEveryUse)
{
    struct Case
    {
        const char* arguments;
        std::vector<const char*> main; // in app/Main.java after the change
        const char* geoFile;           // a file of geo after the change
        const char* geoText;           // in it
    };
    const Case cases[] = {
        {"--rename geo/Shape.java:4:12 size", {"s.size() + c.size()"}, "geo/Circle.java", "public double size()"},
        {"--rename app/Main.java:10:30 size", {"s.size() + c.size()"}, "geo/Shape.java", "double size();"},
        {"--rename geo/Circle.java:3:14 Round", {"import geo.Round;", "Round c = new Round(1);", "Shape s = new Round(2);"}, "geo/Round.java",
         "public Round(double r)"},
    };
    QDir(dir.filePath(QStringLiteral("app"))).removeRecursively();
    sources.clear();
    for (const char* file : {"app/Main.java", "geo/Circle.java", "geo/Shape.java"}) {
        const QString name = QString::fromLatin1(file);
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRAIL_TEST_DATA "/geo/") + name, dir.filePath(name)));
        QFile(dir.filePath(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sources << name;
    }
    const auto tree = [this]() { return javafixture::files(dir.path()); };
    // The classes outside the project's folder: the tool's project reads every file below it.
    QTemporaryDir classes;
    const auto compileAndRunTree = [this, &classes]() { return javafixture::compileAndRun(dir.path(), classes.path(), QStringLiteral("app.Main")); };
    const std::map<QString, QByteArray> before = tree();
    const QByteArray output = compileAndRunTree();
    ASSERT_FALSE(output.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int exitCode = -1;
        const QString printed = run(QStringLiteral("--apply ") + QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(0, exitCode) << printed.toStdString();
        const std::map<QString, QByteArray> now = tree();
        const QByteArray main = now.count(QStringLiteral("app/Main.java")) ? now.at(QStringLiteral("app/Main.java")) : QByteArray();
        for (const char* text : c.main)
            EXPECT_TRUE(main.contains(text)) << text << "\n" << main.toStdString();
        ASSERT_TRUE(now.count(QString::fromLatin1(c.geoFile))) << printed.toStdString();
        EXPECT_TRUE(now.at(QString::fromLatin1(c.geoFile)).contains(c.geoText)) << now.at(QString::fromLatin1(c.geoFile)).toStdString();
        EXPECT_EQ(output, compileAndRunTree());
        run(QStringLiteral("--undo"), &exitCode);
        EXPECT_EQ(0, exitCode);
        EXPECT_EQ(before, tree());
        // The next case starts without records.
        QDir(jrefactor::backupRoot(dir.path())).removeRecursively();
    }
}

namespace {

// A class with constructors of one and two parameters (none without), static members and a
// nested class: the qualifier of `new Cache.Inner()` or the type of `new Cache[n]` must not be
// taken for a call of one of its constructors.
const char* const kCache = "package p;\n\n"
                           "public class Cache {\n"
                           "    public static final int LIMIT = 3;\n"
                           "    public static int count;\n\n"
                           "    public Cache(int size) {\n"
                           "    }\n\n"
                           "    Cache(String name, int size) {\n"
                           "        this(size);\n"
                           "    }\n\n"
                           "    public static Cache shared() {\n"
                           "        return new Cache(1);\n"
                           "    }\n\n"
                           "    public int value() {\n"
                           "        return LIMIT;\n"
                           "    }\n\n"
                           "    public static class Inner {\n"
                           "        public static int size() {\n"
                           "            return 1;\n"
                           "        }\n"
                           "    }\n"
                           "}\n";

} // namespace

// Every way a class name is used, each in a file of its own: renaming the class renames the
// name in each, and javac compiles the result.
TEST_F(JRefactorTest, RenamingAClassReachesEveryKindOfUse)
{
    struct Case
    {
        const char* what;
        const char* body; // of a class of package p, or a whole file when it starts with "package"
    };
    const Case cases[] = {
        {"static call", "int f() { return Cache.shared().value(); }"},
        {"static field", "int f() { return Cache.LIMIT + Cache.count; }"},
        {"static field written", "void f() { Cache.count++; Cache.count = 2; }"},
        {"qualified by the package", "int f() { return p.Cache.LIMIT + p.Cache.shared().value(); }"},
        {"nested class as a type", "Cache.Inner inner;"},
        {"nested class created", "Object f() { return new Cache.Inner(); }"},
        {"static call of a nested class", "int f() { return Cache.Inner.size(); }"},
        {"class literal", "Class<?> kind = Cache.class;"},
        {"array class literal", "Class<?> kind = Cache[].class;"},
        {"array created", "Cache[] all = new Cache[2];"},
        {"array created in a constructor", "private Cache[] all;\n    U(Cache[] given) {\n        if (given != null) {\n"
                                           "            int n = given.length;\n            this.all = new Cache[n];\n        }\n    }"},
        {"array with an initializer", "Object all = new Cache[] { null };"},
        {"array of arrays", "Object all = new Cache[1][];"},
        {"cast", "Cache f(Object o) { return (Cache) o; }"},
        {"instanceof", "boolean f(Object o) { return o instanceof Cache; }"},
        {"type argument", "java.util.List<Cache> list = new java.util.ArrayList<Cache>();"},
        {"type argument of a call", "java.util.List<Cache> f() { return java.util.Collections.<Cache>emptyList(); }"},
        {"bound of a type parameter", "static <T extends Cache> T f(T t) { return t; }"},
        {"variable arity", "int f(Cache... all) { return all.length; }"},
        {"subclass", "package p.q;\n\nimport p.Cache;\n\nclass U extends Cache {\n    U() {\n        super(1);\n    }\n\n"
                     "    int f() {\n        return Cache.LIMIT + Cache.shared().value() + Cache.Inner.size();\n    }\n}\n"},
        {"static import", "package p.q;\n\nimport static p.Cache.shared;\n\nclass U {\n    int f() {\n        return shared().value();\n    }\n}\n"},
    };
    QDir(dir.filePath(QStringLiteral("app"))).removeRecursively();
    sources.clear();
    const auto put = [this](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        sources << name;
    };
    put(QStringLiteral("p/Cache.java"), kCache);
    std::vector<QString> caseFiles;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // One class U per package: a case of its own package is a file U of a folder of its own.
        const QByteArray body(cases[i].body);
        const bool whole = body.startsWith("package");
        const QString folder = QStringLiteral("c%1").arg(i);
        QByteArray text = whole ? body : "package p." + folder.toLatin1() + ";\n\nimport p.Cache;\n\nclass U {\n    " + body + "\n}\n";
        if (whole)
            text.replace("package p.q;", "package p." + folder.toLatin1() + ";");
        caseFiles.push_back(QStringLiteral("p/%1/U.java").arg(folder));
        put(caseFiles.back(), text);
    }
    const auto tree = [this]() { return javafixture::files(dir.path()); };
    QTemporaryDir classes;
    const auto compile = [&](QString* messages) {
        QStringList javaFiles;
        for (const auto& [name, bytes] : tree())
            javaFiles << dir.filePath(name);
        QDir(classes.path()).removeRecursively();
        return javatools::compile(javaFiles, classes.path(), messages);
    };
    QString messages;
    ASSERT_TRUE(compile(&messages)) << messages.toStdString();
    const std::map<QString, QByteArray> before = tree();

    int exitCode = -1;
    const QString printed = run(QStringLiteral("--apply --rename p/Cache.java:3:14 Store"), &exitCode);
    ASSERT_EQ(0, exitCode) << printed.toStdString();
    const std::map<QString, QByteArray> after = tree();
    static const QRegularExpression oldName(QStringLiteral("\\bCache\\b"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const QString text = QString::fromUtf8(after.at(caseFiles[i]));
        EXPECT_FALSE(text.contains(oldName)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Store"))) << text.toStdString();
    }
    EXPECT_TRUE(after.count(QStringLiteral("p/Store.java")));
    EXPECT_TRUE(compile(&messages)) << messages.toStdString();
    run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(before, tree());
}

// A method's family is matched by parameter types alone: final on either side, arrays and a
// variable arity do not keep an override out. Rename and change signature started at either end
// of an interface or a superclass reach every declaration and call; javac compiles the result,
// it prints what it printed, and undo restores every byte. A method that overrides or
// implements a library method is refused, for both.
TEST_F(JRefactorTest, OverridesAreFoundWithOrWithoutFinalAndLibraryOnesAreRefused)
{
    struct Step
    {
        const char* arguments;
        const char* newText; // the new name or parameter text
        std::map<QString, int> occurrences; // of newText per file after the group
    };
    const std::map<QString, int> visitor{{"Visitor.java", 1}, {"Writer.java", 1}, {"Main.java", 2}};
    const std::map<QString, int> family{{"Base.java", 1}, {"Derived.java", 1}, {"Main.java", 2}};
    const std::map<QString, int> label{{"Base.java", 1}, {"Derived.java", 1}, {"Main.java", 1}};
    // Each group applies its steps one after the other, is compiled and run once, and is undone
    // step by step.
    const std::vector<std::vector<Step>> groups = {
        {
            // From the implementation or the overriding method.
            {"--rename app/Writer.java:6:17 visitConst", "visitConst", visitor}, // final parameter
            {"--rename app/Writer.java:10:16 visitInts", "visitInts", visitor},  // final array and varargs
            {"--rename app/Derived.java:5:16 count", "count(", family},          // final in the superclass
            {"--rename app/Derived.java:10:22 tag", "tag(", label},              // final in the subclass
        },
        {
            // From the interface or the superclass.
            {"--rename app/Visitor.java:4:10 visitConst", "visitConst", visitor},
            {"--rename app/Visitor.java:6:9 visitInts", "visitInts", visitor},
            {"--rename app/Base.java:4:16 count", "count(", family},
            {"--rename app/Base.java:8:22 tag", "tag(", label},
        },
        {
            {"--signature app/Writer.java:6:17 --name visitConst", "visitConst", visitor},
            {"--signature app/Visitor.java:6:9 --params 'values;+int extra=0;names'", "int extra", {{"Visitor.java", 1}, {"Writer.java", 1}}},
            {"--signature app/Derived.java:10:22 --params 'parts;+int at=0'", "int at", {{"Base.java", 1}, {"Derived.java", 1}}},
            {"--signature app/Base.java:4:16 --name count", "count(", family},
        },
    };
    copyFixture(QStringLiteral("overrides"));
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    int exitCode = -1;
    for (const std::vector<Step>& group : groups) {
        for (const Step& step : group) {
            SCOPED_TRACE(step.arguments);
            const QString output = run(QStringLiteral("--apply ") + QString::fromLatin1(step.arguments), &exitCode);
            EXPECT_EQ(0, exitCode) << output.toStdString();
        }
        for (const Step& step : group) {
            SCOPED_TRACE(step.arguments);
            for (const auto& [file, count] : step.occurrences)
                EXPECT_EQ(count, files()[file].count(step.newText)) << file.toStdString() << "\n" << files()[file].toStdString();
        }
        EXPECT_EQ(before, compileAndRun());
        for (size_t i = 0; i < group.size(); ++i) {
            run(QStringLiteral("--undo"), &exitCode);
            EXPECT_EQ(0, exitCode);
        }
        EXPECT_EQ(original, files());
    }

    const char* const refused[] = {
        "--rename app/Changes.java:9:17 added",                    // javax.swing.event.ListDataListener, final parameter
        "--signature app/Changes.java:13:17 --params 'e;+int n=0'", // the same without final
        "--rename app/Changes.java:20:17 start",                   // java.lang.Runnable
    };
    for (const char* arguments : refused) {
        SCOPED_TRACE(arguments);
        const QString output = run(QStringLiteral("--apply ") + QLatin1String(arguments), &exitCode);
        EXPECT_EQ(1, exitCode);
        const char* method = QByteArray(arguments).contains(":20:") ? "java.lang.Runnable.run()" : "javax.swing.event.ListDataListener.interval";
        EXPECT_TRUE(output.contains(QLatin1String("\nmessage This method overrides or implements ") + QLatin1String(method))) << output.toStdString();
        EXPECT_EQ(original, files());
    }
}

// Change method signature resolves the calls of the name against the new signature: a call
// that reached another overload and would reach the changed method is a possible error, so
// the apply asks and writes nothing without --force; a change that moves no call applies.
TEST_F(JRefactorTest, ASignatureThatWouldCaptureAnotherOverloadsCallsIsQuestioned)
{
    copyFixture(QStringLiteral("overloads"));
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    int exitCode = -1;
    QString output = run(QStringLiteral("--apply --signature app/Overloads.java:4:16 --params 'a;+boolean exact=false'"), &exitCode);
    EXPECT_EQ(1, exitCode) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("error The call Overloads.java:13:16 reaches g(float a, boolean exact) now but would reach g(int a, boolean exact).")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("error The call Main.java:6:38 reaches"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("Overloads.java:13:30"))) << output.toStdString(); // g(a) itself changes with it
    EXPECT_EQ(original, files());

    // Another parameter type leaves the other overload's calls where they are.
    output = run(QStringLiteral("--apply --signature app/Overloads.java:4:16 --params 'a;+String unit=null'"), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("error "))) << output.toStdString();
    EXPECT_EQ(before, compileAndRun());
    run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(original, files());
}
