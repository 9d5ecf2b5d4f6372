// Valid Java 5 that the checks once marked as wrong: every case of data/java5 is a folder of
// sources that javac accepts at the oldest release it still knows, and the checks report no
// error in any of its files. Beside them, the one mistake of the kind the checks must report:
// an instance method called from a static method, reported once, at the call.

#include "analysis/JdkProjectFixture.h"
#include "codemodel/JavaTools.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/SymbolsLockState.h"

#include <antlr/Token.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using jdkproject::JdkProject;

// The macro has to be a string literal, since it is joined with "/java5" when the file is
// compiled.
const QString java5Data = QStringLiteral(QUENDRAIL_TEST_DATA "/java5");

// Tells the shared suite which folder its project is built from. The suite takes it as a template
// argument, so another set of sources needs another such struct.
struct Java5Sources
{
    static QString folder() { return java5Data; }
};

class Java5ChecksTest : public jdkproject::ProjectSuite<Java5Sources>
{
protected:
    // Hides the base class's function of the same name, and GoogleTest calls only this one, once
    // before the suite's first test. The base version must therefore be called by hand.
    static void SetUpTestSuite()
    {
        // Has to come first, because the compile below already uses the project that the base
        // suite provides.
        jdkproject::ProjectSuite<Java5Sources>::SetUpTestSuite();
        // The project's own compile has no release; the cases must also be older Java.
        QString messages;
        // Only stores the outcome; the test asserts it, so a failed compile is reported there
        // together with javac's messages. The classes go to a folder of their own, apart from the
        // project's own output.
        release7 = javatools::compile(project->sourceFiles(), project->tempPath() + QStringLiteral("/release7"), &messages,
                                      QStringList{QStringLiteral("--release"), QStringLiteral("7")});
        release7Messages = messages;
    }

    // Static because the static setup function fills it before any test object exists. It starts
    // as false, so the test cannot pass on a compile that never ran.
    static inline bool release7 = false;
    static inline QString release7Messages;
};

TEST_F(Java5ChecksTest, ValidJava5GivesNoError)
{
    ASSERT_TRUE(release7) << release7Messages.toStdString();
    struct Case
    {
        // Must equal the folder's name below src, because the files of a case are picked by it.
        const char* folder;
        const char* what;
    };
    const Case cases[] = {
        {"hexfloat", "hexadecimal floating literals with and without fraction, exponent sign and suffix"},
        {"annotationelement", "an annotation element name where it is declared and where a value is given to it"},
        {"packageinfo", "the package clause of package-info.java"},
        {"initializerlocals", "locals of static and instance initializer blocks"},
        {"membertypestatic", "a member enum and its constant named from a static method"},
        {"interfaceconstant", "an inherited interface constant read from a static method"},
        {"typeargsubst", "members of type arguments: source and class-file generics, a qualified generic type, arguments passed through supertype clauses"},
        {"staticimporttype", "a member type brought in by single and on-demand static imports and by an on-demand import"},
        {"receivers", "members of a concatenation, a conditional, casts to an array and a class, class literals of primitives, void and arrays"},
        {"enumargchain", "a call chain after a call whose argument is an enum value"},
        {"inheritedmembertype", "an inherited member type named by its simple name, the superclass imported"},
        {"nestedsuperclass", "a member inherited through a nested superclass read from a class file"},
        {"enumswitch", "case labels of an enum read from a class file"},
        {"firstentry", "classes that are the first entry of their module archive"},
        {"staticoverload", "a static overload beside an instance overload, called from a static method"},
        {"classliteralarg", "a class literal as argument where the overloads take byte and Class"},
        {"overloadarguments", "a call argument whose overloads differ in parameter count; Outer.this as argument"},
    };
    // Counts the files that were checked. A new fixture folder without a row in the table leaves
    // this below the number of source files, and the last check fails.
    int files = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + ": " + c.what);
        // The slashes on both sides make the whole folder name match, so a folder whose name only
        // begins with that of the case is not taken in.
        const QStringList sources = project->sourceFiles().filter(QStringLiteral("/src/%1/").arg(QLatin1String(c.folder)));
        // Without this, a misspelt folder name would select no files and its case would pass
        // unchecked.
        ASSERT_FALSE(sources.isEmpty());
        for (const QString& path : sources) {
            SCOPED_TRACE(path.toStdString());
            SourceFileInfo* file = project->file(path);
            ASSERT_TRUE(file);
            // The helper's answer is a text of error lines, so a failure prints the errors
            // themselves.
            EXPECT_EQ(jdkproject::checkedErrorLines(*file), "");
            ++files;
        }
    }
    // Every fixture file belongs to a case.
    EXPECT_EQ(files, project->sourceFiles().size());
}

// Uses a project of its own, because its source must not compile while the suite's sources must.
TEST(Java5MistakeTest, InstanceMethodFromStaticMethodIsReportedOnceAtTheCall)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    // The expected position depends on this layout. The call is in the ninth line, behind 8 spaces
    // and the 7 characters of "return ", so size starts at column 16.
    project.write("m/S.java", "package m;\n"
                              "\n"
                              "class S {\n"
                              "    int size() {\n"
                              "        return 0;\n"
                              "    }\n"
                              "\n"
                              "    static int count() {\n"
                              "        return size() + 1;\n"
                              "    }\n"
                              "}\n");
    QString messages;
    // Here javac has to reject the source. Its message is checked as well, so that a failure for
    // some other reason does not count.
    ASSERT_FALSE(project.compile(&messages));
    EXPECT_TRUE(messages.contains(QLatin1String("non-static method size() cannot be referenced from a static context")))
        << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("m/S.java"));
    ASSERT_TRUE(file);
    // The whole answer is compared, so a second report of the same call, or any other error, fails
    // too.
    EXPECT_EQ(jdkproject::checkedErrorLines(*file), "9:16: undeclared identifier: size\n");
}

} // namespace

namespace {

// A file that imports the members of its own nested class statically, while a class file of
// the same class (from an older text) is on the class path: the source class wins.
TEST(Java5SourceOverClassFileTest, StaticImportOfOwnNestedClassTakesTheSourceClass)
{
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    QString messages;
    // Goes to a separate folder instead of through project.write, since only its class file is
    // meant to take part.
    const QString olderSource = project.tempPath() + QStringLiteral("/older-src/q/OSInfo.java");
    fixtures::writeFile(olderSource, QByteArrayLiteral("package q;\n"
                                                       "\n"
                                                       "public class OSInfo {\n"
                                                       "    public static enum OSType { OLDER }\n"
                                                       "}\n"));
    const QString olderClasses = project.tempPath() + QStringLiteral("/older");
    ASSERT_TRUE(javatools::compile({olderSource}, olderClasses, &messages)) << messages.toStdString();
    // The constants differ from those of the older class on purpose. If the static import took the
    // class file, it would offer only OLDER, and WINDOWS, LINUX and UNKNOWN would be undeclared.
    project.write("q/OSInfo.java", "package q;\n"
                                   "\n"
                                   "import static q.OSInfo.OSType.*;\n"
                                   "\n"
                                   "public class OSInfo {\n"
                                   "    public static enum OSType { WINDOWS, LINUX, UNKNOWN }\n"
                                   "\n"
                                   "    static OSType of(String name) {\n"
                                   "        if (name.startsWith(\"Windows\"))\n"
                                   "            return WINDOWS;\n"
                                   "        return name.startsWith(\"Linux\") ? LINUX : UNKNOWN;\n"
                                   "    }\n"
                                   "}\n");
    ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
    // Must come before parseAll, so that the older class is already there to compete when the
    // names are looked up.
    project.setClassPath({olderClasses});
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("q/OSInfo.java"));
    ASSERT_TRUE(file);
    EXPECT_EQ(jdkproject::checkedErrorLines(*file), "");
}

} // namespace
