// Control characters inside a Java name, as javac reads them: bytes 0-8, 14-27 and 127 within a
// name are dropped from it ("a\1b" is the name "ab", "i\177f" the keyword "if"); a name cannot
// begin with one, and other control characters stay illegal. Each case is compiled by this JDK's
// javac, parsed (the lexer's and the parser's records) and checked here: the file is clean here
// exactly when javac accepts it.

#include "analysis/JdkProjectFixture.h"
#include "codemodel/JavaTools.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/SymbolsLockState.h"
#include "parsers/java/JavaParse.h"
#include "parsers/java/JavaTreeDump.h"

#include <antlr/Token.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using jdkproject::JdkProject;
using namespace std::string_literals;

struct NameCase
{
    const char* name;
    std::string body; // of a method returning int
    bool accepted;    // by javac
};

const NameCase nameCases[] = {
    {"byte 0 inside a name", "int a\0b = 1; return ab;"s, true},
    {"byte 1 inside a name", "int a\1b = 1; return ab;"s, true},
    {"byte 8 inside a name", "int a\10b = 1; return ab;"s, true},
    {"byte 14 inside a name", "int a\16b = 1; return ab;"s, true},
    {"byte 27 inside a name", "int a\33b = 1; return ab;"s, true},
    {"byte 127 inside a name", "int a\177b = 1; return ab;"s, true},
    {"several, and at the end of a name", "int ab\1 = 1; return a\33\16b\177;"s, true},
    {"inside a member name of a call", "String s = \"x\"; return s.len\10gth();"s, true},
    {"inside a keyword", "i\177f (true) return 1; return 0;"s, true},
    {"at the start of a name", "int \1x = 1; return x;"s, false},
    {"byte 28 is no part of a name", "int a\34b = 1; return ab;"s, false},
    {"byte 9 (tab) still separates", "int a\tb = 1; return ab;"s, false},
};

class ControlBytesInNamesTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ControlBytesInNamesTest, ReadAsJavacReadsThem)
{
    const NameCase& c = GetParam();
    JdkProject project;
    ASSERT_TRUE(project.isJdkBooted());
    project.write("n/C.java", "package n;\n\nclass C {\n    int f() {\n        " + c.body + "\n    }\n}\n");
    QString messages;
    ASSERT_EQ(project.compile(&messages), c.accepted) << "javac: " << messages.toStdString();
    project.parseAll();
    SourceFileInfo* file = project.file(QStringLiteral("n/C.java"));
    ASSERT_TRUE(file);
    const JavaParseResult parsed = parseJavaText(project.text(QStringLiteral("n/C.java")), JavaParseOptions());
    const std::string errors = dumpJavaErrors(parsed.lexerErrors) + dumpJavaErrors(parsed.errors) + jdkproject::checkedErrorLines(*file);
    if (c.accepted)
        EXPECT_EQ(errors, "");
    else
        EXPECT_NE(errors, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlBytesInNamesTest, ::testing::ValuesIn(nameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return "Case" + std::to_string(info.index); });

} // namespace
