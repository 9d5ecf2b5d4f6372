// The textfile tool: what the editor sees of a file, and a save through the document.
#include "EditorTestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {
// Runs the tool to its end, waiting at most 60000 ms, and returns only its standard output,
// trimmed so that the line end after the printed line does not count in a comparison.
QString runTool(const QStringList& args, int* exitCode = nullptr)
{
    TestProcess p;
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/textfile"), args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

TEST(TextFileTool, PrintsEncodingLineEndsLinesAndAccessAndSavesThroughTheDocument)
{
    QTemporaryDir dir;
    struct Case { const char* name; QByteArray bytes; const char* line; };
    // A line end at the end of the file opens one more, empty line: u.txt has three line ends and
    // counts 4 lines, while mac.txt has one in its middle and counts 2.
    const Case cases[] = {
        { "le.txt", QByteArray("\xFF\xFE" "a\x00\r\x00\n\x00" "b\x00", 10), "encoding=2 UCS-2LE eol=0 Dos lines=2 readonly=0" },
        { "u.txt", QByteArray("caf\xC3\xA9\nx\ny\n"), "encoding=4 UTF-8 eol=2 UNIX lines=4 readonly=0" },
        { "mac.txt", QByteArray("a\rb"), "encoding=4 UTF-8 eol=1 Mac lines=2 readonly=0" },
        { "latin1.txt", QByteArray("caf\xE9\r\n\x80"), "encoding=0 ANSI eol=0 Dos lines=2 readonly=0" },
    };
    for (const Case& c : cases) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.name);
        writeBytes(path, c.bytes);
        const QString out = dir.path() + QStringLiteral("/out-") + QLatin1String(c.name);
        int code = -1;
        EXPECT_EQ(runTool({ path, QStringLiteral("--save"), out }, &code), QLatin1String(c.line));
        EXPECT_EQ(code, 0);
        // Equal bytes mean that the mark, the encoding and the line ends all survive loading and
        // saving.
        EXPECT_EQ(bytesOf(out), c.bytes) << c.name;
    }
    // A call without arguments ends with status 2, a file that is not there with 1.
    int code = 0;
    runTool({}, &code);
    EXPECT_EQ(code, 2);
    runTool({ dir.path() + QStringLiteral("/missing") }, &code);
    EXPECT_EQ(code, 1);
}
