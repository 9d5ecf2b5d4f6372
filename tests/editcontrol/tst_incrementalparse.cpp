// An editor document's incremental parses: edits in a real edit component, a snapshot taken on
// the user-interface thread after each pause, the re-lex and re-parse on a worker thread. Every
// parse must take over blocks and equal a full parse of the same text.

#include "analysis/AnalysisFixtures.h"
#include "analysis/IncTokenStreamImpl.h"
#include "analysis/IncToken.h"
#include "tools/JavaRelexWorkload.h"
#include "analysis/TextSnapshot.h"
#include "parsers/java/JavaTestUtil.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The document side: records the changes of the edit component into one pending change and
// takes snapshots.
class EditedDocument
{
public:
    EditedDocument()
    {
        editor.setUtf8(true);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTABWIDTH, 4);
        QObject::connect(&editor, &QsciScintillaBase::SCN_MODIFIED,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & QsciScintillaBase::SC_MOD_INSERTTEXT)
                    pending = pending.followedBy(IncEdit{position, length, length});
                else if (type & QsciScintillaBase::SC_MOD_DELETETEXT)
                    pending = pending.followedBy(IncEdit{position, 0, -length});
                else
                    return;
                ++tick;
            });
    }

    long send(unsigned int message, unsigned long w = 0, long l = 0) { return editor.SendScintilla(message, w, l); }
    void insert(int position, const std::string& text)
    {
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position), text.c_str());
    }
    void remove(int position, int length) { send(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(position), length); }
    int find(const std::string& what, int from = 0) const
    {
        const int at = static_cast<int>(text().find(what, static_cast<size_t>(from)));
        return at;
    }
    std::string text() const
    {
        const int length = static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        const QByteArray bytes = editor.bytes(0, length); // with a terminating zero
        return std::string(bytes.constData(), static_cast<size_t>(std::min<qsizetype>(bytes.size(), length)));
    }

    TextSnapshot snapshot() const
    {
        std::vector<int> starts;
        const long lines = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
        for (long line = 0; line < lines; ++line)
            starts.push_back(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line)));
        return TextSnapshot(text(), std::move(starts),
            static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH)), tick);
    }

    // Takes the pending change and parses the snapshot on a worker thread.
    JavaParseResult parse()
    {
        const TextSnapshot text = snapshot();
        const IncEdit change = pending;
        pending = IncEdit{};
        JavaParseResult result;
        std::thread worker([&]() {
            JavaParseOptions options;
            options.fileName = "Test.java";
            result = stream.reparse(text, change, options);
        });
        worker.join();
        return result;
    }

    QsciScintilla editor;
    IncTokenStreamImpl stream;
    IncEdit pending;
    uint32_t tick = 0;
};

class IncrementalParseWorkerThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { IncTokenStreamImpl::setTraceSink({}); }
    void TearDown() override { IncTokenStreamImpl::setTraceToLog(); }

    void parseAndCompare(const char* step)
    {
        SCOPED_TRACE(step);
        const JavaParseResult result = doc.parse();
        ASSERT_EQ(dumpParse(result), dumpParse(parseText(doc.text(), 4)));
        ++parses;
        reused += doc.stream.getReuseCount();
        if (parses > 1) {
            EXPECT_GT(doc.stream.getReuseCount(), 0);
        }
    }

    EditedDocument doc;
    int parses = 0;
    int reused = 0;
};

TEST_F(IncrementalParseWorkerThreadTest, EditsReparseFromSnapshotsLikeAFullParse)
{
    doc.editor.setText(QString::fromStdString(generatedJavaSource(2000)));
    ASSERT_GE(doc.send(QsciScintillaBase::SCI_GETLINECOUNT), 2000);
    doc.pending = IncEdit{};
    parseAndCompare("first parse");

    // Typing a statement one keystroke at a time, with a parse after each.
    int at = doc.find("\t\treturn s.length();", doc.find("method40("));
    for (const char c : std::string("\t\tx = x * 2 + 1;\n")) {
        doc.insert(at++, std::string(1, c));
        parseAndCompare("typing");
    }
    // Several keystrokes before the next pause.
    at = doc.find("int a, List", doc.find("method77("));
    doc.insert(at + 5, "b");
    doc.insert(at + 6, "c");
    doc.remove(at + 4, 1);
    parseAndCompare("typing on during a parse");
    // A broken statement, then its repair.
    at = doc.find("x += i % 3", doc.find("method100("));
    doc.remove(at + 7, 1);
    parseAndCompare("break an expression");
    doc.insert(at + 7, "%");
    parseAndCompare("repair it");
    // Comment out a method and back.
    at = doc.find("\tint method120(");
    doc.insert(at, "/*");
    parseAndCompare("open a comment");
    doc.insert(doc.find("\t// method 121"), "*/");
    parseAndCompare("close it");
    // Paste a method, delete a block of lines, undo.
    at = doc.find("\t// method 5 ");
    doc.insert(at, "\tvoid pasted(int q) {\n\t\tif (q > 0) {\n\t\t\tpasted(q - 1);\n\t\t}\n\t}\n\n");
    parseAndCompare("paste");
    const int from = doc.find("\t// method 60 ");
    doc.remove(from, doc.find("\t// method 63 ") - from);
    parseAndCompare("delete lines");
    doc.send(QsciScintillaBase::SCI_UNDO);
    parseAndCompare("undo");
    // An unbalanced brace near the top, then its removal.
    at = doc.find("public class Big {") + 18;
    doc.insert(at, " {");
    parseAndCompare("unbalanced brace");
    doc.remove(at, 2);
    parseAndCompare("balanced again");
    // Tabs and a multi-byte character before tokens on a line.
    at = doc.find("String s = \"m9");
    doc.insert(at, "\xC3\xA9t\xC3\xA9 e;\t");
    parseAndCompare("multi-byte text before a token");

    EXPECT_GT(reused, parses);

    // Positions of the kept tokens are those of the edit component.
    for (const antlr::RefToken& t : doc.stream.getTokens()) {
        const int offset = tokenOffset(t);
        ASSERT_EQ(t->getLine(), doc.send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset)) + 1)
            << t->getText() << " @" << offset;
        ASSERT_EQ(t->getColumn(), doc.send(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(offset)) + 1)
            << t->getText() << " @" << offset;
    }
}

// The same document through the source model: every pending change goes to the file's
// incremental parse on a worker thread, and the model it builds equals a full parse's model.
class IncrementalModelWorkerThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { IncTokenStreamImpl::setTraceSink({}); }
    void TearDown() override { IncTokenStreamImpl::setTraceToLog(); }

    void parseAndCompare(const char* step)
    {
        SCOPED_TRACE(step);
        const TextSnapshot text = doc.snapshot();
        const IncEdit change = doc.pending;
        doc.pending = IncEdit{};
        std::thread worker([&]() {
            edited.file->parse(SourceParseInput::incremental(QStringLiteral("Test.java"), text, documentTokens, change,
                                                             edited.noStops));
        });
        worker.join();
        ParsedFile full;
        full.parseText(doc.text(), 4);
        ASSERT_EQ(edited.dump(), full.dump());
        if (++parses > 1) {
            EXPECT_GT(documentTokens.getReuseCount(), 0);
        }
    }

    EditedDocument doc;
    IncTokenStreamImpl documentTokens;
    ParsedFile edited;
    int parses = 0;
};

TEST_F(IncrementalModelWorkerThreadTest, DocumentEditsKeepTheModelOfAFullParse)
{
    doc.editor.setText(QString::fromStdString(generatedJavaSource(2000)));
    doc.pending = IncEdit{};
    parseAndCompare("first parse");

    int at = doc.find("\t\treturn s.length();", doc.find("method40("));
    for (const char c : std::string("\t\tint added = 2;\n")) {
        doc.insert(at++, std::string(1, c));
        parseAndCompare("typing a local");
    }
    // A new method, a renamed field, a deleted method, then undo of the deletion.
    at = doc.find("\t// method 5 ");
    doc.insert(at, "\tvoid pasted(int q) {\n\t\tif (q > 0) {\n\t\t\tpasted(q - 1);\n\t\t}\n\t}\n\n");
    parseAndCompare("paste a method");
    at = doc.find("method77(");
    doc.remove(at, 6);
    doc.insert(at, "renamed");
    parseAndCompare("rename a method");
    const int from = doc.find("\t// method 60 ");
    doc.remove(from, doc.find("\t// method 63 ") - from);
    parseAndCompare("delete methods");
    doc.send(QsciScintillaBase::SCI_UNDO);
    parseAndCompare("undo");
    at = doc.find("\tint method120(");
    doc.insert(at, "/*");
    parseAndCompare("comment out");
    doc.insert(doc.find("\t// method 121"), "*/");
    parseAndCompare("close the comment");
}

} // namespace
