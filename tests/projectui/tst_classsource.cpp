// The new-class generator against the real JDK: generated sources compile with its javac,
// and the texts of the generated pieces are the wizard's.

#include "codemodel/ClassInfo.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "projectui/ClassSourceGenerator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

// The tests need a JDK at this path: its classes fill the symbol database and its javac compiles
// the results.
const QString JdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");
const QString Templates = QStringLiteral(QUENDRAIL_SOURCE_DIR "/jTemplates");
using Request = ClassSourceGenerator::Request;
using Kind = ClassSourceGenerator::Kind;

// Gives an empty string when the file cannot be opened. A check that some text is absent would
// then pass, so pair it with one that expects text.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Compiles every source below root; the compiler's messages when it fails.
bool compileAll(const QString& root, QString* messages)
{
    // The sources go to javac in a single call, so they may refer to each other and the slow
    // compiler start happens once. With no sources at all javac reports an error and the result is
    // false.
    QStringList sources;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sources << it.next();
    TestProcess javac;
    javac.setProcessChannelMode(QProcess::MergedChannels);
    javac.start(JdkHome + QStringLiteral("/bin/javac"), QStringList{QStringLiteral("-nowarn"), QStringLiteral("-d"), root + QStringLiteral("/out")} + sources);
    // The order matters: exit status and exit code mean something only after the process has
    // finished, and the code only if it did not crash. The messages are filled in on success too,
    // followed by the list of sources.
    const bool ok = javac.waitForFinished(120000) && javac.exitStatus() == QProcess::NormalExit && javac.exitCode() == 0;
    *messages = QString::fromUtf8(javac.readAll()) + sources.join(QLatin1Char('\n'));
    return ok;
}

class ClassSourceTest : public ::testing::Test
{
protected:
    // Runs once for the suite, because reading the JDK's classes is slow and the database is
    // global. The wait is needed since the tests look up JDK classes as soon as they start.
    static void SetUpTestSuite()
    {
        GlobalSymbolsDatabase& db = getGlobalSymbolsDatabase();
        db.setBootClassPath(bootClassPathOfJdk(JdkHome));
        ASSERT_TRUE(db.waitForBootstrap(120000));
    }

    // Sets just the name, package and source folder. The tests rely on the defaults for the rest:
    // a public class, with stubs for inherited abstract methods.
    Request request(const QString& name, const QString& package = {})
    {
        Request r;
        r.name = name;
        r.packageName = package;
        // The folder is named but not created, and invalidNamesCreateNothing depends on that.
        r.sourceDirectory = dir.path() + QStringLiteral("/src");
        return r;
    }

    QTemporaryDir dir;
    PackageManager manager{nullptr};
};

// One row of the table below: set changes a default request, mustContain is always looked for, and
// mustNotContain may be null when there is nothing to rule out.
struct CompileCase
{
    const char* label;
    std::function<void(Request&)> set;
    const char* mustContain;
    const char* mustNotContain;
};

TEST_F(ClassSourceTest, generatedClassesCompileWithJavac)
{
    // The class name comes from the row's index, so row 5 generates C5. The expected texts name
    // C0, C2, C5 and C9, so a row inserted above one of them means renumbering those texts.
    const std::vector<CompileCase> cases = {
        {"default package", [](Request&) {}, "public class C0 {", "package "},
        {"named package, abstract", [](Request& r) { r.packageName = QStringLiteral("com.acme"); r.isAbstract = true; },
         "package com.acme;\n\n", nullptr},
        {"final with main", [](Request& r) { r.isFinal = true; r.createMain = true; },
         "public final class C2 {\n\n\tpublic static void main(String[] args) {\n\t}\n}", nullptr},
        {"package typed with slashes, not public", [](Request& r) { r.packageName = QStringLiteral("org/x"); r.isPublic = false; },
         "package org.x;", "public class"},
        {"FileInputStream constructors", [](Request& r) { r.superclass = QStringLiteral("java.io.FileInputStream"); r.createConstructors = true; },
         "throws FileNotFoundException{\n\t\tsuper(a1);", nullptr},
        {"Thread constructors, another package", [](Request& r) {
             // Thread also has constructors that take an AccessControlContext but are not
             // accessible from another package. A stub calling one of them would not compile, so
             // that type must not appear.
             r.packageName = QStringLiteral("com.acme.t"); r.superclass = QStringLiteral("java.lang.Thread"); r.createConstructors = true; },
         "\tpublic C5(ThreadGroup a1, Runnable a2, String a3, long a4) {", "AccessControlContext"},
        {"Serializable, Runnable, Comparator, Iterator", [](Request& r) {
             // Comparator.reversed() is a default method and needs no stub, while compare(),
             // run(), hasNext() and next() do. Serializable has no methods at all.
             r.interfaces = {QStringLiteral("java.io.Serializable"), QStringLiteral("java.lang.Runnable"),
                             QStringLiteral("java.util.Comparator"), QStringLiteral("java.util.Iterator")}; },
         " implements Serializable, Runnable, Comparator, Iterator {", "reversed("},
        {"stub imports a java.lang sub-package", [](Request& r) { r.interfaces = {QStringLiteral("java.lang.reflect.InvocationHandler")}; },
         "import java.lang.reflect.Method;\n", "import java.lang.Object"},
        {"abstract list superclass", [](Request& r) {
             r.superclass = QStringLiteral("java.util.AbstractList"); r.isAbstract = true; r.createConstructors = true; },
         "import java.util.AbstractList;\n", nullptr},
        {"interface extending two", [](Request& r) {
             // For an interface the chosen interfaces go into the extends clause. Runnable needs
             // no import because it is in java.lang itself.
             r.kind = Kind::Interface; r.interfaces = {QStringLiteral("java.lang.Runnable"), QStringLiteral("java.util.Comparator")}; },
         "public interface C9 extends Runnable, Comparator {", "import java.lang.Runnable"},
    };
    ClassSourceGenerator generator(Templates, &manager);
    for (size_t i = 0; i < cases.size(); ++i) {
        Request r = request(QStringLiteral("C%1").arg(i));
        // Applied after the defaults, so a row can override the package or the kind.
        cases[i].set(r);
        QString path, error;
        ASSERT_EQ(generator.generate(r, &path, &error), ClassSourceGenerator::Outcome::Written) << cases[i].label << error.toStdString();
        const QString text = readFile(path);
        // Files are written with plain line feeds, although generateText() returns CR LF, as the
        // next test shows.
        EXPECT_FALSE(text.contains(QLatin1Char('\r'))) << cases[i].label;
        // "[$" opens a template field, so finding it means that a field was left unfilled.
        EXPECT_FALSE(text.contains(QStringLiteral("[$"))) << cases[i].label << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(cases[i].mustContain))) << cases[i].label << "\n" << text.toStdString();
        if (cases[i].mustNotContain)
            EXPECT_FALSE(text.contains(QString::fromUtf8(cases[i].mustNotContain))) << cases[i].label << "\n" << text.toStdString();
    }
    // Compiles the classes of the whole table together, after the loop. Text checks alone would
    // miss a wrong import or a missing stub.
    QString messages;
    EXPECT_TRUE(compileAll(dir.path(), &messages)) << messages.toStdString();
}

TEST_F(ClassSourceTest, piecesHaveTheWizardTexts)
{
    // A short layout given inline lets the complete result be compared, with no template file or
    // output folder involved. Fields without content vanish along with their separators.
    const QString layout = QStringLiteral("[$PACKAGE][$IMPORT][$MODIFIERS]class [$CLASSNAME][$EXTENDS][$IMPLEMENTS] {[$METHODS]}");
    ClassSourceGenerator generator(Templates, &manager);
    Request r = request(QStringLiteral("Foo"), QStringLiteral("com.acme"));
    EXPECT_EQ(generator.generateText(r, layout), QStringLiteral("package com.acme;\r\n\r\npublic class Foo {}"));
    // This text counts as no package, so no package line is produced.
    r.packageName = QStringLiteral("(Default Package)");
    r.superclass = QStringLiteral("java.util.AbstractList");
    EXPECT_EQ(generator.generateText(r, layout), QStringLiteral("import java.util.AbstractList;\r\n\r\npublic class Foo extends AbstractList {}"));
    // A superclass typed without a package is used as it stands and gets no import.
    r.superclass = QStringLiteral("Base");
    r.isPublic = false;
    r.isFinal = true;
    EXPECT_EQ(generator.generateText(r, layout), QStringLiteral("final class Foo extends Base {}"));
    r = request(QStringLiteral("Foo"));
    r.isAbstract = true;
    r.createMain = true;
    EXPECT_EQ(generator.generateText(r, layout),
              QStringLiteral("public abstract class Foo {\r\n\tpublic static void main(String[] args) {\r\n\t}}"));
    r = request(QStringLiteral("Foo"));
    // Shape is not a JDK class, yet it still gets its import and its place in the implements list.
    // Serializable has no methods, so the body stays empty.
    r.interfaces = {QStringLiteral("java.io.Serializable"), QStringLiteral("com.acme.Shape")};
    EXPECT_EQ(generator.generateText(r, layout),
              QStringLiteral("import java.io.Serializable;\r\nimport com.acme.Shape;\r\n\r\npublic class Foo implements Serializable, Shape {}"));
    // With the option off, run() is left for the user to write. Turning it back on below adds the
    // stub to the same request.
    r.createInheritedAbstract = false;
    r.interfaces = {QStringLiteral("java.lang.Runnable")};
    EXPECT_EQ(generator.generateText(r, layout), QStringLiteral("public class Foo implements Runnable {}"));
    r.createInheritedAbstract = true;
    EXPECT_EQ(generator.generateText(r, layout),
              QStringLiteral("public class Foo implements Runnable {\r\n\tpublic void run() {\r\n\t\treturn ;\r\n\t}}"));

    // The layout ends with [$CLASSNAME] to show that an interface request fills [$INTERFACENAME]
    // and leaves the class field untouched.
    const QString interfaceLayout = QStringLiteral("[$PACKAGE][$IMPORT][$MODIFIERS]interface [$INTERFACENAME][$EXTENDS][$CLASSNAME]");
    r = request(QStringLiteral("Bar"), QStringLiteral("com/acme"));
    r.kind = Kind::Interface;
    // Has no effect on an interface: the expected text below has "public" but no "abstract".
    r.isAbstract = true;
    r.interfaces = {QStringLiteral("java.lang.Runnable"), QStringLiteral("com.acme.Shape")};
    EXPECT_EQ(generator.generateText(r, interfaceLayout),
              QStringLiteral("package com.acme;\r\n\r\nimport com.acme.Shape;\r\n\r\npublic interface Bar extends Runnable, Shape[$CLASSNAME]"));
}

TEST_F(ClassSourceTest, constructorStubOfTheExample)
{
    // Held to the end of the test, because the class and its methods are read here directly from
    // the shared symbol tables.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const ClassInfoRef cls = manager.findClassByName(QStringLiteral("java.io.FileInputStream"));
    ASSERT_TRUE(cls);
    QStringList imports;
    QStringList stubs;
    // The list mixes constructors with ordinary methods, so both the cast and isConstructor() are
    // needed to pick the right symbols. The stubs share one imports list, which grows with each
    // call.
    for (const LSymbolRef& symbol : cls->getMethods())
        if (const auto* method = dynamic_cast<const MethodInfo*>(symbol.get()); method && method->isConstructor())
            stubs << ClassSourceGenerator::GenerateConstructorStub(*method, &imports, QStringLiteral("Foo"));
    // Parameters are numbered from a1. The exception stands in the stub by its short name, which
    // is why its full name must be among the imports.
    EXPECT_TRUE(stubs.contains(QStringLiteral("\tpublic Foo(String a1) throws FileNotFoundException{\r\n\t\tsuper(a1);\r\n\t}")))
        << stubs.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_TRUE(imports.contains(QStringLiteral("java.io.FileNotFoundException")));
    // The raw list includes java.lang types as well. They are missing only from the finished text,
    // as with Runnable in the test above.
    EXPECT_TRUE(imports.contains(QStringLiteral("java.lang.String")));
}

TEST_F(ClassSourceTest, existingFileIsReplacedOnlyWhenConfirmed)
{
    ClassSourceGenerator generator(Templates, &manager);
    const Request r = request(QStringLiteral("Kept"), QStringLiteral("a.b"));
    // Asks the generator for the path it would write to, so that the file placed here is the one
    // it runs into.
    const QString path = ClassSourceGenerator::targetPath(r);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("class Kept { int precious; }");
    // Closing writes the buffered text to disk before the generator meets the file.
    file.close();
    QStringList questions;
    // Declining must leave the old content untouched, and the question is asked exactly once.
    generator.setConfirmOverwrite([&](const QString& question) { questions << question; return false; });
    EXPECT_EQ(generator.generate(r), ClassSourceGenerator::Outcome::Declined);
    EXPECT_EQ(readFile(path), QStringLiteral("class Kept { int precious; }"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("Confirmation: Overwrite %1? ").arg(path));
    generator.setConfirmOverwrite([](const QString&) { return true; });
    EXPECT_EQ(generator.generate(r), ClassSourceGenerator::Outcome::Written);
    EXPECT_TRUE(readFile(path).contains(QStringLiteral("public class Kept {")));
}

TEST_F(ClassSourceTest, invalidNamesCreateNothing)
{
    ClassSourceGenerator generator(Templates, &manager);
    // The samples cover an empty part, a leading digit, a reserved word, a trailing dot, a
    // character not allowed in names and a path that would leave the source folder.
    for (const char* package : {"com..acme", "1com", "com.class", "com.acme.", "a-b", "../up"}) {
        const Request r = request(QStringLiteral("Foo"), QString::fromUtf8(package));
        EXPECT_EQ(generator.generate(r), ClassSourceGenerator::Outcome::InvalidPackage) << package;
    }
    // A dot or a slash is refused in a class name, although both may separate the parts of a
    // package.
    for (const char* name : {"Foo.Bar", "../Foo", "class", "1x"}) {
        const Request r = request(QString::fromUtf8(name));
        EXPECT_EQ(generator.generate(r), ClassSourceGenerator::Outcome::InvalidName) << name;
    }
    // Not even the source folder exists, so the names are checked before a folder is made.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/src")));
    // An empty name has an outcome of its own and is not reported as invalid.
    EXPECT_EQ(generator.generate(request(QString())), ClassSourceGenerator::Outcome::NothingToDo);
    EXPECT_TRUE(ClassSourceGenerator::isValidPackageName(QStringLiteral("com.acme.util")));
    EXPECT_TRUE(ClassSourceGenerator::isValidPackageName(QStringLiteral("com/acme")));
}

TEST(GenClassTool, writesTheClassAndPrintsItsPath)
{
    QTemporaryDir dir;
    TestProcess tool;
    // The tool is a separate process and cannot use the symbols loaded by the suite, so it gets
    // the JDK and the templates as arguments and a long time limit below.
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/genclass"),
               {QStringLiteral("--jdk"), JdkHome, QStringLiteral("--templates"), Templates, QStringLiteral("--dir"),
                dir.path() + QStringLiteral("/src"), QStringLiteral("--name"), QStringLiteral("Worker"), QStringLiteral("--package"),
                QStringLiteral("com.acme"), QStringLiteral("--super"), QStringLiteral("java.lang.Thread"), QStringLiteral("--ctors"),
                QStringLiteral("--implements"), QStringLiteral("java.util.Iterator"), QStringLiteral("--main")});
    ASSERT_TRUE(tool.waitForFinished(180000));
    const QString path = dir.path() + QStringLiteral("/src/com/acme/Worker.java");
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Standard output must hold nothing but the path, so that a caller can use it directly.
    // trimmed() drops the line end.
    EXPECT_EQ(QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed(), path);
    QString messages;
    EXPECT_TRUE(compileAll(dir.path(), &messages)) << messages.toStdString();
}

} // namespace
