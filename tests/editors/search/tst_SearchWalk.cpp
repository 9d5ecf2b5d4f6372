// The text search engine's walk over open views and closed files: wrap, the start record,
// the one-document scopes, string-only mode and closed files in other encodings.

#include "SearchTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds the engine's search set by hand, presses Find Next and checks which view became active,
// which bytes are selected and which message was given. Options go in before documents and files,
// because the masks decide on adding what enters the set. The engine keeps its place between
// presses, so the number and order of the findNext() calls matter, as does anything that moves the
// caret between them. Expected positions are offsets into the view's text, counted from 0.
class SearchWalkTest : public SearchFixture
{
protected:
    // The default mask lets all names in, so a test that is not about masks is not affected by
    // them. The scopes have the numbers of the Look in list: 3 for the opened documents, 4 for the
    // current document, 5 for the current selection.
    SearchOptions options(const QString& text, int scope = 3)
    {
        SearchOptions o;
        o.findText = text;
        o.scope = scope;
        o.fileMasks = QStringLiteral("*.*");
        return o;
    }
};

TEST_F(SearchWalkTest, FindNextWalksOpenViewsThenClosedFilesWrapsAndStopsAtTheFirstMatch)
{
    VemtoView* one = editors.open(file(QStringLiteral("one.txt"), "x key\n"));
    VemtoView* two = editors.open(file(QStringLiteral("two.txt"), "none\nkey key\n"));
    const QString three = file(QStringLiteral("three.txt"), "nothing here\n");
    const QString four = file(QStringLiteral("four.txt"), "and a key\n");
    engine.setOptions(options(QStringLiteral("key")));
    // Views and files are walked in the order they are added, the open views before the closed
    // files.
    engine.addDocument(one);
    engine.addDocument(two);
    engine.addFile(three);
    engine.addFile(four);

    std::vector<std::pair<VemtoView*, long>> visited;
    for (int press = 0; press < 4; ++press) {
        engine.findNext();
        VemtoView* view = editors.active;
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(QByteArray("key"), selectedText(view));
        visited.emplace_back(view, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    }
    EXPECT_EQ(one, visited[0].first);
    // "x " puts the first match at 2. In two.txt "none" and the line end take 5 bytes, so its
    // matches are at 5 and 9, and "and a " puts the one in four.txt at 6.
    EXPECT_EQ(2, visited[0].second);
    EXPECT_EQ(two, visited[1].first);
    EXPECT_EQ(5, visited[1].second);
    EXPECT_EQ(9, visited[2].second);
    // The closed file with a match is opened; the one without is dropped from the set.
    EXPECT_EQ(QStringList{four}, editors.opened);
    EXPECT_EQ(6, visited[3].second);
    EXPECT_FALSE(engine.closedFiles().contains(three));
    EXPECT_TRUE(messages().isEmpty());

    // Past the last match the walk wraps to the first view and meets its first match again.
    engine.findNext();
    // The fifth press comes back to the match at 2 in the first view, where the walk began;
    // meeting that start is what ends it with a message.
    EXPECT_EQ(QStringList{QStringLiteral("No more match found")}, messages());
}

TEST_F(SearchWalkTest, MovingTheCaretBetweenPressesForgetsTheStart)
{
    VemtoView* view = editors.open(file(QStringLiteral("a.txt"), "key one key two key\n"));
    engine.setOptions(options(QStringLiteral("key"), 4));
    engine.addDocument(view);
    engine.findNext(); // 0, the start
    engine.findNext(); // 8
    // Position 9 lies inside the second match, so the selection left by the last press is gone and
    // the search goes on from the caret to 16.
    view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 9); // the user moves
    engine.findNext(); // 16 becomes the new start
    EXPECT_EQ(16, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    // Nothing follows 16 and this scope does not wrap here. The wording tells the cases apart: "No
    // more match found" follows an earlier hit, "No match found" a search without one.
    engine.findNext(); // no further match and a start recorded: the end is reported
    EXPECT_EQ(QStringList{QStringLiteral("No more match found")}, messages());
}

TEST_F(SearchWalkTest, OneDocumentWithoutWrapReportsNoMatchAndWithWrapStartsAgain)
{
    VemtoView* view = editors.open(file(QStringLiteral("a.txt"), "key and key\n"));
    SearchOptions o = options(QStringLiteral("key"), 4);
    o.wrapAround = 1;
    engine.setOptions(o);
    engine.addDocument(view);
    engine.findNext();
    engine.findNext();
    EXPECT_EQ(8, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    // The match is selected and the message given in the same press, so the report does not keep
    // the caret from moving.
    engine.findNext(); // wraps to the first match, which is the walk's start
    EXPECT_EQ(0, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    EXPECT_EQ(QStringList{QStringLiteral("No more match found")}, messages());

    // A new engine has no start recorded from the walk above, which is needed to get the message
    // for a text that was never found.
    SearchTxtUtil fresh(editors);
    fresh.setOptions(options(QStringLiteral("absent"), 4));
    fresh.addDocument(view);
    fresh.findNext();
    EXPECT_EQ(QStringLiteral("No match found"), messages().last());
    // With nothing in the set the message is about the documents, not about the text.
    SearchTxtUtil empty(editors);
    empty.findNext();
    EXPECT_EQ(QStringLiteral("No available document found"), messages().last());
}

TEST_F(SearchWalkTest, CurrentSelectionSearchesOnlyInsideTheSelection)
{
    VemtoView* view = editors.open(file(QStringLiteral("a.txt"), "key [key key] key\n"));
    view->SendMessage(QsciScintillaBase::SCI_SETSEL, 13, 4); // the caret at the start: searched from there
    SearchOptions o = options(QStringLiteral("key"), 5);
    engine.setOptions(o);
    // The range is given apart from the view's selection, because the first hit replaces that
    // selection with the match. From 4 to 13 it covers the brackets, with matches at 5 and 9;
    // those at 0 and 14 lie outside.
    engine.setRange(4, 13);
    engine.addDocument(view);
    engine.findNext();
    EXPECT_EQ(5, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    engine.findNext();
    EXPECT_EQ(9, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    engine.findNext(); // nothing more inside: reported, the selection comes back
    EXPECT_EQ(QStringList{QStringLiteral("No more match found")}, messages());
    EXPECT_EQ(4, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    EXPECT_EQ(13, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND));
}

TEST_F(SearchWalkTest, BackwardSearchStartsAtTheSelectedMatchAndGoesUp)
{
    VemtoView* view = editors.open(file(QStringLiteral("a.txt"), "key one key two key\n"));
    // The last match, 16 to 19, is selected. Going backward it is not found again: the next hits
    // are at 8 and then 0.
    view->SendMessage(QsciScintillaBase::SCI_SETSEL, 16, 19);
    SearchOptions o = options(QStringLiteral("key"), 4);
    o.searchBackward = 1;
    engine.setOptions(o);
    engine.addDocument(view);
    engine.findNext();
    EXPECT_EQ(8, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    engine.findNext();
    EXPECT_EQ(0, view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

TEST_F(SearchWalkTest, CapitalisedExtensionsOfOpenViewsPassOnlyTheAllFilesMask)
{
    VemtoView* view = editors.open(file(QStringLiteral("Upper.JAVA"), "class A {}\n"));
    VemtoView* lower = editors.open(file(QStringLiteral("lower.java"), "class B {}\n"));
    SearchOptions o = options(QStringLiteral("class"));
    o.fileMasks = QStringLiteral("*.java");
    engine.setOptions(o);
    // The name is tested against the masks at this point, with case minded: Upper.JAVA is left out
    // before any search has run.
    engine.addDocument(view);
    engine.addDocument(lower);
    EXPECT_EQ(1, engine.openCount());
    EXPECT_EQ(lower->GetDocument()->path(), engine.getFileName(0));
    // New masks do not bring back a view that was refused, so the set is emptied and the view
    // added again under "*.*".
    engine.clearSet();
    o.fileMasks = QStringLiteral("*.*");
    engine.setOptions(o);
    engine.addDocument(view);
    EXPECT_EQ(1, engine.openCount());
}

TEST_F(SearchWalkTest, StringOnlyModeFindsTheTextInsideLiteralsAsWritten)
{
    // Outside a literal first, then an escaped quote inside the literal before the hit.
    VemtoView* view = editors.open(file(QStringLiteral("A.java"),
                                        "int x = a[0];\nString s = \"say \\\"a[0]\\\" now a[0]\";\nString t = \"a0\";\n"));
    SearchOptions o = options(QStringLiteral("a[0]"), 4);
    o.inStringLiterals = 1;
    engine.setOptions(o);
    engine.addDocument(view);
    engine.findNext();
    const QByteArray text = view->GetText();
    const long first = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
    // The first line is 14 bytes long, so looking from 14 skips the a[0] outside a literal. The
    // expected hit is at 32, just after an escaped quote; if that quote were taken as the end of
    // the literal, the search would go on to 43.
    EXPECT_EQ(text.indexOf("a[0]", 14), first);
    EXPECT_EQ(QByteArray("a[0]"), selectedText(view));
    engine.findNext();
    EXPECT_EQ(text.indexOf("a[0]", first + 1), view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART));
    // Read as a regular expression, a[0] would match the "a0" of the last literal; the brackets
    // are taken as plain characters.
    engine.findNext(); // "a0" does not match the escaped text, "a[0]" outside is never found
    EXPECT_EQ(QStringList{QStringLiteral("No more match found")}, messages());
}

TEST_F(SearchWalkTest, AClosedFileInAnotherEncodingOpensWithTheMatchSelected)
{
    // Offsets in the file differ from those in the text: "target" is at byte 9 with the three
    // bytes of the mark and at 6 without them.
    const QString bom = file(QStringLiteral("bom.txt"), QByteArray("\xEF\xBB\xBF") + "caf\xC3\xA9 target\n");
    // Here 14 characters stand before "target", which take 28 bytes in the file, so a raw file
    // offset would select the wrong place in the view.
    const QString wide = file(QStringLiteral("wide.txt"), utf16le(QStringLiteral("\u00e9\u00e9 first\r\nthe target\r\n")));
    engine.setOptions(options(QStringLiteral("target")));
    engine.addFile(bom);
    engine.addFile(wide);
    engine.findNext();
    // Nothing had opened this file before; the hit itself must have opened it.
    ASSERT_NE(nullptr, editors.openViewFor(bom));
    EXPECT_EQ(QByteArray("target"), selectedText(editors.openViewFor(bom)));
    engine.findNext();
    ASSERT_NE(nullptr, editors.openViewFor(wide));
    EXPECT_EQ(QByteArray("target"), selectedText(editors.openViewFor(wide)));
}

TEST_F(SearchWalkTest, AViewClosedSinceTheSetWasBuiltIsDropped)
{
    VemtoView* gone = editors.open(file(QStringLiteral("gone.txt"), "key\n"));
    VemtoView* kept = editors.open(file(QStringLiteral("kept.txt"), "key\n"));
    engine.setOptions(options(QStringLiteral("key")));
    engine.addDocument(gone);
    engine.addDocument(kept);
    // The set still holds the closed view at this point. The next press drops it and goes on to
    // the kept one without a second press, which brings the count from 2 to 1.
    editors.close(gone);
    engine.findNext();
    EXPECT_EQ(kept, editors.active);
    EXPECT_EQ(1, engine.openCount());
}

} // namespace
