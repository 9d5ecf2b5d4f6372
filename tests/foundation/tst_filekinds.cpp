// Every reader of the foundation against paths that name no plain file, and every writer
// against a device or a pipe, directly and through a link.
#include "foundation/ClosedFileText.h"
#include "foundation/FileUtils.h"
#include "foundation/FolderCopy.h"
#include "foundation/RegularFile.h"
#include "foundation/TextFiles.h"
#include "foundation/XmlDocument.h"

#include "support/FileKinds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Brings functions with different results (an optional, a byte count, a bool) down to one answer,
// a string. An empty answer stands for a path that was read, so it cannot contain a non-empty
// expected message and the test fails.
struct Reader
{
    // Only used in failure messages, to tell which row went wrong.
    const char* name;
    // Reads the path; the reason it gives for refusing it (empty when it read it).
    std::function<QString(const QString& path, const QString& scratch)> read;
};

// A row added here is run against every file kind by the test below. Only the copy needs the
// scratch folder; the other rows leave that argument unnamed.
const Reader readers[] = {
    {"read road", [](const QString& path, const QString&) {
         QString error;
         // Asks whether the optional holds a value, not whether it holds bytes, so an empty plain
         // file would count as read.
         return RegularFile::readWhole(path, &error) ? QString() : error;
     }},
    {"whole text file", [](const QString& path, const QString&) {
         QString out, error;
         // The result is a byte count in which 0 is an empty file; only a negative one is a
         // refusal.
         return ReadTextFile(path, out, 0, &error) >= 0 ? QString() : error;
     }},
    {"closed file text", [](const QString& path, const QString&) {
         QString error;
         return ClosedFileText::load(path, &error) ? QString() : error;
     }},
    {"xml file", [](const QString& path, const QString&) {
         TiXmlDocument document;
         QString error;
         return LoadXmlFile(document, path, TIXML_ENCODING_UNKNOWN, &error) ? QString() : error;
     }},
    {"copy", [](const QString& path, const QString& scratch) {
         QString error;
         // The scratch folder is new for each call, so a file of this name can only come from this
         // copy.
         const QString target = scratch + QStringLiteral("/copy.java");
         // The existence check below comes after the copy, and its text takes the place of the
         // copy's own error, so the failure output shows it.
         const bool copied = copyFileAtomically(path, target, &error);
         // Nothing may be made at the target of a refused copy.
         if (!copied && QFileInfo::exists(target))
             return QStringLiteral("a file was made at the target");
         return copied ? QString() : error;
     }},
};

// GoogleTest builds a new fixture for each TEST_F, so the two tests share no nodes.
class FileKindReaders : public ::testing::Test
{
protected:
    // Built before a test body runs and destroyed after it ends, so the paths in its rows last for
    // the whole test.
    FileKinds kinds;
};

TEST_F(FileKindReaders, EveryReaderRefusesWhatIsNoPlainFileAtOnceAndSaysWhatItIs)
{
    // Asked before the rows are used: where the nodes cannot be made, the test is skipped and not
    // failed.
    if (!kinds.ok())
        GTEST_SKIP() << FileKinds::skipMessage();
    for (const Reader& reader : readers) {
        for (const FileKindRow& row : kinds.rows()) {
            // One folder for each pair of reader and row; with a shared one, a file left by an
            // earlier copy would be blamed on a later one.
            QTemporaryDir scratch;
            // Opening a pipe that has no writer blocks by default. The bounded run turns such a
            // wait into an answer without a value, where a direct call would hang the whole test
            // program.
            const std::optional<QString> answer = runBounded([&] { return reader.read(row.path, scratch.path()); });
            // Has to be an ASSERT, since the lines below dereference the answer. It leaves the
            // whole test, so the rows after a reader that hangs are not tried.
            ASSERT_TRUE(answer.has_value()) << reader.name << " on a " << row.name.toStdString() << ": did not end";
            EXPECT_TRUE(answer->contains(row.message)) << reader.name << " on a " << row.name.toStdString() << ": "
                                                       << answer->toStdString();
            // A refusal should name its path. The system's own "No such..." reason is let through
            // without one.
            EXPECT_TRUE(answer->contains(row.path) || row.message.startsWith(QLatin1String("No such")))
                << reader.name << " on a " << row.name.toStdString() << ": the message names no path: " << answer->toStdString();
        }
    }
}

TEST_F(FileKindReaders, NothingButAPlainFileIsTextToSearch)
{
    if (!kinds.ok())
        GTEST_SKIP() << FileKinds::skipMessage();
    for (const FileKindRow& row : kinds.rows()) {
        // A path that cannot be opened stays text (opening it as a document tells why); the
        // over-large file is read block by block and is not text (its zeros).
        const bool expected = row.name == QLatin1String("dangling link");
        // The bool becomes a word because the bounded run is used with strings here, and a
        // mismatch then prints readably.
        const std::optional<QString> answer = runBounded([&] { return IsTextFile(row.path) ? QStringLiteral("text") : QStringLiteral("binary"); });
        ASSERT_TRUE(answer.has_value()) << row.name.toStdString() << ": did not end";
        EXPECT_EQ(*answer, expected ? QLatin1String("text") : QLatin1String("binary")) << row.name.toStdString();
    }
}

TEST(FileKindReads, AFileThatGrowsPastTheLimitWhileReadIsRefused)
{
    // A file of the kernel's own tells the size 0 and still holds text: the size at the open is
    // no bound, the bytes read are.
    const std::optional<QByteArray> status = RegularFile::readWhole(QStringLiteral("/proc/self/status"));
    // This first read passes no limit and must succeed, so the refusal below comes from the limit
    // of 16 and not from the path.
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->contains("Name:"));
    QString error;
    // The status text is far longer than 16 bytes while its reported size is 0. A check of the
    // size before reading would find 0 within 16 and let the file through; only counting the bytes
    // as they arrive can refuse it.
    EXPECT_FALSE(RegularFile::readWhole(QStringLiteral("/proc/self/status"), &error, 16).has_value());
    EXPECT_TRUE(error.contains(QLatin1String("is too large to read"))) << error.toStdString();
}

// What a writer is pointed at: a node of its own (never a system device), directly or by a link.
struct WriteTarget
{
    // For failure messages only.
    const char* name;
    bool device;    // else a named pipe
    // The writer is then given a symbolic link to the node, and both the link and the node have to
    // survive.
    bool throughLink;
};

// All four combinations of the two flags. The device comes first, so a run that may not make
// devices is skipped at the first row.
const WriteTarget writeTargets[] = {
    {"character device", true, false},
    {"named pipe", false, false},
    {"link to a character device", true, true},
    {"link to a named pipe", false, true},
};

// The counterpart of Reader, with the same convention: an empty answer means the write went
// through, which is a failure here.
struct Writer
{
    const char* name;
    std::function<QString(const QString& target, const QString& scratch)> write;
};

const Writer writers[] = {
    {"writer", [](const QString& target, const QString&) {
         QString error;
         return writeFileAtomically(target, "class A {}\n", &error) ? QString() : error;
     }},
    {"text file writer", [](const QString& target, const QString&) {
         QString error;
         // The text is 11 bytes long, so a write that went through would return 11; only a
         // negative count is a refusal.
         return WriteTextFile(target, QStringLiteral("class A {}\n"), 0, &error) >= 0 ? QString() : error;
     }},
    {"copy", [](const QString& target, const QString& scratch) {
         const QString source = scratch + QStringLiteral("/A.java");
         // This text matches neither refusal the test looks for, so a source that could not be
         // made shows as a failure and is not taken for a refused copy.
         if (!writeFileAtomically(source, "class A {}\n"))
             return QStringLiteral("no source");
         QString error;
         return copyFileAtomically(source, target, &error) ? QString() : error;
     }},
};

// Three writers times four targets, each pair in a new folder. A target is checked in three ways:
// the node's type, the link itself and the number of entries in the folder.
TEST(FileKindWriters, NoWriterReplacesADeviceOrAPipeNorPutsAFileInItsPlace)
{
    for (const Writer& writer : writers) {
        for (const WriteTarget& target : writeTargets) {
            QTemporaryDir dir;
            const QString node = dir.path() + (target.device ? QStringLiteral("/device") : QStringLiteral("/pipe"));
            const QByteArray native = QFile::encodeName(node);
            // Making a device node needs a privilege that ordinary users lack, while a pipe can be
            // made by anyone.
            const int made = target.device ? ::mknod(native.constData(), S_IFCHR | 0644, makedev(1, 3))
                                           : ::mkfifo(native.constData(), 0644);
            // The skip leaves the whole test, not just this row.
            if (made != 0)
                GTEST_SKIP() << FileKinds::skipMessage();
            const QString path = target.throughLink ? dir.path() + QStringLiteral("/link.java") : node;
            // The link lies in the same folder as its node, which is why the count at the end
            // expects two entries for these rows.
            if (target.throughLink)
                ASSERT_EQ(::symlink(native.constData(), QFile::encodeName(path).constData()), 0);
            // A second folder, so that the source file made by the copy row is not counted among
            // the entries beside the node.
            QTemporaryDir scratch;
            const std::optional<QString> answer = runBounded([&] { return writer.write(path, scratch.path()); });
            ASSERT_TRUE(answer.has_value()) << writer.name << " to a " << target.name << ": did not end";
            EXPECT_TRUE(answer->contains(target.device ? QLatin1String("is a character device, not a file")
                                                       : QLatin1String("is a named pipe, not a file")))
                << writer.name << " to a " << target.name << ": " << answer->toStdString();
            // lstat describes the entry itself. Had a writer renamed a new file over the node, the
            // mode would show a regular file here.
            struct stat after {};
            ASSERT_EQ(::lstat(native.constData(), &after), 0);
            EXPECT_TRUE(target.device ? S_ISCHR(after.st_mode) : S_ISFIFO(after.st_mode))
                << writer.name << " to a " << target.name << ": the node was replaced";
            // A rename onto the link's path would leave the node as it was, so the check above
            // would not notice it.
            if (target.throughLink)
                EXPECT_TRUE(QFileInfo(path).isSymLink()) << writer.name << " to a " << target.name << ": the link was replaced";
            // Nothing was left beside it either.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
                      target.throughLink ? 2 : 1)
                << writer.name << " to a " << target.name;
        }
    }
}

TEST(FileKindCopies, AFolderCopyPassesOverAPipeAndADeviceWithALineAndMakesNoFileForThem)
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/src");
    ASSERT_TRUE(QDir().mkpath(source));
    ASSERT_TRUE(writeFileAtomically(source + QStringLiteral("/A.java"), "class A {}\n"));
    // The pipe is made first and the device second. If either fails, the skip comes before any
    // copying.
    if (::mkfifo(QFile::encodeName(source + QStringLiteral("/P.java")).constData(), 0644) != 0
        || ::mknod(QFile::encodeName(source + QStringLiteral("/Z.java")).constData(), S_IFCHR | 0644, makedev(1, 5)) != 0)
        GTEST_SKIP() << FileKinds::skipMessage();
    // Each mode copies into its own new target, so the second round does not meet files from the
    // first.
    for (const bool failIfExists : {false, true}) {
        const QString target = dir.path() + (failIfExists ? QStringLiteral("/new") : QStringLiteral("/over"));
        const std::optional<QString> answer = runBounded([&] {
            QStringList told;
            FolderCopyTask task{source, target, failIfExists, [&](const QString& at, const QString& why) { told << at + QStringLiteral(": ") + why; }, true};
            const int error = CopyFolderTree(task);
            // The error code stands alone on the first line, so the check for "0" and a line break
            // cannot match a code such as 10. The told lines are put in last, so a percent sign in
            // a path is not taken for a placeholder.
            return QStringLiteral("%1\n%2").arg(error).arg(told.join(QLatin1Char('\n')));
        });
        ASSERT_TRUE(answer.has_value()) << "failIfExists=" << failIfExists << ": did not end";
        EXPECT_TRUE(answer->contains(QLatin1String("P.java is a named pipe, not a file"))) << answer->toStdString();
        EXPECT_TRUE(answer->contains(QLatin1String("Z.java is a character device, not a file"))) << answer->toStdString();
        // Passing over an entry still counts as an error in the result, although the other files
        // are copied.
        EXPECT_FALSE(answer->startsWith(QLatin1String("0\n"))) << answer->toStdString();
        // The plain file arrives in both modes, so the refused entries do not end the copy.
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/A.java")).isFile()) << "failIfExists=" << failIfExists;
        for (const char* name : {"/P.java", "/Z.java"})
            EXPECT_FALSE(QFileInfo::exists(target + QLatin1String(name))) << name << " failIfExists=" << failIfExists;
    }
}

} // namespace
