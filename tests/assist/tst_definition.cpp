// Go to definition from the engine: a project member opens its file, a JDK member its entry of
// the JDK's src.zip read-only with the caret on the name found again, a jar class without
// sources a generated prototype, a package nothing.

#include "AssistFixture.h"

#include "assist/DeclarationOpener.h"
#include "assist/NavigationHost.h"

#include "codemodel/SymbolsLockState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks go-to-definition both as a whole command and in its steps. A marked string holds '|'
// where the caret stands; the engine resolves the symbol there, DeclarationOpener turns it into a
// place, and the outcome reaches a recording NavigationHost that the test reads back. The host has
// to be set before goToDefinition is called. The engine takes lines and columns counted from 0,
// while the places it opens are counted from 1. Host, request block, engine and recorder are built
// anew for each case, so no result carries over.
struct DefinitionData
{
    // The macro has to expand to a string literal, because it is joined with "/complete" at
    // compile time.
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/complete"); }
};

// Adds no members of its own; the project and caretOf used in the tests come from the suite, which
// is instantiated with the data folder above.
class DefinitionTest : public assisttest::AssistSuite<DefinitionData>
{
};

// Relative to the project's root; the same key fetches the text, the parsed file and the caret
// offsets.
const QString shapes = QStringLiteral("p/Shapes.java");

// Records what the engine asks of the application.
class RecordingNavigation : public NavigationHost
{
public:
    // Appends instead of overwriting, so a command that set two points would fail the comparisons
    // with exactly one.
    void addNavigationPoint(int line) override { points.push_back(line); }
    // Records a writable file of the project. The text member is left alone here, so atCaret has
    // nothing to return after this call.
    bool openSourceAt(const QString& path, int line, int column) override
    {
        opened = path;
        readOnly = false;
        // The parameters hide the members of the same name, so this-> is needed for the assignment
        // to reach the recorder.
        this->line = line;
        this->column = column;
        return true;
    }
    // Records a generated or archived text. The title goes into the same member as a file's path,
    // so one comparison serves both ways of opening; readOnly tells which was used.
    bool openReadOnlyText(const QString& title, const QString& text, int line, int column) override
    {
        opened = title;
        this->text = text;
        readOnly = true;
        this->line = line;
        this->column = column;
        return true;
    }
    // The same JDK as in the direct calls of DeclarationOpener, so both ways search the same
    // source archive.
    QString jdkHome() const override { return jdkproject::jdkHome(); }

    std::vector<int> points;
    QString opened;
    QString text;
    bool readOnly = false;
    // Lines count from 1, so 0 means that nothing was opened and makes atCaret return an empty
    // string.
    int line = 0;
    int column = 0;

    // The text of the opened entry from the caret to the end of its line.
    std::string atCaret() const
    {
        // Splits at the line feed alone: in a text with CRLF ends the carriage return stays at the
        // end of the line, which does not disturb a comparison of the start.
        const QStringList lines = text.split(QLatin1Char('\n'));
        if (line < 1 || line > lines.size())
            return std::string();
        return lines[line - 1].mid(column - 1).toStdString();
    }
};

TEST_F(DefinitionTest, DeclarationsOpenWhereTheyAreWritten)
{
    struct Case
    {
        const char* marked;
        const char* opened; // the end of the path or entry; "" for nothing
        bool readOnly;
        const char* atCaret; // the start of the text at the caret
    };
    // The caret's context picks the declaration: after "new" the name ArrayList leads to the
    // constructor, "ArrayList() {", while Collections as a qualifier leads to the class,
    // "Collections {". "arr[0].|length()" needs the element type of the array to arrive at String.
    const Case cases[] = {
        {"s.|next().reset()", "p/Shapes.java", false, ""},
        {"n = |twice(n)", "p/Helper.java", false, ""},
        {"all.|add(label)", "/java/util/List.java", true, "add(E e)"},
        {"new |ArrayList<String>()", "/java/util/ArrayList.java", true, "ArrayList() {"},
        {"arr[0].|length()", "/java/lang/String.java", true, "length() {"},
        {"java.util.|Collections.emptyList", "/java/util/Collections.java", true, "Collections {"},
        {"|java.util.Collections", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        TextCompletionHost host(project->text(shapes), project->file(shapes));
        // Declared before the engine, which is given its address, so that it is destroyed after
        // it.
        EditorAutoCodeCompletion::RequestBlock block;
        EditorAutoCodeCompletion engine(&block, &host);
        RecordingNavigation navigation;
        engine.setNavigationHost(&navigation);
        const int caret = caretOf(shapes, c.marked);
        // A marked text that is not found gives a negative offset; the test ends here before that
        // is turned into a line and column.
        ASSERT_GE(caret, 0);
        engine.goToDefinition(host.lineOf(caret, true), host.columnOf(caret, true));
        // Back returns to where the command was given.
        EXPECT_EQ(std::vector<int>{host.lineOf(caret, true)}, navigation.points);
        // Tests the first character, since the pointer itself is never null: an empty literal
        // stands for a case that opens nothing. Otherwise only the end is compared, because the
        // folders in front depend on the machine and the JDK module.
        if (*c.opened)
            EXPECT_TRUE(navigation.opened.endsWith(QString::fromLatin1(c.opened))) << navigation.opened.toStdString();
        else
            EXPECT_TRUE(navigation.opened.isEmpty()) << navigation.opened.toStdString();
        EXPECT_EQ(c.readOnly, navigation.readOnly);
        if (c.readOnly) {
            // rfind from position 0 can match only at index 0, so this is a test for "starts
            // with"; any other text gives npos.
            EXPECT_EQ(0u, navigation.atCaret().rfind(c.atCaret, 0)) << navigation.atCaret();
        }
    }
}

TEST_F(DefinitionTest, ProjectMembersKeepTheirDeclarationPlace)
{
    TextCompletionHost host(project->text(shapes), project->file(shapes));
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    // Resolves the symbol without the navigation host, so that the place itself can be examined
    // and not only what was opened.
    const LSymbolRef symbol = AssistAtCaret::symbolAt(engine, host, caretOf(shapes, "s.|next().reset()"));
    const DeclarationPlace place = DeclarationOpener::locate(symbol, jdkproject::jdkHome());
    EXPECT_EQ(DeclarationPlace::SourceFile, place.kind);
    // The place is that of the name, not of the declaration's first modifier: the mark stands
    // behind "public Shapes ".
    EXPECT_EQ(project->position(shapes, "public Shapes |next()"), std::make_pair(place.line, place.column));
}

TEST_F(DefinitionTest, TheJdkArchiveIsLibSrcZipAndEntriesAreFoundBySuffix)
{
    const QString archive = DeclarationOpener::sourceArchive(jdkproject::jdkHome());
    // The lookups below read this archive, so the test stops if it was not found.
    ASSERT_TRUE(archive.endsWith(QStringLiteral("/lib/src.zip"))) << archive.toStdString();
    QString text;
    // The suffix lacks the module folder; the search returns the full entry name with "java.base/"
    // in front and fills text with the entry's contents.
    EXPECT_EQ("java.base/java/util/List.java", DeclarationOpener::findEntryBySuffix(archive, QStringLiteral("java/util/List.java"), &text).toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("public interface List<E>")));
    // Only whole path components: "il/List.java" is no suffix of a component boundary.
    EXPECT_EQ("", DeclarationOpener::findEntryBySuffix(archive, QStringLiteral("il/List.java"), nullptr).toStdString());
    // A folder that does not exist yields an empty path and no error.
    EXPECT_EQ("", DeclarationOpener::sourceArchive(QStringLiteral("/nonexistent")).toStdString());
}

TEST_F(DefinitionTest, DeclarationsAreFoundAgainByNameAndParameterTypes)
{
    // Each declaration has its own line, so the expected line tells which overload was taken.
    const QString text = QStringLiteral("package a;\nclass C {\n  int f;\n  C() {}\n  C(int x) {}\n  void m(String s) {}\n"
                                        "  void m(java.util.List<String> l, int[] n) {}\n  static class In { int g; }\n}\n");
    struct Case
    {
        DeclarationKey::MemberKind kind;
        const char* classes;
        // Constructors carry the class file name "<init>", although the text shows the class's
        // name; the search has to translate it.
        const char* member;
        // Simple type names without qualifier, type arguments or brackets: "List" and "int" match
        // "java.util.List<String> l, int[] n". An empty list selects the constructor without
        // parameters.
        QStringList parameters;
        int line;
        int column;
    };
    const Case cases[] = {
        {DeclarationKey::Class, "C", "", {}, 2, 7},
        {DeclarationKey::Field, "C", "f", {}, 3, 7},
        {DeclarationKey::Constructor, "C", "<init>", {}, 4, 3},
        {DeclarationKey::Constructor, "C", "<init>", {QStringLiteral("int")}, 5, 3},
        {DeclarationKey::Method, "C", "m", {QStringLiteral("String")}, 6, 8},
        {DeclarationKey::Method, "C", "m", {QStringLiteral("List"), QStringLiteral("int")}, 7, 8},
        {DeclarationKey::Field, "C.In", "g", {}, 8, 25},
    };
    for (const Case& c : cases) {
        DeclarationKey key;
        // Set by hand, since this key is filled in directly and not derived from a symbol.
        key.valid = true;
        key.packageName = QStringLiteral("a");
        // Outermost class first: "C.In" becomes the list C, In.
        key.classNames = QString::fromLatin1(c.classes).split(QLatin1Char('.'));
        key.kind = c.kind;
        key.memberName = QString::fromLatin1(c.member);
        key.parameterTypes = c.parameters;
        // Reset in each case, so a search that writes nothing cannot pass with the place of the
        // case before.
        int line = 0;
        int column = 0;
        EXPECT_TRUE(DeclarationOpener::findInText(text, key, line, column)) << c.member;
        EXPECT_EQ(std::make_pair(c.line, c.column), std::make_pair(line, column)) << c.classes << ' ' << c.member;
        // Holds for "C.In" too: a nested class is looked for in the file of its outermost class.
        EXPECT_EQ("a/C.java", key.entryName().toStdString());
    }
}

// Classes of a jar without sources open a prototype generated from the class file, read-only,
// with the caret on the member's name in it; a class of the default package without sources
// and a package open nothing.
TEST(DefinitionWithoutSourcesTest, JarClassesOpenAPrototypeAndDefaultPackageClassesNothing)
{
    // Declared before the project that has the jar on its class path, so the folder is removed
    // only after the project is gone.
    QTemporaryDir libDir;
    QString messages;
    ASSERT_TRUE(fixtures::compileSources(libDir.path(),
                                         {{QStringLiteral("lib/Lib.java"), "package lib; public class Lib { public int count;"
                                                                           " public Lib(int start) { count = start; }"
                                                                           " public static int twice(int v) { return 2 * v; }"
                                                                           " public String name(java.io.File f, int n) { return null; } }"},
                                          {QStringLiteral("Dflt.java"), "public class Dflt { public static int one() { return 1; } }"}},
                                         &messages))
        << messages.toStdString();
    const QString jar = libDir.filePath(QStringLiteral("lib.jar"));
    // Packs the two class files alone, so the jar offers no source and a prototype has to be
    // generated.
    ASSERT_TRUE(fixtures::makeJar(jar, libDir.path() + QStringLiteral("/classes"), {QStringLiteral("lib/Lib.class"), QStringLiteral("Dflt.class")}));
    jdkproject::JdkProject project({}, {jar});
    // Lies in the default package, because Java lets no class of a named package refer to Dflt.
    project.write(QStringLiteral("Use.java"), "class Use { int f() { lib.Lib l = new lib.Lib(1); l.name(null, 2);"
                                              " return lib.Lib.twice(Dflt.one()) + l.count; } }");
    // Compiling first proves that the marked expressions are valid Java, so a failing case cannot
    // be blamed on the text.
    ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
    project.parseAll();
    const QString use = QStringLiteral("Use.java");
    struct Case
    {
        const char* marked;
        const char* opened;  // the prototype's title; "" for nothing
        const char* atCaret; // the start of the text at the caret
    };
    // The titles and texts come from the class file: the parameter v of twice appears as a1,
    // numbering starts at 1 and goes on with a2, File loses its package, and the superclass Object
    // is written out.
    const Case cases[] = {
        {"lib.Lib.|twice", "lib/Lib.java", "twice(int a1) {"},
        {"l.|name(", "lib/Lib.java", "name(File a1, int a2) {"},
        {"l.|count", "lib/Lib.java", "count;"},
        {"new lib.|Lib(1)", "lib/Lib.java", "Lib(int a1) {"},
        {"lib.|Lib.twice", "lib/Lib.java", "Lib extends Object {"},
        {"Dflt.|one()", "", ""},
        {"|Dflt.one()", "", ""},
        {"|lib.Lib.twice", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        TextCompletionHost host(project.text(use), project.file(use));
        EditorAutoCodeCompletion::RequestBlock block;
        EditorAutoCodeCompletion engine(&block, &host);
        const std::pair<int, int> at = project.position(use, c.marked);
        ASSERT_NE(0, at.first);
        {
            // Held while the symbol is resolved and located. The symbol is declared after the lock
            // and so released before it, and the block ends before goToDefinition runs.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            const LSymbolRef symbol = engine.symbolAt(at.first - 1, at.second - 1);
            // The package case is exempt from having a symbol. The conversion to std::string makes
            // this compare the characters and not two addresses.
            if (std::string(c.marked) != "|lib.Lib.twice") {
                EXPECT_TRUE(symbol); // resolved, only without a source
            }
            const DeclarationPlace place = DeclarationOpener::locate(symbol, jdkproject::jdkHome());
            EXPECT_EQ(*c.opened ? DeclarationPlace::Prototype : DeclarationPlace::None, place.kind);
            // Without a JDK the class path is unknown: no prototype either.
            EXPECT_EQ(DeclarationPlace::None, DeclarationOpener::locate(symbol, QString()).kind);
        }
        RecordingNavigation navigation;
        engine.setNavigationHost(&navigation);
        engine.goToDefinition(at.first - 1, at.second - 1);
        // Holds for the cases that open nothing as well: the command's starting place is recorded
        // either way.
        EXPECT_EQ(1u, navigation.points.size());
        // Compared in full, since a prototype's title is the plain entry name with no
        // machine-dependent folder in front.
        EXPECT_EQ(c.opened, navigation.opened.toStdString());
        if (*c.opened) {
            EXPECT_TRUE(navigation.readOnly);
            EXPECT_TRUE(navigation.text.startsWith(QStringLiteral("/*\r\n * Source file not found\r\n")));
            EXPECT_EQ(0u, navigation.atCaret().rfind(c.atCaret, 0)) << navigation.atCaret();
        }
    }
}

} // namespace
