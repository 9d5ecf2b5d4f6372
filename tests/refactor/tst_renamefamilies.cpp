// Rename knows a method's whole family or refuses: a method marked @Override in a class whose
// supertype cannot be found (no class path for it) is refused, by Change Method Signature as
// well, with a message naming that type, since the methods it overrides cannot change with it;
// a generic method's own type variables take any argument, so renaming one raises no false
// error line about its calls, and the renamed program compiles and prints what it printed.
// Undo gives every byte back.

#include "JRefactorRun.h"
#include "JavaFixtureFolder.h"
#include "MarkedPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Runs the command-line refactoring tool on a one-file Java program and checks that it either
// refuses a method rename or carries it out completely. Each row supplies the source, the marked
// method, the new name and the expected refusal, if any. The test writes the source, turns the
// mark into a file:line:column argument and starts the tool. A refused row must leave the file as
// it was. An applied row must print the same as before, and a second run of the tool then undoes
// it.
struct Row
{
    const char* what;
    QByteArray source;  // app/Main.java
    const char* method; // the renamed method's name, marked
    // Also serves as the name of the test instance, so it must be unique among the rows. That is
    // why the two rows with the same Handler source use different new names.
    const char* newName;
    const char* refusal; // the message; null: applied
    bool signature = false; // the new name given through Change Method Signature
};

// The message names the supertype as the source writes it: Handler where it is imported,
// missing.Servlet where it is qualified. In the Servlet row the unknown type is two steps up,
// above Middle, and the annotation is written with its package. In the last row the mark is on the
// override in Sub, so Base.make must be found from below.
const Row Rows[] = {
    {"an interface of no known package",
     "package app;\n\nimport missing.Handler;\n\npublic class Main implements Handler {\n    @Override\n    public void handle(String s) {\n"
     "        System.out.println(s);\n    }\n\n    public static void main(String[] args) {\n        new Main().handle(\"x\");\n    }\n}\n",
     "void |handle(", "process",
     "handle is marked @Override, but its class's supertype Handler cannot be found, so the methods it overrides cannot be known."},
    {"an interface of no known package, through the signature change",
     "package app;\n\nimport missing.Handler;\n\npublic class Main implements Handler {\n    @Override\n    public void handle(String s) {\n"
     "        System.out.println(s);\n    }\n\n    public static void main(String[] args) {\n        new Main().handle(\"x\");\n    }\n}\n",
     "void |handle(", "handleSignature",
     "handle is marked @Override, but its class's supertype Handler cannot be found, so the methods it overrides cannot be known.", true},
    {"a superclass of a supertype that cannot be found",
     "package app;\n\nclass Middle extends missing.Servlet {\n}\n\npublic class Main extends Middle {\n"
     "    @java.lang.Override\n    protected void service(String s) {\n        System.out.println(s);\n    }\n\n"
     "    public static void main(String[] args) {\n        new Main().service(\"x\");\n    }\n}\n",
     "void |service(", "serve",
     "service is marked @Override, but its class's supertype missing.Servlet cannot be found, so the methods it overrides cannot be known."},
    {"a generic method and its generic override",
     "package app;\n\npublic class Main {\n    static class Base {\n        <U> U make(U u) {\n            return u;\n        }\n    }\n\n"
     "    static class Sub extends Base {\n        @Override\n        <V> V make(V v) {\n            System.out.println(\"sub\");\n            return v;\n        }\n    }\n\n"
     "    public static void main(String[] args) {\n        Base b = new Sub();\n        System.out.println(b.make(\"g\"));\n"
     "        System.out.println(new Sub().make(3));\n        System.out.println(new Base().make(4L));\n    }\n}\n",
     "<V> V |make(", "create", nullptr},
};

class RenameFamiliesTest : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(jrefactor::toolPath())); }

    QString run(const QString& arguments, int* exitCode)
    {
        return jrefactor::run(dir.path(), arguments, {QStringLiteral("app/Main.java")}, exitCode);
    }
    std::map<QString, QByteArray> files() const { return javafixture::files(dir.filePath(QStringLiteral("app"))); }

    QTemporaryDir dir;
    // Kept apart from dir, so that compiled classes never appear in the file maps that are
    // compared.
    QTemporaryDir classes;
};

} // namespace

TEST_P(RenameFamiliesTest, AFamilyThatCannotBeKnownIsRefusedAndGenericMethodsRenameCleanly)
{
    const Row& row = GetParam();
    SCOPED_TRACE(row.what);
    QDir().mkpath(dir.filePath(QStringLiteral("app")));
    QFile main(dir.filePath(QStringLiteral("app/Main.java")));
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write(row.source);
    // Closing writes out the buffered text before the tool and javac read the file.
    main.close();
    const std::map<QString, QByteArray> original = files();
    const marked::Place method = marked::placeOf(row.source, row.method);
    // Stops here if the marked text was not found in the source, before a useless place reaches
    // the tool.
    ASSERT_GT(method.line, 0);
    const QString place = QStringLiteral("app/Main.java:%1:%2").arg(method.line).arg(method.column);
    // The rename takes the new name as a plain second argument, the signature change takes it
    // after --name.
    const QString command = row.signature ? QStringLiteral("--apply --signature %1 --name %2").arg(place, QLatin1String(row.newName))
                                          : QStringLiteral("--apply --rename %1 %2").arg(place, QLatin1String(row.newName));
    const QString folder = dir.filePath(QStringLiteral("app"));
    // Refused rows are not compiled, as their missing supertype would make javac fail.
    const QByteArray before = row.refusal ? QByteArray() : javafixture::compileAndRun(folder, classes.path(), QStringLiteral("app.Main"));
    // Starts at a value that is neither of the expected codes, 0 and 1, so a code that was never
    // set cannot pass.
    int exitCode = -1;
    const QString output = run(command, &exitCode);
    if (row.refusal) {
        EXPECT_EQ(1, exitCode) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("message ") + QLatin1String(row.refusal))) << output.toStdString();
        // The command included --apply, so unchanged files show that the refusal came before any
        // writing.
        EXPECT_EQ(original, files());
        return;
    }
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(0, exitCode) << output.toStdString();
    // The line break in front limits the match to lines that begin with the word.
    EXPECT_FALSE(output.contains(QLatin1String("\nerror "))) << output.toStdString();
    // Makes sure that something was renamed, since an untouched program would also print the same
    // output.
    EXPECT_NE(original, files());
    // Compiling also tests the family: if Base.make kept its name, the @Override on the renamed
    // method in Sub would be an error.
    EXPECT_EQ(before, javafixture::compileAndRun(folder, classes.path(), QStringLiteral("app.Main")));
    run(QStringLiteral("--undo"), &exitCode);
    EXPECT_EQ(0, exitCode);
    EXPECT_EQ(original, files());
}

INSTANTIATE_TEST_SUITE_P(Rows, RenameFamiliesTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.newName); });
