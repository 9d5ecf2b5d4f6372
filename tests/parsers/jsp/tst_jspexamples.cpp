// The JSP pages of Tomcat's examples (package tomcat10-examples) parse without error records,
// except the one whose code is newer than Java 5 (a diamond "new Vector<>()"); Tomcat's own JSP
// compiler compiles the same pages, so they are valid pages.

#include "parsers/jsp/JspParse.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

const char* const examplesFolder = "/usr/share/tomcat10-examples/examples";

// Paths of the example pages whose Java code is Java 5, relative to the examples folder.
QStringList java5Pages()
{
    QStringList pages;
    const QDir root(QString::fromLatin1(examplesFolder));
    QDirIterator it(root.path(), {QStringLiteral("*.jsp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/tagplugin/foreach.jsp")))
            continue; // Java 7 code
        pages << root.relativeFilePath(path);
    }
    pages.sort();
    return pages;
}

TEST(JspExamples, PagesWithJava5CodeParseWithoutErrors)
{
    const QStringList pages = java5Pages();
    for (const QString& page : pages) {
        QFile f(QString::fromLatin1(examplesFolder) + QLatin1Char('/') + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        const std::string text = f.readAll().toStdString();
        JspParseOptions options;
        options.fileName = f.fileName().toStdString();
        const JspParseResult result = parseJspText(text, options);
        EXPECT_TRUE(result.errors.empty()) << options.fileName << ": " << result.errors.front().message;
        EXPECT_TRUE(result.abortMessage.empty()) << options.fileName;
        EXPECT_TRUE(result.tree) << options.fileName;
    }
    EXPECT_GE(pages.size(), 40) << "tomcat10-examples is not installed (packages.txt names it)";
}

// Tomcat's JSP compiler and what it needs beside the server's jars: its logging, the Eclipse
// compiler it compiles with, and Ant (the compiler's class is an Ant task).
QStringList jspCompilerClassPath()
{
    const QDir lib(QStringLiteral("/usr/share/tomcat10/lib"));
    if (!lib.exists(QStringLiteral("jasper.jar")))
        return {};
    QStringList path;
    for (const QString& jar : lib.entryList({QStringLiteral("*.jar")}, QDir::Files, QDir::Name))
        path << lib.filePath(jar);
    for (const char* jar : {"/usr/share/java/tomcat10-juli.jar", "/usr/share/java/eclipse-jdt-core.jar", "/usr/share/java/ant.jar"}) {
        if (!QFile::exists(QString::fromLatin1(jar)))
            return {};
        path << QString::fromLatin1(jar);
    }
    return path;
}

TEST(JspExamples, PagesCompileWithTomcatsJspCompiler)
{
    const QString java = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/bin/java");
    const QStringList classPath = jspCompilerClassPath();
    if (classPath.isEmpty() || !QFile::exists(java) || !QDir(QString::fromLatin1(examplesFolder)).exists())
        GTEST_SKIP() << "Tomcat 10, its examples or JDK 17 are not installed";
    const QStringList pages = java5Pages();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    TestProcess compiler;
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.start(java, QStringList{QStringLiteral("-cp"), classPath.join(QLatin1Char(':')), QStringLiteral("org.apache.jasper.JspC"),
                             QStringLiteral("-uriroot"), QString::fromLatin1(examplesFolder), QStringLiteral("-d"), out.path(),
                             QStringLiteral("-compile"), QStringLiteral("-failFast")}
            + pages);
    ASSERT_TRUE(compiler.waitForFinished(10 * 60 * 1000));
    const std::string output = compiler.readAll().toStdString();
    ASSERT_EQ(compiler.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(compiler.exitCode(), 0) << output;
    int classes = 0;
    QDirIterator it(out.path(), {QStringLiteral("*_jsp.class")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++classes;
    }
    EXPECT_EQ(classes, pages.size()) << output;
}

} // namespace
