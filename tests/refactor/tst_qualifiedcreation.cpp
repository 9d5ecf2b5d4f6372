// Qualified class instance creation (expr.new Inner(...)): the created class is a member class of
// the qualifier's type, whatever the qualifier (a local, a field chain, a call, a new object,
// this, Outer.this, a subclass that inherits the member class, a type variable, a cast, an array
// element, a conditional), with type arguments and with an
// anonymous body, and the qualified superclass constructor call outer.super(...) of a subclass
// of a member class. Rename of the class, from its declaration or from a creation site, reaches
// every such site and leaves a same-named member class of another class alone; a signature
// change of its constructor rewrites every such call; find references and go to definition
// reach them too. Each change compiles, prints what it printed, and undo restores every byte.

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include "support/TestProcess.h"

namespace {

class QualifiedCreationTest : public jrefactor::AppFolderTest
{
protected:
    void SetUp() override
    {
        copyApp(QStringLiteral(QUENDRAIL_TEST_DATA "/qualifiednew/app"));
    }
    // javaparse's answer lines for a command at a place.
    QStringList javaparse(const QString& command, const QString& place)
    {
        TestProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(QUENDRAIL_BIN_DIR "/javaparse"), QStringList{command, place} + sources);
        EXPECT_TRUE(process.waitForFinished(120000));
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(QualifiedCreationTest, EveryQualifiedCreationReachesTheMemberClassOfItsQualifier)
{
    struct Row
    {
        const char* arguments;
        Expected expected;
    };
    // Outer<T>.Inner is created from Main through a local, a call, an anonymous class, a
    // subclass, a field and a call on a field; Other has an Inner of its own and creates
    // Outer's too.
    const Expected renamedInner{
        {"Main.java", "= o.new Renamed();"},         {"Main.java", "= outer().new Renamed(2);"},
        {"Main.java", "= o.new Renamed(4) {"},       {"Main.java", "= new Sub().new Renamed(7);"},
        {"Main.java", "= h.outer.new Renamed(8);"},  {"Main.java", "= h.outer().new Renamed(9);"},
        {"Outer.java", "Outer.this.new Renamed(3)"}, {"Outer.java", "this.new Renamed();"},
        {"Other.java", "o.new Renamed(1).get() + new Inner().get()"}, {"Ext.java", "extends Outer<String>.Renamed {"},
        {"Gen.java", "o.new Renamed(5)"},           {"Gen.java", "x).new Renamed(6)"},
        {"Gen.java", "xs[0].new Renamed(7)"},       {"Gen.java", "(b ? x : y).new Renamed(8)"}};
    const Expected addedToInner{
        {"Main.java", "= outer().new Inner(2, 0);"}, {"Main.java", "= o.new Inner(4, 0) {"},
        {"Main.java", "= new Sub().new Inner(7, 0);"}, {"Main.java", "= h.outer.new Inner(8, 0);"},
        {"Main.java", "= h.outer().new Inner(9, 0);"}, {"Outer.java", "Outer.this.new Inner(3, 0)"},
        {"Other.java", "o.new Inner(1, 0).get() + new Inner().get()"}, {"Main.java", "= o.new Inner();"},
        {"Ext.java", "o.super(11, 0);"}, {"Gen.java", "o.new Inner(5, 0)"}, {"Gen.java", "x).new Inner(6, 0)"},
        {"Gen.java", "xs[0].new Inner(7, 0)"}, {"Gen.java", "(b ? x : y).new Inner(8, 0)"}};
    const Row rows[] = {
        {"--rename app/Outer.java:10:18 Renamed", renamedInner},
        // From a creation site: the constructor there stands for its class.
        {"--rename app/Main.java:12:37 Renamed", renamedInner},
        {"--rename app/Other.java:5:18 Renamed", {{"Other.java", "o.new Inner(1).get() + new Renamed().get()"}}},
        {"--rename app/Outer.java:26:18 Knot", {{"Main.java", "= o.new Knot<Long>(5L);"}, {"Main.java", "Outer<String>.Knot<Long> n"}}},
        {"--signature app/Outer.java:17:16 --params 'x;+int extra=0'", addedToInner},
        {"--signature app/Main.java:21:37 --params 'x;+int extra=0'", addedToInner},
    };
    const QByteArray before = compileAndRun();
    ASSERT_FALSE(before.isEmpty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        int exitCode = -1;
        const QString output = run(QStringLiteral("--apply ") + QString::fromLatin1(row.arguments), &exitCode);
        expectAppliedAndUndone(exitCode, output, row.expected, before);
    }
}

TEST_F(QualifiedCreationTest, FindReferencesAndGoToDefinitionReachTheQualifiedCreations)
{
    // Go to definition from each creation site: the constructor the arguments choose.
    const std::pair<const char*, const char*> definitions[] = {
        {"app/Main.java:11:39", "app/Outer.java:13:16"}, {"app/Main.java:12:37", "app/Outer.java:17:16"},
        {"app/Main.java:13:44", "app/Outer.java:29:16"}, {"app/Main.java:14:31", "app/Outer.java:17:16"},
        {"app/Main.java:20:39", "app/Outer.java:17:16"}, {"app/Main.java:22:39", "app/Outer.java:17:16"},
        {"app/Other.java:12:22", "app/Outer.java:17:16"}, {"app/Other.java:12:43", "app/Other.java:5:18"},
        {"app/Gen.java:6:22", "app/Outer.java:17:16"},    {"app/Gen.java:18:32", "app/Outer.java:17:16"},
    };
    for (const auto& [place, target] : definitions) {
        SCOPED_TRACE(place);
        EXPECT_EQ(target, javaparse(QStringLiteral("--definition"), QString::fromLatin1(place)).join(QLatin1Char('|')).toStdString());
    }
    // Find references of the constructor (the count line aside): every creation that calls it.
    QStringList references = javaparse(QStringLiteral("--references"), QStringLiteral("app/Outer.java:17:16"));
    ASSERT_FALSE(references.isEmpty());
    references.removeLast();
    EXPECT_EQ("app/Ext.java:7:16|app/Gen.java:6:22|app/Gen.java:10:35|app/Gen.java:14:26|app/Gen.java:18:32|"
              "app/Main.java:12:37|app/Main.java:14:31|app/Main.java:20:39|app/Main.java:21:37|app/Main.java:22:39|"
              "app/Other.java:12:22|app/Outer.java:14:17|app/Outer.java:17:16|app/Outer.java:40:35",
              references.join(QLatin1Char('|')).toStdString());
    // Other's own Inner: its declaration and its one unqualified creation, not Outer's.
    references = javaparse(QStringLiteral("--references"), QStringLiteral("app/Other.java:5:18"));
    ASSERT_FALSE(references.isEmpty());
    references.removeLast();
    EXPECT_EQ("app/Other.java:5:18|app/Other.java:12:43", references.join(QLatin1Char('|')).toStdString());
}
