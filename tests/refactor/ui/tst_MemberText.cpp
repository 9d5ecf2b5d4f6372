// The member refactorings' source text operations on the real Java editor (its lexer's
// comment, operator and identifier styles) and the parsed code model: a member's text with its
// comments, a deletion widened to a list's comma, a declarator's own range.

#include "codemodel/CodeModelFixtures.h"
#include "tools/JavaEditorRig.h"

#include "analysis/IncTokenStreamImpl.h"
#include "codemodel/ClassInfo.h"
#include "project/CGlobalSetting.h"
#include "refactor/DeleteChange.h"
#include "refactor/MemberSourceText.h"
#include "refactor/ui/VemtoEditText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray TJava = "package p;\n"
                         "\n"
                         "public class T {\n"
                         "    int x; // after x\n"
                         "\n"
                         "    /** Doc of f. */\n"
                         "    void f() {\n"
                         "    } // after f\n"
                         "\n"
                         "    /* block */ int y = 2; /* tail */\n"
                         "    int a = 1, b, c = 3;\n"
                         "}\n";

// Each test gets a fresh folder with p/T.java, opened in a real editor. VemtoEditText wraps that
// editor's view, while member() reads the parsed model of the same document, so positions from one
// can be used in the other.
class MemberTextTest : public ::testing::Test
{
protected:
    // Runs once before the first test; all tests of the suite share the result.
    static void SetUpTestSuite() { booted = JavaEditorRig::bootJdk(fixtures::jdkHome()); }

    void SetUp() override
    {
        if (!booted)
            GTEST_SKIP() << "no JDK 17 at " << qPrintable(fixtures::jdkHome());
        // The empty sink replaces the trace output for the length of one test; TearDown sends it
        // back to the log.
        IncTokenStreamImpl::setTraceSink({});
        CGlobalSetting::getInstance();
        const QString src = dir.path() + QStringLiteral("/src");
        QDir().mkpath(src + QStringLiteral("/p"));
        QFile f(src + QStringLiteral("/p/T.java"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TJava);
        // Closing flushes the text to disk before the rig opens the file by its path.
        f.close();
        rig = std::make_unique<JavaEditorRig>(dir.path(), src);
        doc = rig->openJava(src + QStringLiteral("/p/T.java"));
        ASSERT_TRUE(doc);
        ASSERT_TRUE(rig->settle(*JavaEditorRig::view(*doc)));
        text = std::make_unique<VemtoEditText>(JavaEditorRig::view(*doc));
    }
    // Runs after a skipped or failed SetUp too, so rig can still be null here. The order is the
    // reverse of SetUp: the text adapter goes before the view it was built on, the document before
    // its rig.
    void TearDown() override
    {
        text.reset();
        if (rig)
            rig->close(doc);
        rig.reset();
        IncTokenStreamImpl::setTraceToLog();
    }

    // Fields are searched before methods, so a field would win over a method of the same name. The
    // result is borrowed from the model, and null when the class or the member is not found;
    // callers hold the symbols lock.
    CommonInfo* member(const char* name) const
    {
        SourceFileInfo* file = doc->GetSourceFileInfo();
        auto* cls = file ? dynamic_cast<ClassInfo*>(file->classes.get(String(QStringLiteral("T"))).get()) : nullptr;
        if (!cls)
            return nullptr;
        for (const LSymbolRef& s : cls->getFields())
            if (s->name.toCString() == QLatin1String(name))
                return dynamic_cast<CommonInfo*>(s.get());
        for (const LSymbolRef& s : cls->getMethods())
            if (s->name.toCString() == QLatin1String(name))
                return dynamic_cast<CommonInfo*>(s.get());
        return nullptr;
    }

    // Line and column (from 1) of the occurrence of the text.
    std::pair<int, int> at(const char* needle) const
    {
        // Finds the first occurrence only, so a needle must be long enough to be unique: "b" alone
        // would match in "public". The byte offset serves as an editor position because the text
        // is plain ASCII.
        const int p = int(TJava.indexOf(needle));
        return {text->lineFromPosition(p) + 1, text->column(p) + 1};
    }

    static bool booted;
    QTemporaryDir dir;
    std::unique_ptr<JavaEditorRig> rig;
    std::unique_ptr<CJavaEditorDoc> doc;
    std::unique_ptr<VemtoEditText> text;
};

bool MemberTextTest::booted = false;

} // namespace

TEST_F(MemberTextTest, AMembersTextTakesItsCommentsAndWholeLines)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* member;
        const char* expected;
        int newStartLine; // from 0
    };
    const Case cases[] = {
        {"x", "    int x; // after x", 2},
        {"f", "    /** Doc of f. */\n    void f() {\n    } // after f", 3},
        {"y", "    /* block */ int y = 2; /* tail */", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        DeclarationRange range;
        ASSERT_TRUE(getMemberDeclarationRange(member(c.member), false, &range));
        // Filled beforehand to show that the text is appended to out, while also receives the
        // member's text alone.
        QByteArray out = "kept:";
        QByteArray also;
        int line = -1, column = -1;
        ASSERT_TRUE(extractMemberText(*text, out, range.startLine, range.startColumn, range.endLine, range.endColumn, &line, &column, &also));
        EXPECT_EQ(QByteArray("kept:") + c.expected, out);
        EXPECT_EQ(QByteArray(c.expected), also);
        EXPECT_EQ(c.newStartLine, line);
    }
    // Nothing but the class's closing brace: nothing read, nothing appended.
    QByteArray out = "kept";
    EXPECT_FALSE(extractMemberText(*text, out, 12, 1, 12, 1, nullptr, nullptr));
    EXPECT_EQ(QByteArray("kept"), out);
}

TEST_F(MemberTextTest, ADeletionWidensToTheCommaOfItsList)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* declarator; // the deleted text on line 11
        bool toNextIdentifier;
        const char* oldText;
    };
    const Case cases[] = {
        {"b", false, ", b"},
        {"c = 3", false, ", c = 3"},
        {"a = 1", true, "a = 1, "},
        {"a = 1", false, "a = 1"}, // no comma before the first within the bound
    };
    const int line = 11;
    const QByteArray lineText = "    int a = 1, b, c = 3;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarator);
        const int column = int(lineText.indexOf(c.declarator));
        // The change counts lines and columns from 0 with an exclusive end, whereas
        // widenToSeparators takes its bound from 1. For "b" the change covers columns 15 to 16,
        // and widening back to the comma moves the start to 13.
        DeleteChange change(line - 1, column, line - 1, column + int(qstrlen(c.declarator)));
        widenToSeparators(line, 5, &change, *text, c.toNextIdentifier);
        EXPECT_EQ(QByteArray(c.oldText), change.oldText);
    }
}

TEST_F(MemberTextTest, ALaterDeclaratorsRangeRunsFromItsDeclarationToItsOwnEnd)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    struct Case
    {
        const char* field;
        const char* end; // where the declarator starts on its line
        int length;      // of the declarator
    };
    for (const Case& c : {Case{"a", "a = 1,", 5}, Case{"b", "b, c", 1}, Case{"c", "c = 3", 5}}) {
        SCOPED_TRACE(c.field);
        DeclarationRange range;
        // With true the range starts at the shared type and stops after the field's own
        // declarator. For b it runs from column 5 to 17 and so covers "int a = 1, b".
        ASSERT_TRUE(getMemberDeclarationRange(member(c.field), true, &range));
        EXPECT_EQ(11, range.startLine);
        EXPECT_EQ(5, range.startColumn);
        const auto [endLine, endColumn] = at(c.end);
        EXPECT_EQ(endLine, range.endLine);
        // The end is exclusive: a starts at column 9 and is 5 long, giving 14, the column of the
        // comma.
        EXPECT_EQ(endColumn + c.length, range.endColumn);
    }
    DeclarationRange none;
    // A method has no declarator, so the call fails and leaves the range empty.
    EXPECT_FALSE(getMemberDeclarationRange(member("f"), true, &none));
    EXPECT_TRUE(none.isEmpty());
}
