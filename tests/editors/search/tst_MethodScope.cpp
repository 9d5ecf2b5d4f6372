// The "Current Method" scope on the real Java editor: the range is the method around the
// caret, from the code model; outside a method the whole document is searched.
#include "SearchTestSupport.h"

#include "codemodel/CodeModelFixtures.h"
#include "editors/search/SearchPageOwner.h"
#include "editors/search/SearchSetCollector.h"
#include "project/CGlobalSetting.h"
#include "tools/JavaEditorRig.h"

#include <QDir>
#include <QFile>

namespace {

// Runs each test on its own copy of Counter.java, opened in a Java editor by the rig and made the
// active view, with the engine and prompts of SearchFixture.
class MethodScopeTest : public SearchFixture
{
protected:
    // Booting is done once for the suite. The result is kept so that SetUp can skip each test when
    // there is no JDK.
    static void SetUpTestSuite() { booted = JavaEditorRig::bootJdk(fixtures::jdkHome()); }

    void SetUp() override
    {
        if (!booted)
            GTEST_SKIP() << "no JDK 17 at " << qPrintable(fixtures::jdkHome());
        CGlobalSetting::getInstance();
        const QString root = dir.filePath(QStringLiteral("Demo"));
        const QString src = root + QStringLiteral("/src");
        path = src + QStringLiteral("/app/Counter.java");
        ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/app")));
        // The folder is made first because QFile::copy creates none. Working on a copy keeps the
        // test data unchanged.
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRAIL_TEST_DATA "/method/Counter.java"), path));
        rig = std::make_unique<JavaEditorRig>(root, src);
        doc = rig->openJava(path);
        ASSERT_TRUE(doc);
        view = JavaEditorRig::view(*doc);
        ASSERT_TRUE(rig->settle(*view));
        // Set by hand because the fixture owns this document; it is not in the list of editors,
        // and the collector can only learn of it as the active view.
        editors.active = view;
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there is no rig. Otherwise the document
        // is closed while the rig still exists.
        if (rig)
            rig->close(doc);
        rig.reset();
    }

    // Gives the byte offset of the needle, the unit Scintilla positions use. Occurrences count
    // from 1, and each search starts one byte past the last hit.
    int positionOf(const char* needle, int occurrence = 1) const
    {
        const QByteArray text = view->GetText();
        qsizetype at = -1;
        for (int i = 0; i < occurrence; ++i)
            at = text.indexOf(needle, at + 1);
        return int(at);
    }
    // Builds the set of the method scope with the caret at position.
    void collectAt(int position, int wrapAround = 0)
    {
        // The caret has to move first, since the method is chosen by where it stands when the set
        // is built.
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, position);
        collectScope(engine, editors, owner, QStringLiteral("count"), ScopeMethod, wrapAround);
    }
    // The end of the range is exclusive. Call this only when a range is set, as -1 marks none.
    QByteArray rangeText() const
    {
        const SearchOptions& o = engine.options();
        return view->GetText().mid(o.rangeStart, o.rangeEnd - o.rangeStart);
    }

    static bool booted;
    SearchPageOwner owner;
    QString path;
    std::unique_ptr<JavaEditorRig> rig;
    std::unique_ptr<CJavaEditorDoc> doc;
    CJavaEditorView* view = nullptr;
};
bool MethodScopeTest::booted = false;

} // namespace

TEST_F(MethodScopeTest, TheRangeIsTheMethodAroundTheCaret)
{
    struct Case
    {
        const char* caretAt;
        int occurrence;
        const char* inside;
        const char* outside;
    };
    // The outside text of each case comes from the other method, so a range that spills over, or
    // covers the whole document, fails.
    const std::vector<Case> cases = {
        {"s.length()", 1, "count = s.length();\n        return count;", "int count = 2;"},
        {"return count", 1, "count = s.length();\n        return count;", "this.count"},
        {"this.count", 1, "int count = 2;\n        this.count = count;", "s.length()"},
    };
    for (const Case& c : cases) {
        collectAt(positionOf(c.caretAt, c.occurrence));
        ASSERT_EQ(1, engine.openCount()) << c.caretAt;
        ASSERT_NE(-1, engine.options().rangeStart) << c.caretAt;
        const QByteArray range = rangeText();
        EXPECT_TRUE(range.contains(c.inside)) << c.caretAt << ": " << range.constData();
        EXPECT_FALSE(range.contains(c.outside)) << c.caretAt << ": " << range.constData();
    }
}

TEST_F(MethodScopeTest, OutsideAnyMethodTheWholeDocumentIsSearched)
{
    // The caret stands in turn on a field, the package line and the class head. The document stays
    // in the set, with both ends of the range at -1.
    for (const char* caretAt : {"private int count", "package app", "public class"}) {
        collectAt(positionOf(caretAt));
        EXPECT_EQ(1, engine.openCount()) << caretAt;
        EXPECT_EQ(-1, engine.options().rangeStart) << caretAt;
        EXPECT_EQ(-1, engine.options().rangeEnd) << caretAt;
    }
}

TEST_F(MethodScopeTest, FindNextStaysInsideTheMethod)
{
    struct Case
    {
        // The caret goes to the start of this text, so a "count" inside it is still ahead and is
        // the first one found.
        const char* caretAt;
        int wrapAround;
        std::vector<int> occurrences; // of "count", in the order found
    };
    // The field and first() hold occurrences 1 to 3; second() holds 4 to 6.
    const std::vector<Case> cases = {
        {"int count = 2", 0, {4, 5, 6}},
        {"this.count", 1, {5, 6, 4}},
    };
    for (const Case& c : cases) {
        prompts.asked.clear();
        collectAt(positionOf(c.caretAt), c.wrapAround);
        std::vector<int> found;
        std::vector<int> expected;
        for (const int occurrence : c.occurrences) {
            engine.findNext();
            found.push_back(int(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART)));
            expected.push_back(positionOf("count", occurrence));
        }
        EXPECT_EQ(expected, found) << c.caretAt;
        EXPECT_TRUE(messages().isEmpty()) << c.caretAt;
        // One search beyond the last hit must report the end in both cases; a wrapped search stops
        // too, once it has come round to where it began.
        engine.findNext();
        EXPECT_EQ(QStringList{QStringLiteral("No more match found")}, messages()) << c.caretAt;
    }
}

TEST_F(MethodScopeTest, AnotherViewHasNoMethodScope)
{
    const QString plain = file(QStringLiteral("notes.txt"), "int count = 1;\n");
    // open() does not activate the view, so that is done here.
    editors.active = editors.open(plain);
    collectAt(0);
    // The text does hold "count", so falling back to the whole document, as the Java editor does
    // outside a method, would give 1.
    EXPECT_EQ(0, engine.openCount());
}
