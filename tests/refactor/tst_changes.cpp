// Change objects on a document: filing, order, moves both ways, groups, the preview
// application and its positions, and the change list's texts.

#include "refactor/ChangeSet.h"
#include "refactor/DeleteChange.h"
#include "refactor/FileChange.h"
#include "refactor/InsertChange.h"
#include "refactor/ReplaceChange.h"
#include "refactor/TextDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file change over a file holding the text.
struct Fixture
{
    // The text is written as raw bytes, so tabs, CR LF and UTF-8 sequences reach the file as the
    // test gives them. tabWidth is what a tab counts for in the columns of the changes.
    explicit Fixture(const QByteArray& text, int tabWidth = 4)
    {
        path = dir.path() + QStringLiteral("/A.java");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing flushes the text to disk before loadDocument opens the same path.
        f.close();
        file = std::make_unique<FileChange>(path, 65001, tabWidth);
    }
    // The text after applying (preview or for real) to a fresh copy.
    QByteArray applied(bool preview)
    {
        // Loading again drops what an earlier application did to the document, so one fixture can
        // be previewed and then applied for real.
        file->loadDocument();
        file->applyToDocument(preview, file->getDocument());
        return file->getDocument()->text();
    }

    // Declared before file, so it is destroyed after it: the folder is removed only once the file
    // change is gone.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<FileChange> file;
};

// The three helpers take line and column from zero: in "int old;" the place 0, 4 is the o of old.
std::unique_ptr<TextChange> insert(int l, int c, const char* t)
{
    return std::make_unique<InsertChange>(l, c, QByteArray(t));
}
std::unique_ptr<TextChange> replace(int l, int c, const char* o, const char* n)
{
    return std::make_unique<ReplaceChange>(l, c, QByteArray(o), QByteArray(n));
}
// The end of this deletion follows from the length of its old text. The DeleteChange constructor
// with four numbers gives the end as a place instead and has no old text.
std::unique_ptr<TextChange> erase(int l, int c, const char* o)
{
    return std::make_unique<DeleteChange>(l, c, QByteArray(o));
}

} // namespace

TEST(TextDocumentTest, FindColumnJumpsTabsCountsCharactersAndStopsAtTheLineEnd)
{
    // The literal is split after \x9F because the e that follows is a hexadecimal digit and would
    // be read into the escape. The lines start at bytes 0, 5 and 15, and the text ends at byte 18.
    const TextDocument doc(QByteArray("\tab\r\nGr\xC3\xB6\xC3\x9F" "e x\nend"), 4);
    struct Case
    {
        int line, column, position;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 2, 0}, {0, 4, 1}, {0, 5, 2}, {0, 9, 3}, // inside the tab, after it, past the end
        {1, 3, 9}, {1, 4, 11}, {1, 7, 14}, {1, 40, 14},         // two-byte characters count one
        {2, 1, 16}, {5, 0, 18},                                 // a line past the last
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.position, doc.findColumn(c.line, c.column)) << c.line << ':' << c.column;
    // Byte 6 is the r of the second line, whose first byte is 5, after the CR LF at 3 and 4.
    EXPECT_EQ(1, doc.lineFromPosition(6));
    EXPECT_EQ(3, doc.lineCount());
}

TEST(ChangeObjectsTest, FilingOrderAndApplicationTable)
{
    // Each row files its changes through a callback on a fresh file change, then states the text
    // after both kinds of application.
    struct Case
    {
        const char* name;
        QByteArray text;
        std::function<void(FileChange&)> file;
        QByteArray real;
        // A deletion outside a group leaves its text standing in the preview, next to whatever is
        // inserted there, so this often differs from real.
        QByteArray preview;
        // Counts the changes left after dropping and merging, with those nested in a deletion
        // added to the top-level ones.
        size_t filed;
    };
    const Case cases[] = {
        {"two insertions and a deletion at one place land at the freed place", "int old;\n",
         [](FileChange& f) {
             // All three share one place. The insertions keep the order in which they were filed
             // and the deletion goes behind them, which gives "ab" for real and "abold" in the
             // preview.
             f.addChange(insert(0, 4, "a"));
             f.addChange(erase(0, 4, "old"));
             f.addChange(insert(0, 4, "b"));
         },
         "int ab;\n", "int abold;\n", 3},
        {"a replacement at the start of a deletion is dropped, an insertion stays", "int old;\n",
         [](FileChange& f) {
             f.addChange(erase(0, 4, "old"));
             f.addChange(replace(0, 4, "old", "new"));
             f.addChange(insert(0, 4, "x"));
             f.addChange(replace(0, 5, "ld", "LD")); // strictly inside: dropped
         },
         "int x;\n", "int xold;\n", 2},
        {"a replacement without end touches only its old text", "this(1.0); Point p;\n",
         [](FileChange& f) {
             // The text at column 0 is "this(" and not "Point", so this change alters nothing when
             // applied. It still counts as filed.
             f.addChange(replace(0, 0, "Point", "Spot"));
             f.addChange(replace(0, 11, "Point", "Spot"));
         },
         "this(1.0); Spot p;\n", "this(1.0); Spot p;\n", 2},
        {"a replacement with an end replaces the range", "a(x, y);\n", [](FileChange& f) { f.addChange(std::make_unique<ReplaceChange>(0, 2, 0, 6, "z")); },
         "a(z);\n", "a(z);\n", 1},
        {"a deletion with an end", "a(x, y);\n", [](FileChange& f) { f.addChange(std::make_unique<DeleteChange>(0, 3, 0, 6)); }, "a(x);\n",
         "a(x, y);\n", 1},
        {"a move toward an earlier place carries the change inside it", "f(int a, long b);\n",
         [](FileChange& f) {
             // addMove counts lines and columns from one, unlike addChange. Here 1, 10 to 1, 16
             // spans "long b", 1, 3 is the start of "int a", and 1, 8 to 1, 16 spans ", long b",
             // the text that goes from the old place.
             f.addMove(true, 1, 10, 1, 3, 1, 16, 1, 8, 1, 16);
             // The replacement shows in the moved copy only: the preview still reads "long b" at
             // the old place.
             f.addChange(replace(0, 14, "b", "c")); // inside the moved range
         },
         "f(long c, int a);\n", "f(long c, int a, long b);\n", 4},
        {"a move toward a later place", "f(int a, long b);\n",
         [](FileChange& f) {
             // Filed before the move, so at their common place this comma stands ahead of the
             // moved "int q, ".
             f.addChange(insert(0, 15, ", "));
             f.addMove(false, 1, 3, 1, 16, 1, 10, 0, 0, 1, 8);
             f.addChange(replace(0, 6, "a", "q")); // inside the moved range
         },
         "f(long b, int q, );\n", "f(int a, long b, int q, );\n", 4},
        {"a deletion starting inside another is merged with it, not dropped", "int count, total = 3, extra;\n",
         [](FileChange& f) {
             // The ranges 4 to 11 and 9 to 20 overlap in ", " and become 4 to 20, which leaves
             // "int " and ", extra;".
             f.addChange(std::make_unique<DeleteChange>(0, 4, 0, 11));  // "count, "
             f.addChange(std::make_unique<DeleteChange>(0, 9, 0, 20));  // ", total = 3"
         },
         "int , extra;\n", "int count, total = 3, extra;\n", 1},
        {"a deletion starting before another takes it in", "int count, total = 3, extra;\n",
         [](FileChange& f) {
             // One deletion is given by its end and the other by its old text, and the merge must
             // cope with both. 11 to 22 and 4 to 12 become 4 to 22.
             f.addChange(std::make_unique<DeleteChange>(0, 11, 0, 22)); // "total = 3, "
             f.addChange(erase(0, 4, "count, t"));
         },
         "int extra;\n", "int count, total = 3, extra;\n", 1},
        {"deletions at one start: the longer wins", "abcdef;\n",
         [](FileChange& f) {
             f.addChange(erase(0, 1, "bc"));
             f.addChange(erase(0, 1, "bcde"));
         },
         "af;\n", "abcdef;\n", 1},
        {"a chain of overlaps becomes one deletion; a change inside it goes", "0123456789;\n",
         [](FileChange& f) {
             // The first two ranges, 1 to 3 and 5 to 8, do not touch. The last one, 2 to 7,
             // bridges them into 1 to 8, and the insertion at 4 is then inside and is dropped.
             f.addChange(erase(0, 1, "12"));
             f.addChange(erase(0, 5, "567"));
             f.addChange(insert(0, 4, "x"));
             f.addChange(erase(0, 2, "23456"));
         },
         "089;\n", "0123456789;\n", 1},
        {"adjacent deletions stay two", "abcd;\n",
         [](FileChange& f) {
             // The first ends at 2, where the second starts: touching without a shared character
             // is no overlap.
             f.addChange(erase(0, 0, "ab"));
             f.addChange(erase(0, 2, "cd"));
         },
         ";\n", "abcd;\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx(c.text);
        c.file(*fx.file);
        sortChanges(fx.file->textChanges, true);
        size_t filed = fx.file->textChanges.size();
        // Changes inside a deletion are held by it and not by the file change, so the list's size
        // alone would miss them.
        for (const auto& t : fx.file->textChanges)
            if (auto* d = dynamic_cast<DeleteChange*>(t.get()))
                filed += d->nestedChanges.size();
        EXPECT_EQ(c.filed, filed);
        // The preview runs first on the same change objects, so it must leave them fit for the
        // real application that follows.
        EXPECT_EQ(c.preview, fx.applied(true));
        EXPECT_EQ(c.real, fx.applied(false));
    }
}

TEST(ChangeObjectsTest, AtOnePlaceTheDeletionSortsLast)
{
    Fixture fx("int old;\n");
    // The deletion is filed first on purpose: a sort that took all three as equal would leave it
    // in front.
    fx.file->addChange(erase(0, 4, "old"));
    fx.file->addChange(insert(0, 4, "a"));
    fx.file->addChange(insert(0, 4, "b"));
    sortChanges(fx.file->textChanges, true);
    ASSERT_EQ(3u, fx.file->textChanges.size());
    EXPECT_NE(nullptr, dynamic_cast<DeleteChange*>(fx.file->textChanges[2].get()));
    EXPECT_EQ("a", fx.file->textChanges[0]->newText); // stable among equals
}

TEST(ChangeObjectsTest, ASwitchedOffGroupKeepsItsChangesOutOfPreviewAndFile)
{
    Fixture fx("a b c d\n");
    // A group change with empty text adds nothing itself. The changes filed after it belong to it
    // until the next group change, so the first group holds the edits of a and b, the second that
    // of c.
    fx.file->addGroupChange(std::make_unique<InsertChange>(0, 0, QByteArray()));
    fx.file->addChange(replace(0, 0, "a", "A"));
    fx.file->addChange(erase(0, 1, " b"));
    fx.file->addGroupChange(std::make_unique<InsertChange>(0, 4, QByteArray()));
    fx.file->addChange(replace(0, 4, "c", "C"));
    // Switching off the group is enough: its two changes are not touched one by one.
    fx.file->groupChanges[0]->enabled = false;
    EXPECT_EQ("a b C d\n", fx.applied(true));
    EXPECT_EQ("a b C d\n", fx.applied(false));
    fx.file->groupChanges[0]->enabled = true;
    // A deletion of a group is carried out in the preview too.
    EXPECT_EQ("A C d\n", fx.applied(true));
    // Once there are groups, the list offered for display is the groups and not the single
    // changes.
    EXPECT_EQ(&fx.file->groupChanges, fx.file->getListedChanges());
}

TEST(ChangeObjectsTest, PreviewPositionsPointIntoThePreviewText)
{
    Fixture fx("int a;\nint b = a;\nx();\n");
    fx.file->addChange(replace(0, 4, "a", "alpha"));
    fx.file->addChange(erase(1, 4, "b"));
    fx.file->addChange(replace(1, 8, "a", "alpha"));
    fx.file->textChanges[1]->enabled = true;
    const QByteArray text = fx.applied(true);
    EXPECT_EQ("int alpha;\nint b = alpha;\nx();\n", text);
    // Nothing before it changes length, so it stays at 4. The longer "alpha" makes the second line
    // start at 11 instead of 7, which puts the later two at 11 + 4 and 11 + 8.
    EXPECT_EQ(4, fx.file->textChanges[0]->previewPosition);
    EXPECT_EQ(15, fx.file->textChanges[1]->previewPosition); // the deleted text is still there
    EXPECT_EQ('b', text.at(15));
    EXPECT_EQ(19, fx.file->textChanges[2]->previewPosition);
    // The description is read from the document as the preview left it, so the line already holds
    // the new text, set in bold.
    EXPECT_EQ("int <b>alpha</b>;", fx.file->textChanges[0]->describeHtml(*fx.file->getDocument()));
    EXPECT_EQ("<s>b</s>", fx.file->textChanges[1]->describeHtml(*fx.file->getDocument()));
}

TEST(ChangeObjectsTest, DescribeHtmlEscapesMarkupAndDecodesUtf8)
{
    struct Case
    {
        QByteArray text;
        // A visible column: in the second row 16 counts the tab as four and each two-byte letter
        // as one, and is byte 15 of the line.
        int column;
        const char* oldText;
        const char* newText;
        const char* html;
    };
    const Case cases[] = {
        {"    List<String> names = a < b && c > d;\n", 17, "names", "items", "List&lt;String&gt; <b>items</b> = a &lt; b &amp;&amp; c &gt; d;"},
        {"\tint Gr\xC3\xB6\xC3\x9F" "e = size;\n", 16, "size", "width", "int Größe = <b>width</b>;"},
        {"  go();\n", 2, "go", "run", "<b>run</b>();"},
    };
    for (const Case& c : cases) {
        Fixture fx(c.text);
        fx.file->addChange(replace(0, c.column, c.oldText, c.newText));
        // Called for its effect only: it loads the document and places the change in it, which the
        // description then reads.
        fx.applied(true);
        EXPECT_EQ(QString::fromUtf8(c.html), fx.file->textChanges[0]->describeHtml(*fx.file->getDocument()));
    }
    // A deletion made from two places has no old text.
    Fixture fx("abc\n");
    fx.file->addChange(std::make_unique<DeleteChange>(0, 0, 0, 2));
    EXPECT_EQ("<s></s>", fx.file->textChanges[0]->describeHtml(*fx.file->getDocument()));
    // A deletion shows its first line only, escaped.
    EXPECT_EQ("<s>a &lt; b</s>", DeleteChange(0, 0, QByteArray("  a < b\r\n  c\n")).describeHtml(*fx.file->getDocument()));
}

TEST(ChangeSetTest, OneFileChangePerExactPath)
{
    // The two paths differ in case only and must stay two files. Neither needs to exist, as
    // nothing is loaded here.
    ChangeSet set;
    set.fileChanges.push_back(std::make_unique<FileChange>(QStringLiteral("/w/A.java"), 65001, 4));
    set.fileChanges.push_back(std::make_unique<FileChange>(QStringLiteral("/w/a.java"), 65001, 4));
    EXPECT_EQ(set.fileChanges[0].get(), set.findFileChange(QStringLiteral("/w/A.java")));
    EXPECT_EQ(set.fileChanges[1].get(), set.findFileChange(QStringLiteral("/w/a.java")));
    EXPECT_EQ(nullptr, set.findFileChange(QStringLiteral("/w/B.java")));
}
