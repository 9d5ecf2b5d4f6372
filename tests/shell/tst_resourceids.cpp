// The build's generator of the named resource ids: constants and command enums from
// resources/ResourceIds.txt, and a stopped build for a string the string table does not hold,
// a name given twice or a malformed line.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

// Runs the real CMake script on a short list of ids and judges it by exit code, messages and
// generated header. generate() puts the list in a temporary folder, waits for cmake and copies the
// results into the returned struct, because the folder is deleted on return. One test compares the
// header text for a valid list; the other expects faulty lists to fail with a fitting message and
// no header text.
struct GeneratorRun
{
    // Stays -1 when the setup fails or cmake does not finish. That passes the faulty lists' exit
    // code check, so there the message check tells such a run from a refused list.
    int exitCode = -1;
    QString output;  // the generated header
    QString messages; // simplified
};

GeneratorRun generate(const QByteArray& ids)
{
    GeneratorRun run;
    QTemporaryDir dir;
    if (!dir.isValid())
        return run;
    QFile file(dir.filePath(QStringLiteral("ResourceIds.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return run;
    file.write(ids);
    // Closing flushes the buffered text, so cmake reads the complete list.
    file.close();
    const QString out = dir.filePath(QStringLiteral("ResourceIds.h"));
    TestProcess cmake;
    // The -D definitions stand before -P because the script sees only variables defined ahead of
    // it.
    cmake.start(QStringLiteral("cmake"),
                { QStringLiteral("-DIDS=") + file.fileName(),
                  QStringLiteral("-DSTRINGS=" QUENDRAIL_SOURCE_DIR "/resources/Strings.inc"),
                  QStringLiteral("-DOUT=") + out,
                  QStringLiteral("-P"), QStringLiteral(QUENDRAIL_SOURCE_DIR "/cmake/GenerateResourceIds.cmake") });
    if (!cmake.waitForFinished(60000))
        return run;
    run.exitCode = cmake.exitCode();
    // CMake wraps its messages: one line of single blanks.
    run.messages = QString::fromUtf8(cmake.readAllStandardError() + cmake.readAllStandardOutput()).simplified();
    QFile header(out);
    // A header that was not written leaves the output empty, which the faulty lists rely on.
    if (header.open(QIODevice::ReadOnly))
        run.output = QString::fromUtf8(header.readAll());
    return run;
}

TEST(ResourceIdsTest, NamedIdsBecomeConstantsAndCommandEnums)
{
    const GeneratorRun run = generate("# comment\n\n"
                                      "string StringIds AppTitle 57344\n"
                                      "id ShellIds PaneOutline 16846\n"
                                      "command ShellIds ID_SAVE 16059\n"
                                      "command ShellIds ID_SAVE_AS 16058\n");
    ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("namespace StringIds {\n\ninline constexpr int AppTitle = 57344;\n")))
        << run.output.toStdString();
    // The enum keeps the order of the list, not of the numbers: 16059 stays ahead of 16058.
    EXPECT_TRUE(run.output.contains(QStringLiteral("inline constexpr int PaneOutline = 16846;\n\nenum Command : int {\n"
                                                   "    ID_SAVE = 16059,\n    ID_SAVE_AS = 16058,\n};")))
        << run.output.toStdString();
}

TEST(ResourceIdsTest, FaultyListsStopTheBuild)
{
    // The repeated name carries two different ids, so the name alone makes the clash. "Pane
    // Outline" gives five fields instead of four; the last case has four fields but an unknown
    // kind.
    const struct
    {
        const char* ids;
        const char* message;
    } cases[] = {
        { "string StringIds NoSuchText 4\n", "is not in the string table" },
        { "id ShellIds PaneOutline 16846\nid ShellIds PaneOutline 16847\n", "is named twice" },
        { "id ShellIds Pane Outline 16846\n", "expected \"kind namespace name id\"" },
        { "pane ShellIds PaneOutline 16846\n", "expected \"kind namespace name id\"" },
    };
    for (const auto& c : cases) {
        const GeneratorRun run = generate(c.ids);
        EXPECT_NE(run.exitCode, 0) << c.ids;
        EXPECT_TRUE(run.messages.contains(QLatin1String(c.message))) << run.messages.toStdString();
        EXPECT_TRUE(run.output.isEmpty()) << c.ids;
    }
}

} // namespace
