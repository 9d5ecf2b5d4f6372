// Two parses of one file that overlap: an editor's re-parse of its new text may end before a
// slower parse of the old text that began first. The model keeps the newer text's result and
// says that it read the newer text, for every kind of source file. A parse still running when
// the model starts over from the file on disk leaves nothing behind.

#include "JsModelTestUtil.h"

#include "webmodel/HtmlSource.h"
#include "webmodel/JsSource.h"
#include "webmodel/JspSource.h"
#include "webmodel/PageElementIndex.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <thread>

namespace {

// What a parse left in the model, enough to tell two texts apart.
std::string syntaxErrorCount(SourceFileInfo& file)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return std::to_string(file.getErrorLists().syntax().size()) + " syntax errors";
}

std::string pageElementCount(SourceFileInfo& file)
{
    const std::shared_ptr<const PageElementIndex> page = file.getPageElements();
    return page ? std::to_string(page->rootChildren().size()) + " top elements" : std::string("no page");
}

// The piece `times` times, each "#" in it the piece's number.
std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        std::string one = piece;
        for (size_t at = one.find('#'); at != std::string::npos; at = one.find('#'))
            one.replace(at, 1, std::to_string(i));
        out += one;
    }
    return out;
}

struct Kind
{
    const char* name;
    const char* path;
    std::function<SourceFileInfo*(PackageOwner*)> make;
    std::string oldText; // long, so that its parse is still running when the new one ends
    std::string newText;
    std::function<std::string(SourceFileInfo&)> result;
};

std::vector<Kind> kinds()
{
    return {
        { "java", "./A.java", [](PackageOwner* o) { return new SourceFileInfo(o, nullptr, PackageInfoRef()); },
          "class A {\n" + repeated("    int f#(int a) { return a * 2 + 1; }\n", 20000) + "    int = ;\n}\n",
          "class A {\n    int f(int a) { return a; }\n}\n", syntaxErrorCount },
        { "js", "./a.js", [](PackageOwner* o) { return new JsSource(o, nullptr, PackageInfoRef()); },
          repeated("function f(a) { return a * 2 + 1; }\n", 60000) + "var = ;\n", "function f(a) { return a; }\n",
          syntaxErrorCount },
        { "html", "./a.html", [](PackageOwner* o) { return new HtmlSource(o, nullptr, PackageInfoRef()); },
          "<html>\n" + repeated("<p class=\"a\">text <b>bold</b></p>\n", 80000) + "</html>\n<p>after</p>\n",
          "<html>\n<p>one</p>\n</html>\n", pageElementCount },
        { "jsp", "./a.jsp", [](PackageOwner* o) { return new JspSource(o, nullptr, PackageInfoRef()); },
          "<%@ page import=\"java.util.*\" %>\n<html>\n" + repeated("<p class=\"a\"><%= 1 + 2 %> <b>bold</b></p>\n", 60000)
              + "</html>\n<p>after</p>\n",
          "<html>\n<p>one</p>\n</html>\n", pageElementCount },
    };
}

class OverlappingParsesTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { loadJsLibraryForTests(); }
};

TEST_P(OverlappingParsesTest, TheNewerTextsResultStaysWhenTheOlderParseEndsLast)
{
    const Kind kind = kinds()[size_t(GetParam())];
    SCOPED_TRACE(kind.name);
    const uint32_t oldTick = 100;
    const uint32_t newTick = 200;

    // What the new text alone gives.
    std::string expected;
    {
        SimplePackageOwner owner;
        SourceFileInfoRef alone(kind.make(&owner));
        alone->setFilePath(String(kind.path));
        alone->parse(SourceParseInput::fromText(QString::fromLatin1(kind.path), TextSnapshot(kind.newText, 8, newTick), {}));
        expected = kind.result(*alone);
        alone->cleanUpSerialized();
    }

    SimplePackageOwner owner;
    SourceFileInfoRef file(kind.make(&owner));
    file->setFilePath(String(kind.path));
    std::thread slow([&] {
        file->parse(SourceParseInput::fromText(QString::fromLatin1(kind.path), TextSnapshot(kind.oldText, 8, oldTick), {}));
    });
    // The new text's parse begins once the old one has.
    QElapsedTimer waited;
    waited.start();
    while (file->getParseState().pendingParses() == 0 && file->getParseState().lastParseStartTick() == 0 && waited.elapsed() < 20000)
        std::this_thread::yield();
    const bool overlapped = file->getParseState().pendingParses() == 1;
    file->parse(SourceParseInput::fromText(QString::fromLatin1(kind.path), TextSnapshot(kind.newText, 8, newTick), {}));
    const bool oldStillRunning = file->getParseState().pendingParses() == 1;
    slow.join();

    EXPECT_TRUE(overlapped && oldStillRunning) << "the parses did not overlap: the old text is too short for this machine";
    EXPECT_EQ(kind.result(*file), expected);
    EXPECT_EQ(file->getParseState().lastParsedTextTick(), newTick);
    EXPECT_EQ(file->getParseState().pendingParses(), 0);

    // The next parse of a newer text still goes in.
    file->parse(SourceParseInput::fromText(QString::fromLatin1(kind.path), TextSnapshot(kind.oldText, 8, newTick + 1), {}));
    EXPECT_NE(kind.result(*file), expected);
    EXPECT_EQ(file->getParseState().lastParsedTextTick(), newTick + 1);
    file->cleanUpSerialized();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OverlappingParsesTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kinds()[size_t(info.param)].name); });

// An editor's edits discarded at its close while its last parse still runs: that parse
// neither counts as the file's latest parse nor keeps its text in the model, so the file is
// parsed from disk again and holds what the disk holds.
TEST(OverlappingParses, AnEditorParseRunningWhenTheModelStartsOverFromDiskLeavesNoTrace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("A.java"));
    {
        QFile disk(path);
        ASSERT_TRUE(disk.open(QIODevice::WriteOnly));
        disk.write("class A {\n    int f(int a) { return a; }\n}\n");
    }
    const std::string edited = "class A {\n" + repeated("    int f#(int a) { return a * 2 + 1; }\n", 20000) + "    int = ;\n}\n";

    SimplePackageOwner owner;
    SourceFileInfoRef file(new SourceFileInfo(&owner, nullptr, PackageInfoRef()));
    file->setFilePath(String(path.toUtf8().constData()));
    SourceParseState& state = file->getParseState();
    IncTokenStreamImpl::setTraceSink({});
    std::thread editor([&] {
        IncTokenStreamImpl tokens;
        file->parse(SourceParseInput::incremental(path, TextSnapshot(edited, 4, 100), tokens, IncEdit{}));
    });
    QElapsedTimer waited;
    waited.start();
    while (state.pendingParses() == 0 && state.lastParseStartTick() == 0 && waited.elapsed() < 20000)
        std::this_thread::yield();
    const bool running = state.pendingParses() == 1;
    state.startOverFromDisk();
    editor.join();
    IncTokenStreamImpl::setTraceToLog();

    EXPECT_TRUE(running) << "the editor's parse ended before the start-over: the text is too short for this machine";
    EXPECT_EQ(state.lastParseStartTime(), 0) << "the discarded text's parse counts as the file's latest";
    EXPECT_EQ(state.lastParsedTextTick(), 0u);
    EXPECT_EQ(state.pendingParses(), 0);

    file->parse(SourceParseInput::fromFile(path, 4, {}, QFileInfo(path).lastModified().toSecsSinceEpoch()));
    EXPECT_EQ(syntaxErrorCount(*file), "0 syntax errors");
    EXPECT_NE(state.lastParseStartTime(), 0);
    file->cleanUpSerialized();
}

} // namespace
