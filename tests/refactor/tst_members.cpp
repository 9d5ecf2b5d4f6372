// Extract interface, extract superclass and push-down through the jrefactor tool on real
// Java sources: the dialogs' rows and the previews against golden files, and what apply leaves
// on disk compiled with javac, run with java and read with javap; undo restores every byte.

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

#include <map>

namespace {

const QString toolPath = jrefactor::toolPath();
const QString dogFile = QStringLiteral("zoo/Dog.java");

// Fixture for tests that change real files: each test gets its own temporary folder with a copy of
// the Java sources, the tool runs inside it, and files() taken afterwards is compared with
// original, the snapshot made before the first run. A test that leaves a helper file behind breaks
// that comparison.
class MembersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a tool that was not built
        // gives one clear message here instead of a failed expectation for every run.
        ASSERT_TRUE(QFileInfo::exists(toolPath));
        copyTree(QStringLiteral(QUENDRAIL_TEST_DATA "/members"));
    }

    // Copies only *.java files and keeps their paths relative to the given folder, so that a file
    // such as zoo/Dog.java still lies in the folder its package demands.
    void copyTree(const QString& from)
    {
        QDirIterator it(from, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            write(QDir(from).relativeFilePath(path), readFile(path));
        }
        // Taken from the copy on disk, after the last write, because later comparisons read the
        // same folder through the same function.
        original = files();
    }

    // Creates missing parent folders and replaces a file that exists. The ASSERT leaves only this
    // function, not the calling test, and needs the return type void.
    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // Opened without QIODevice::Text, so line ends reach the disk exactly as given on every
        // platform. The byte-for-byte comparisons and the line end test depend on this.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A file that can't be opened reads as an empty array, just like an empty file. An
    // EXPECT_FALSE on its contents would therefore pass for a missing file too, so pair it with a
    // check that some text is there.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray read(const QString& relative) const { return readFile(dir.filePath(relative)); }

    // The Java files below the folder, by relative path.
    std::map<QString, QByteArray> files() const { return javafixture::files(dir.path()); }

    // Lists the sources anew for each call, so a file created by an earlier --apply, such as
    // zoo/Named.java, is among the names handed over on the next run. Without exitCode the caller
    // learns only the output.
    QString run(const QString& arguments, int* exitCode = nullptr)
    {
        QStringList sources;
        for (const auto& [name, bytes] : files())
            sources << name;
        return jrefactor::run(dir.path(), arguments, sources, exitCode);
    }

    // Compiles every file (and a check class when given) and runs the main class; the output.
    QByteArray compileAndRun(const QString& mainClass = QStringLiteral("zoo.Main"))
    {
        // The classes folder lies inside the temporary folder and goes away with it. It doesn't
        // disturb comparisons with original, since files() collects Java sources only.
        return javafixture::compileAndRun(dir.path(), dir.filePath(QStringLiteral("classes")), mainClass);
    }

    // Reads class files, not sources: compile first, or the answer describes an earlier state. The
    // -p option adds private members, which the check on Dog's private name needs. The tool's own
    // result is not looked at, so a failed call shows as missing lines in the output.
    QString javap(const QString& className)
    {
        QByteArray output;
        javatools::runTool(javatools::jdkTool(QStringLiteral("javap")), {QStringLiteral("-p"), QStringLiteral("-cp"), dir.filePath(QStringLiteral("classes")), className},
                           &output);
        return QString::fromUtf8(output);
    }

    static std::string goldenPath(const char* name) { return jrefactor::goldenPath(name); }

    // Deleted with the fixture object. GoogleTest creates a new one for each test, so no test sees
    // the files of another.
    QTemporaryDir dir;
    // Contents by relative path before any refactoring. Comparing the whole map with files()
    // catches changed, missing and additional Java files at once.
    std::map<QString, QByteArray> original;
};

} // namespace

// None of the argument lists holds --apply, so rows, previews and refusals alike must leave the
// disk as it was. That is also why all cases can share one copied tree without restoring it in
// between.
TEST_F(MembersTest, RowsPreviewsAndRefusalsMatchTheirGoldenFiles)
{
    struct Case
    {
        // Names the expected output file and, through SCOPED_TRACE, the case in a failure message.
        const char* golden;
        const char* arguments;
        // 0 for rows and previews, 1 for a refusal. The text of a refusal is compared with a
        // golden file as well.
        int exitCode;
    };
    // A place is written as file:line:column. Members are given by name, or with parameter types
    // as in compareTo(Dog). The last row asks for an abstract declaration of the static method of,
    // which Java can't have, so it must be refused.
    const Case cases[] = {
        {"interface_rows", "--list-members zoo/Dog.java:21:19 --for interface", 0},   // the caret's method ticked
        {"superclass_rows", "--list-members zoo/Dog.java:10:30 --for superclass", 0}, // interfaces first; static method's box disabled
        {"extract_interface", "--extract-interface zoo/Dog.java:21:19 Named --members LEGS,sound,compareTo(Dog)", 0},
        {"extract_superclass", "--extract-superclass zoo/Dog.java:21:19 Pet --members LEGS,weight,tricks --abstract tag --interfaces Serializable", 0},
        {"outside_class", "--extract-interface zoo/Dog.java:1:3 Named", 1},
        {"invalid_interface", "--extract-interface zoo/Dog.java:21:19 9lives", 1},
        {"empty_superclass", "--extract-superclass zoo/Dog.java:21:19 ''", 1},
        {"invalid_superclass", "--extract-superclass zoo/Dog.java:21:19 class", 1},
        {"static_not_abstract", "--extract-superclass zoo/Dog.java:21:19 Pet --abstract of", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Starts with a value that no case expects, so a run that never sets it can't pass as
        // success.
        int exitCode = -1;
        const QString output = run(QString::fromLatin1(c.arguments), &exitCode);
        EXPECT_EQ(c.exitCode, exitCode);
        EXPECT_TRUE(golden::matchesFile(goldenPath(c.golden), output.toStdString()));
        EXPECT_EQ(original, files());
    }
}

// Goes once round: record what the program prints, extract, check the text, compile and run
// against the new interface, then undo. The steps build on each other, so a failed extraction ends
// the test at the ASSERT.
TEST_F(MembersTest, ExtractInterfaceCompilesWithACheckClassAndUndoesByteForByte)
{
    // The output of zoo.Main before the change is the measure for behaviour: after the extraction
    // the program must print the same bytes.
    const QByteArray before = compileAndRun();
    int exitCode = -1;
    const QString output =
        run(QStringLiteral("--apply --extract-interface zoo/Dog.java:21:19 Named --members LEGS,getName,sound,tricks,tag,methodCount,compareTo"), &exitCode);
    ASSERT_EQ(0, exitCode) << output.toStdString();
    const QByteArray named = read(QStringLiteral("zoo/Named.java"));
    // Bodies, final, synchronized and @Override stay behind; imports by resolved class.
    EXPECT_TRUE(named.contains("package zoo;\n\nimport zoology.Tag;\nimport java.util.List;\n\ninterface Named {\n")) << named.toStdString();
    EXPECT_TRUE(named.contains("    public String sound();\n")) << named.toStdString();
    EXPECT_TRUE(named.contains("    /** The dog's name. */\n    public String getName();\n")) << named.toStdString();
    EXPECT_FALSE(named.contains("import java.lang.reflect.Method")) << "only used in a body that stays";
    // Named is added behind the interfaces already listed, and the extends clause stays as it was.
    EXPECT_TRUE(read(dogFile).contains("public class Dog extends Animal implements Serializable, Comparable<Dog>, Named {\n"));
    // Uses a Dog only through a variable of type Named, so javac rejects it if one of the four
    // members it touches is missing from the interface. getName() comes first and is a String, so
    // each + joins text and LEGS is appended as digits, not added.
    write(QStringLiteral("zoo/CheckNamed.java"), "package zoo;\n\npublic class CheckNamed {\n    public static void main(String[] args) throws Exception {\n"
                                                 "        Named n = Dog.of(\"Rex\");\n        System.out.println(n.getName() + n.tag().text() + Named.LEGS + n.tricks());\n"
                                                 "    }\n}\n");
    EXPECT_EQ("RexRex#44[sit]\n", compileAndRun(QStringLiteral("zoo.CheckNamed")));
    // The check class has to go before the undo: it refers to Named, which the undo deletes, and
    // as an extra Java file it would make the final comparison with original fail.
    QFile::remove(dir.filePath(QStringLiteral("zoo/CheckNamed.java")));
    EXPECT_EQ(before, compileAndRun());

    const QString undone = run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(0, exitCode) << undone.toStdString();
    EXPECT_TRUE(undone.contains(QLatin1String("deleted zoo/Named.java"))) << undone.toStdString();
    EXPECT_EQ(original, files());
}

// Members named in --members leave Dog, while those in --abstract are only declared in Pet and
// keep their bodies in Dog. The source text is checked first, then the compiled classes, which
// show the types as javac resolved them.
TEST_F(MembersTest, ExtractSuperclassMovesMembersDeclaresAbstractAndKeepsTheRest)
{
    const QByteArray before = compileAndRun();
    int exitCode = -1;
    const QString output = run(QStringLiteral("--apply --extract-superclass zoo/Dog.java:21:19 Pet --members LEGS,weight,sound,tricks "
                                              "--abstract tag,methodCount --interfaces Serializable"),
                               &exitCode);
    ASSERT_EQ(0, exitCode) << output.toStdString();
    const QByteArray dog = read(dogFile);
    // Pet takes Dog's place below Animal, so the old superclass moves to Pet's header.
    // Serializable moves along because --interfaces names it, while Comparable, not named there,
    // stays with Dog.
    EXPECT_TRUE(dog.contains("public class Dog extends Pet implements Comparable<Dog> {\n")) << dog.toStdString();
    // age is not in --members and must survive in Dog although the neighbouring kind of member,
    // weight, leaves.
    EXPECT_TRUE(dog.contains("    protected int age;\n")) << dog.toStdString();
    EXPECT_EQ(before, compileAndRun());
    // Works on the class files written by compileAndRun just before, so the order of the two calls
    // matters.
    const QString pet = javap(QStringLiteral("zoo.Pet"));
    // The two leading blanks tie a member line to its first modifier. sound() is given without
    // them and without modifiers, so only its type and name are checked.
    for (const char* line : {"abstract class zoo.Pet extends zoo.Animal implements java.io.Serializable {", "  public static final int LEGS;",
                             "  protected int weight;", "  public java.util.List<java.lang.String> tricks();", "  public abstract zoology.Tag tag();",
                             "  public abstract int methodCount() throws java.lang.Exception;", "java.lang.String sound();"})
        EXPECT_TRUE(pet.contains(QLatin1String(line))) << line << "\n" << pet.toStdString();
    // tag and methodCount must appear here as well as in Pet: abstract there, implemented here,
    // with the throws clause kept on both sides.
    const QString dogClass = javap(QStringLiteral("zoo.Dog"));
    for (const char* line : {"public class zoo.Dog extends zoo.Pet implements java.lang.Comparable<zoo.Dog> {", "  public zoology.Tag tag();",
                             "  public int methodCount() throws java.lang.Exception;", "  private java.lang.String name;"})
        EXPECT_TRUE(dogClass.contains(QLatin1String(line))) << line << "\n" << dogClass.toStdString();
    // Dog is still serializable through Pet, but its own header must no longer say so.
    EXPECT_FALSE(dogClass.contains(QLatin1String("Serializable")));

    // The comma operator runs the undo first and reads exitCode afterwards. Passed as two separate
    // arguments, the order of the two would not be fixed and the old value could be compared.
    EXPECT_EQ(0, (run(QStringLiteral("--undo"), &exitCode), exitCode));
    EXPECT_EQ(original, files());
}

namespace {

// A small project of its own for a table case: the files are written over an emptied folder.
class SmallProjectTest : public MembersTest
{
protected:
    // Replaces the base version without calling it, so the shared sources are not copied and
    // original stays empty until the test calls project().
    void SetUp() override {}

    // Call this once per table row, before run(). Removing the whole folder also drops the classes
    // of the previous row, so a later check can't succeed on a stale class file or a leftover
    // I.java.
    void project(const std::map<QString, QByteArray>& sources)
    {
        QDir(dir.path()).removeRecursively();
        // The same path is created again because dir goes on handing it out and deletes it at the
        // end.
        QDir().mkpath(dir.path());
        for (const auto& [name, text] : sources)
            write(name, text);
        original = files();
    }

    // Reports a failure itself, with javac's messages, so most callers ignore the result. Whoever
    // goes on to read the class files should assert on it.
    bool compiles()
    {
        QStringList javaFiles;
        for (const auto& [name, bytes] : files())
            javaFiles << dir.filePath(name);
        QString messages;
        const bool ok = javatools::compile(javaFiles, dir.filePath(QStringLiteral("classes")), &messages);
        EXPECT_TRUE(ok) << messages.toStdString();
        return ok;
    }
};

} // namespace

// Each row checks the text from the package or import lines down to the new type's declaration in
// one piece, so a superfluous import fails just like a missing one. Compiling afterwards confirms
// that the remaining names resolve.
TEST_F(SmallProjectTest, ImportLinesOfTheNewFile)
{
    struct Case
    {
        const char* what;
        std::map<QString, QByteArray> sources;
        const char* arguments;
        const char* newFile;
        const char* head; // the new file up to its declaration
    };
    // Types of the same package and of java.lang need no import, but java.lang.reflect.Method
    // does, as does zoology.Tag seen from package zoo, although one name begins with the other. An
    // on-demand import becomes a single one for the class really used: java.util.* with a Map in
    // the signature gives java.util.Map. Places count from 1, so 3:14 is the B of Box in the third
    // line.
    const Case cases[] = {
        {"same package",
         {{"p/Box.java", "package p;\n\npublic class Box {\n    public Other get() {\n        return null;\n    }\n}\n"}, {"p/Other.java", "package p;\n\npublic class Other {\n}\n"}},
         "--extract-interface p/Box.java:3:14 I --members get", "p/I.java", "/**\n * @file I.java\n */\npackage p;\n\ninterface I {\n"},
        {"java.lang against java.lang.reflect",
         {{"p/Box.java", "package p;\n\nimport java.lang.reflect.Method;\n\npublic class Box {\n    public Method m(String s) {\n        return null;\n    }\n}\n"}},
         "--extract-interface p/Box.java:5:14 I --members m", "p/I.java", "package p;\n\nimport java.lang.reflect.Method;\n\ninterface I {\n"},
        {"a package sharing the prefix",
         {{"zoo/Box.java", "package zoo;\n\nimport zoology.Tag;\n\npublic class Box {\n    public Tag t() {\n        return null;\n    }\n}\n"},
          {"zoology/Tag.java", "package zoology;\n\npublic class Tag {\n}\n"}},
         "--extract-interface zoo/Box.java:5:14 I --members t", "zoo/I.java", "package zoo;\n\nimport zoology.Tag;\n\ninterface I {\n"},
        {"default package",
         {{"Box.java", "import java.util.List;\n\npublic class Box {\n    public List<String> l() {\n        return null;\n    }\n}\n"}},
         "--extract-interface Box.java:3:14 I --members l", "I.java", "/**\n * @file I.java\n */\n\nimport java.util.List;\n\ninterface I {\n"},
        {"on-demand import",
         {{"p/Box.java", "package p;\n\nimport java.util.*;\n\npublic class Box {\n    public Map<String, Integer> m() {\n        return null;\n    }\n}\n"}},
         "--extract-interface p/Box.java:5:14 I --members m", "p/I.java", "package p;\n\nimport java.util.Map;\n\ninterface I {\n"},
        {"a type used only in a moved body",
         {{"p/Box.java", "package p;\n\nimport java.util.*;\n\npublic class Box {\n    public int n() {\n        return new ArrayList<String>().size();\n    }\n}\n"}},
         "--extract-superclass p/Box.java:5:14 Base --members n", "p/Base.java", "package p;\n\nimport java.util.ArrayList;\n\nclass Base {\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives every row a fresh folder, since several of them create the same p/I.java.
        project(c.sources);
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + QLatin1String(c.arguments), &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        const QByteArray created = read(QLatin1String(c.newFile));
        EXPECT_TRUE(created.contains(c.head)) << created.toStdString();
        compiles();
    }
}

// Checks how the clauses of Box's header are divided between Box and the new type. No row names
// members, so compareTo stays in Box throughout.
TEST_F(SmallProjectTest, HeaderClausesAreRewrittenAfterNameAndTypeParameters)
{
    struct Case
    {
        const char* header;     // of class Box, before " {"
        const char* arguments;  // after the place
        const char* newHeader;  // Box's
        const char* typeHeader; // the new type's
    };
    // An old superclass passes to Base, while interfaces stay with Box unless --interfaces names
    // them. In the rows with type parameters the word extends also occurs between the angle
    // brackets; it must not be taken for a superclass clause, so the new clause goes behind the
    // closing bracket. In the last row Base has to be abstract: it promises Comparable, but
    // compareTo is still in Box.
    const Case cases[] = {
        {"public class Box", "--extract-superclass Base", "public class Box extends Base {", "class Base {"},
        {"public class Box extends Thread", "--extract-superclass Base", "public class Box extends Base {", "class Base extends Thread {"},
        {"public class Box implements Cloneable", "--extract-superclass Base", "public class Box extends Base implements Cloneable {", "class Base {"},
        {"public class Box extends Thread implements java.io.Serializable, Cloneable", "--extract-superclass Base --interfaces java.io.Serializable",
         "public class Box extends Base implements Cloneable {", "abstract class Base extends Thread implements java.io.Serializable {"},
        {"public class Box<T extends Comparable<T>>", "--extract-superclass Base", "public class Box<T extends Comparable<T>> extends Base {", "class Base {"},
        {"public class Box<T extends Comparable<T>>", "--extract-interface I", "public class Box<T extends Comparable<T>> implements I {", "interface I {"},
        {"public class Box implements Comparable<Box>", "--extract-superclass Base --interfaces Comparable<Box>", "public class Box extends Base {",
         "abstract class Base implements Comparable<Box> {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // The method is there for the row with Comparable, which would not compile without it; for
        // the others it is an ordinary member.
        QByteArray body = "    public int compareTo(Box other) {\n        return 0;\n    }\n";
        project({{QStringLiteral("p/Box.java"), QByteArray("package p;\n\n") + c.header + " {\n" + body + "}\n"}});
        QString arguments = QString::fromLatin1(c.arguments);
        // Finds the blank after the option, so that the place lands between option and type name:
        // "--extract-superclass Base" becomes "--extract-superclass p/Box.java:3:15 Base".
        // Starting at 3 merely skips the dashes.
        const int space = int(arguments.indexOf(QLatin1Char(' '), 3));
        arguments.insert(space, QStringLiteral(" p/Box.java:3:15"));
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + arguments, &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        EXPECT_TRUE(read(QStringLiteral("p/Box.java")).contains(c.newHeader)) << read(QStringLiteral("p/Box.java")).toStdString();
        const QString typeFile = arguments.contains(QLatin1String("--extract-interface")) ? QStringLiteral("p/I.java") : QStringLiteral("p/Base.java");
        EXPECT_TRUE(read(typeFile).contains(c.typeHeader)) << read(typeFile).toStdString();
        compiles();
    }
}

// When both names are chosen, the declaration moves unsplit. When one is chosen, both files get a
// complete declaration with modifier, type and the initializer that belongs to the name. sum()
// stays in Box and still compiles, because the fields are protected and inherited.
TEST_F(SmallProjectTest, DeclaratorsOfOneDeclarationMoveTogetherOrAlone)
{
    struct Case
    {
        const char* members;
        // Null when nothing of the declaration stays.
        const char* kept;  // in Box
        const char* moved; // in Base
    };
    const Case cases[] = {
        {"a,b", nullptr, "    protected int a = 1, b = 2;\n"}, // one piece
        {"b", "    protected int a = 1;\n", "    protected int b = 2;\n"},
        {"a", "    protected int b = 2;\n", "    protected int a = 1;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        project({{QStringLiteral("p/Box.java"), "package p;\n\npublic class Box {\n    protected int a = 1, b = 2;\n\n    public int sum() {\n        return a + b;\n    }\n}\n"}});
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply --extract-superclass p/Box.java:3:15 Base --members ") + QLatin1String(c.members), &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        const QByteArray box = read(QStringLiteral("p/Box.java"));
        EXPECT_FALSE(box.contains("protected int a = 1, b = 2;")) << box.toStdString();
        if (c.kept) {
            EXPECT_TRUE(box.contains(c.kept)) << box.toStdString();
        }
        EXPECT_TRUE(read(QStringLiteral("p/Base.java")).contains(c.moved)) << read(QStringLiteral("p/Base.java")).toStdString();
        compiles();
    }
}

// Declarators moved side by side: their deletions overlap on the comma between them and are
// merged, so the class keeps exactly the others and no moved field is declared twice.
TEST_F(SmallProjectTest, SomeDeclaratorsOfOneDeclarationLeaveExactlyTheOthers)
{
    struct Case
    {
        const char* members;
        const char* kept;    // in Box
        // Null where the two deletions are apart, as with count and extra around total; the
        // preview is then not checked.
        const char* removed; // as the preview lists it
    };
    // A declarator leaves together with one comma. With count alone it is the comma behind it,
    // which leaves "total = 3, extra"; with total alone it is the one before, which leaves "count,
    // extra". Keeping either comma would not compile.
    const Case cases[] = {
        {"count,total", "    protected int extra;\n", "<s>total = 3,</s>"},
        {"total,extra", "    protected int count;\n", "<s>, total = 3</s>"},
        {"count,extra", "    protected int total = 3;\n", nullptr},
        {"total", "    protected int count, extra;\n", "<s>, total = 3</s>"},
        {"count", "    protected int total = 3, extra;\n", "<s>count,</s>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        project({{QStringLiteral("p/Box.java"), "package p;\n\npublic class Box {\n    protected int count, total = 3, extra;\n\n"
                                                "    public int sum() {\n        return count + total + extra;\n    }\n}\n"}});
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply --extract-superclass p/Box.java:3:15 Base --members ") + QLatin1String(c.members), &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        const QByteArray box = read(QStringLiteral("p/Box.java"));
        EXPECT_TRUE(box.contains(c.kept)) << box.toStdString();
        const QByteArray base = read(QStringLiteral("p/Base.java"));
        for (const QString& name : QString::fromLatin1(c.members).split(QLatin1Char(','))) {
            EXPECT_TRUE(base.contains(" " + name.toUtf8())) << base.toStdString();
            // The pattern can't run past a semicolon or line end, so it sees only field
            // declarations and not the names used in sum(). The word boundaries keep a name from
            // matching inside a longer one.
            EXPECT_FALSE(QRegularExpression(QStringLiteral("protected int[^;\\n]*\\b%1\\b").arg(name)).match(QString::fromUtf8(box)).hasMatch())
                << name.toStdString() << "\n" << box.toStdString();
        }
        if (c.removed) {
            EXPECT_TRUE(output.contains(QLatin1String(c.removed))) << output.toStdString();
        }
        compiles();
    }
}

// Runs the same extraction on a source with LF and on one with CRLF; the created file must follow
// the source it was extracted from, not the platform.
TEST_F(SmallProjectTest, TheNewFileTakesTheEditorsLineEnds)
{
    for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
        // The length, 1 or 2, tells the two runs apart in a failure message.
        SCOPED_TRACE(eol.size());
        QByteArray text = "package p;\n\nimport java.util.List;\n\npublic class Box {\n    public List<String> l() {\n        return null;\n    }\n}\n";
        text.replace("\n", eol);
        project({{QStringLiteral("p/Box.java"), text}});
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply --extract-interface p/Box.java:5:14 I --members l"), &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        const QByteArray created = read(QStringLiteral("p/I.java"));
        // Equal counts mean that no line feed stands without its carriage return. For LF the two
        // counts are the same by definition, so this matters for the CRLF run.
        EXPECT_EQ(created.count('\n'), created.count(eol)) << created.toStdString();
        EXPECT_TRUE(created.contains("import java.util.List;" + eol + eol + "interface I {" + eol + "    public List<String> l();" + eol + "}" + eol));
        compiles();
    }
}

// B and C extend A directly, D only through B, and E not at all. Place 4:16 is the name m in A.
// The first run is a preview and must not write; the second applies the same request.
TEST_F(SmallProjectTest, PushDownCopiesIntoEachDirectSubclassAndRemovesOnceWithoutRecord)
{
    project({{QStringLiteral("p/A.java"), "package p;\n\npublic class A {\n    public int m() {\n        return 7;\n    }\n}\n"},
             {QStringLiteral("p/B.java"), "package p;\n\nclass B extends A {\n}\n"},
             {QStringLiteral("p/C.java"), "package p;\n\nclass C extends A {\n    int n() {\n        return 1;\n    }\n}\n"},
             {QStringLiteral("p/D.java"), "package p;\n\nclass D extends B {\n}\n"},
             {QStringLiteral("p/E.java"), "package p;\n\nclass E {\n}\n"}});
    int exitCode = -1;
    QString output = run(QStringLiteral("--push-down p/A.java:4:16"), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_TRUE(output.startsWith(QLatin1String("push-down "))) << output.toStdString();
    EXPECT_EQ(original, files()) << "written only with --apply";
    output = run(QStringLiteral("--apply --push-down p/A.java:4:16"), &exitCode);
    EXPECT_EQ(0, exitCode) << output.toStdString();
    EXPECT_EQ(QByteArray("package p;\n\npublic class A {\n}\n"), read(QStringLiteral("p/A.java")));
    EXPECT_EQ(QByteArray("package p;\n\nclass B extends A {\n    public int m() {\n        return 7;\n    }\n}\n"), read(QStringLiteral("p/B.java")));
    // In a class that already has members the copy goes behind the last one; B, which had none,
    // gets it as its whole body.
    EXPECT_TRUE(read(QStringLiteral("p/C.java")).contains("    }\n    public int m() {\n        return 7;\n    }\n}\n")) << read(QStringLiteral("p/C.java")).toStdString();
    // D needs no copy, since it inherits m from B.
    EXPECT_EQ(original.at(QStringLiteral("p/D.java")), read(QStringLiteral("p/D.java")));
    EXPECT_EQ(original.at(QStringLiteral("p/E.java")), read(QStringLiteral("p/E.java")));
    EXPECT_TRUE(QDir(jrefactor::backupRoot(dir.path())).isEmpty()) << "no backups, no undo record";
    compiles();
}

// The caret is on the keyword in the third line, so a type is found there, but neither kind can
// extend a class in Java. The whole output is compared, so nothing may be printed besides the
// message.
TEST_F(SmallProjectTest, AnEnumOrAnInterfaceTakesNoSuperclass)
{
    for (const char* header : {"public enum Box", "public interface Box"}) {
        SCOPED_TRACE(header);
        project({{QStringLiteral("p/Box.java"), QByteArray("package p;\n\n") + header + " {\n}\n"}});
        int exitCode = -1;
        EXPECT_EQ(QStringLiteral("message Please select inside a class.\n"), run(QStringLiteral("--extract-superclass p/Box.java:3:9 Base"), &exitCode));
        EXPECT_EQ(1, exitCode);
        EXPECT_EQ(original, files());
    }
}

// Every position of the declarators that leave a declaration of several (first, middle, last,
// some, all), with and without initializers, with array initializers and with dimensions after
// the name: what stays is exactly the other declarators, the superclass declares each moved
// one with its exact type (javap), javac compiles both and undo restores every byte.
TEST_F(SmallProjectTest, DeclaratorTableKeepsTypesAndTheOtherDeclarators)
{
    struct Case
    {
        const char* members;
        // Compared with their indentation and line end, so a declaration with a name too many or a
        // lost initializer doesn't match.
        std::vector<const char*> kept;  // declarations in Box afterwards
        std::vector<const char*> moved; // declarations in Base
        // These catch dimensions attached to the wrong name. In "long[][] l, m[], n" only m has
        // three: it must appear as long[][][] m, while n stays long[][].
        std::vector<const char*> types; // fields of Base as javap prints them
    };
    // Each case moves declarators of several declarations at once.
    const Case cases[] = {
        {"p,r,a,c,arr,x,m,n", // first and last; around the middle; first of three; first of two; last two
         {"    protected int q;\n", "    String b;\n", "    int[] brr, crr = new int[] {3};\n", "    int y;\n", "    long[][] l;\n"},
         {"    protected int p;\n", "    protected int r;\n", "    String a = \"a\";\n", "    String c = \"c\";\n", "    int[] arr = {1, 2};\n",
          "    int x[];\n", "    long[][] m[] = {{{1L}}};\n", "    long[][] n = {{2L}, {}};\n"},
         {"protected int p;", "protected int r;", "java.lang.String a;", "java.lang.String c;", "int[] arr;", "int[] x;", "long[][][] m;", "long[][] n;"}},
        {"q,b,brr,y,l", // middles; last of two; first before dimensions after a name
         {"    protected int p, r;\n", "    String a = \"a\", c = \"c\";\n", "    int[] arr = {1, 2}, crr = new int[] {3};\n", "    int x[];\n",
          "    long[][] m[] = {{{1L}}}, n = {{2L}, {}};\n"},
         {"    protected int q;\n", "    String b;\n", "    int[] brr;\n", "    int y;\n", "    long[][] l;\n"},
         {"protected int q;", "java.lang.String b;", "int[] brr;", "int y;", "long[][] l;"}},
        {"p,crr", // first; last with an array creation
         {"    protected int q, r;\n", "    int[] arr = {1, 2}, brr;\n"},
         {"    protected int p;\n", "    int[] crr = new int[] {3};\n"},
         {"protected int p;", "int[] crr;"}},
        {"r,arr,crr,b,n", // last; first and last around a kept one
         {"    protected int p, q;\n", "    int[] brr;\n", "    String a = \"a\", c = \"c\";\n", "    long[][] l, m[] = {{{1L}}};\n"},
         {"    protected int r;\n", "    int[] arr = {1, 2};\n", "    int[] crr = new int[] {3};\n", "    String b;\n", "    long[][] n = {{2L}, {}};\n"},
         {"protected int r;", "int[] arr;", "int[] crr;", "java.lang.String b;", "long[][] n;"}},
        {"p,q,r,arr,brr,crr,x,y", // all: each declaration as one piece
         {"    String a = \"a\", b, c = \"c\";\n"},
         {"    protected int p, q, r;\n", "    int[] arr = {1, 2}, brr, crr = new int[] {3};\n", "    int x[], y;\n"},
         {"protected int p;", "protected int q;", "protected int r;", "int[] arr;", "int[] brr;", "int[] crr;", "int[] x;", "int y;"}},
    };
    // sum() mentions every field, so compiling proves that each moved one is still reachable from
    // Box and has a fitting type. The code is only compiled, never run, so it doesn't matter that
    // some of the fields are null.
    const QByteArray box = "package p;\n\npublic class Box {\n"
                           "    protected int p, q, r;\n"
                           "    String a = \"a\", b, c = \"c\";\n"
                           "    int[] arr = {1, 2}, brr, crr = new int[] {3};\n"
                           "    int x[], y;\n"
                           "    long[][] l, m[] = {{{1L}}}, n = {{2L}, {}};\n\n"
                           "    public int sum() {\n"
                           "        return p + q + r + a.length() + c.length() + arr.length + crr.length + y + m.length + n.length + (b + brr + x + l).length();\n"
                           "    }\n}\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        project({{QStringLiteral("p/Box.java"), box}});
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply --extract-superclass p/Box.java:3:15 Base --members ") + QLatin1String(c.members), &exitCode);
        ASSERT_EQ(0, exitCode) << output.toStdString();
        const QByteArray changed = read(QStringLiteral("p/Box.java"));
        const QByteArray base = read(QStringLiteral("p/Base.java"));
        // What stays: the other declarators, and no declaration of a moved one.
        for (const char* kept : c.kept)
            EXPECT_TRUE(changed.contains(kept)) << kept << "\n" << changed.toStdString();
        // Searches only the text before sum(), which uses all the names. A name must follow a
        // blank or comma and end at a word boundary, so r is not found in brr, n not in new, and a
        // not in its own initializer "a".
        for (const QString& name : QString::fromLatin1(c.members).split(QLatin1Char(',')))
            EXPECT_FALSE(QRegularExpression(QStringLiteral("^    [^\\n]*[ ,]%1\\b[^\\n(]*;$").arg(name), QRegularExpression::MultilineOption)
                             .match(QString::fromUtf8(changed.left(changed.indexOf("public int sum"))))
                             .hasMatch())
                << name.toStdString() << "\n" << changed.toStdString();
        for (const char* moved : c.moved)
            EXPECT_TRUE(base.contains(moved)) << moved << "\n" << base.toStdString();
        // Fatal, because javap below would otherwise have no up-to-date class to describe.
        ASSERT_TRUE(compiles());
        const QString fields = javap(QStringLiteral("p.Base"));
        for (const char* type : c.types)
            EXPECT_TRUE(fields.contains(QLatin1String(type))) << type << "\n" << fields.toStdString();
        EXPECT_EQ(0, (run(QStringLiteral("--undo"), &exitCode), exitCode));
        EXPECT_EQ(original, files());
    }
}
