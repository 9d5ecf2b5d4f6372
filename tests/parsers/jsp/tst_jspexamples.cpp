// The JSP pages of Tomcat's examples (package tomcat10-examples) parse without error records,
// except the one whose code is newer than Java 5 (a diamond "new Vector<>()").

#include "parsers/jsp/JspParse.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

namespace {

const char* const examplesFolder = "/usr/share/tomcat10-examples/examples";

TEST(JspExamples, PagesWithJava5CodeParseWithoutErrors)
{
    QDirIterator it(QString::fromLatin1(examplesFolder), {QStringLiteral("*.jsp")}, QDir::Files,
        QDirIterator::Subdirectories);
    int pages = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/tagplugin/foreach.jsp")))
            continue; // Java 7 code
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const std::string text = f.readAll().toStdString();
        JspParseOptions options;
        options.fileName = path.toStdString();
        const JspParseResult result = parseJspText(text, options);
        EXPECT_TRUE(result.errors.empty()) << options.fileName << ": " << result.errors.front().message;
        EXPECT_TRUE(result.abortMessage.empty()) << options.fileName;
        EXPECT_TRUE(result.tree) << options.fileName;
        ++pages;
    }
    EXPECT_GE(pages, 40) << "tomcat10-examples is not installed (packages.txt names it)";
}

} // namespace
