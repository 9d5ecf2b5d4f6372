/*
 * Runs the foundation's file functions on real files in temporary folders and then compares bytes,
 * owners, modes, times, attributes and folder listings. Small helpers write and read the files
 * without going through the functions under test, so the results are judged independently.
 * Failures are brought about by a file size limit, an injected write fault, small file systems
 * that are filled up, or places that cannot be written. One test starts this same program again as
 * another user and passes it the paths in an environment variable. A test that changes
 * process-wide state, such as the environment, the current folder or the write fault, puts it back
 * before it checks results.
 */
#include "support/TestProcess.h"
#include "foundation/FileUtils.h"
#include "foundation/FolderCopy.h"
#include "foundation/TextFiles.h"

#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <mutex>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty file, which
// gives an empty array.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A modification time of its own for the file, to the nanosecond; a failed write must leave it.
const struct timespec setBackTime = {1600000000, 123456789};

// To be called after the last write to the file, since a later write would move the time again. An
// ASSERT in a helper leaves only the helper: the test is marked as failed, but its body goes on.
void setBackModificationTime(const QString& path)
{
    // utimensat takes the access time first and the modification time second; both get the same
    // value.
    const struct timespec times[2] = {setBackTime, setBackTime};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// Comparing the nanoseconds too catches a writer that touches the file and puts its time back only
// to the second. A file that cannot be examined gives false.
bool hasSetBackModificationTime(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_mtim.tv_sec == setBackTime.tv_sec
           && st.st_mtim.tv_nsec == setBackTime.tv_nsec;
}

// Writes straight into the file, cutting an existing one to nothing first. The file itself stays
// the same one, so its hard links, owner and attributes are kept, and tests can set up those
// details before or after.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Makes the folders above the file, so tests can name deep paths without preparing them. An
    // existing folder is no error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On a failed open the test is marked as failed but its body goes on, as the ASSERT only
    // leaves this helper.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Limits the size of files this process may write, for one scope. The limit binds
// root as well, so a write failure can be produced in any CI container.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The old limits are read before anything changes; they are the base of the new limit and
        // what the destructor restores.
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of this signal ends the process. When it is ignored, a write over the
        // limit fails with an error the code under test can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the
        // soft one again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so the signal is ignored for as long as
        // the small limit holds.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST(AtomicWriteTest, ReplacesTheFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.xml"));
    writeBytes(path, "old");
    // Leaves the owner's read and write rights only (0600), which a file made with default rights
    // would not normally have.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(writeFileAtomically(path, "new contents"));
    EXPECT_EQ(readBytes(path), QByteArray("new contents"));
    // Qt's flags hold one hex digit each for owner, current user, group and others. The mask
    // 0x7077 drops the second digit, which depends on who runs the test, so 0600 compares as
    // 0x6000.
    const auto unixBits = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFile::permissions(path) & unixBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.xml")});
}

TEST(AtomicWriteTest, FailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("project.cpj"));
    const QByteArray old("<project version=\"030001\" />\n");
    writeBytes(path, old);

    QString error;
    // Starts as true, so the check below can only pass through a result of false from the writer.
    bool written = true;
    {
        // The limit of 1024 bytes lies far below the 64 KiB to be written, so the write cannot
        // complete. The braces end the limit before the checks, so that nothing else the test
        // program writes is cut off.
        FileSizeLimit limit(1024);
        written = writeFileAtomically(path, QByteArray(64 * 1024, 'x'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("project.cpj")});
}

// A save keeps what the file was besides its text: its owner and group (where the system lets
// the writer give them), its mode, and every name of a file with several (hard links).
TEST(AtomicWriteTest, ASaveKeepsOwnerGroupModeAndEveryName)
{
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    struct Case
    {
        const char* name;
        uid_t owner;     // given to the file before the save
        gid_t group;
        bool secondName; // a hard link beside it
        // Set for rows that give the file to another user or group.
        bool rootOnly;
    };
    const uid_t other = 65534; // nobody
    const Case cases[] = {
        {"own file", ::getuid(), ::getgid(), false, false},
        {"another user's file", other, other, false, true},
        {"another group's file", ::getuid(), other, false, true},
        {"file with two names", ::getuid(), ::getgid(), true, false},
        {"another user's file with two names", other, other, true, true},
    };
    for (const Case& c : cases) {
        // Passes over this row alone; GTEST_SKIP would leave the test and drop the rows after it.
        if (c.rootOnly && ::geteuid() != 0) {
            std::printf("[  SKIPPED ] %s: giving a file to another user needs root\n", c.name);
            continue;
        }
        // The names hold no dots. The check for leftovers at the end relies on this: any name with
        // a dot that does not end in ".link" counts as a temporary file.
        const QString path = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'_'));
        const QString link = path + QStringLiteral(".link");
        writeBytes(path, "old text");
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chmod(native.constData(), 0640), 0) << c.name;
        ASSERT_EQ(::chown(native.constData(), c.owner, c.group), 0) << c.name;
        // Links are made before the save, so the writer finds a file with a link count of 2.
        if (c.secondName)
            ASSERT_EQ(::link(native.constData(), QFile::encodeName(link).constData()), 0) << c.name;
        QString error;
        ASSERT_TRUE(writeFileAtomically(path, "new text", &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(readBytes(path), QByteArray("new text")) << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0) << c.name;
        EXPECT_EQ(st.st_uid, c.owner) << c.name;
        EXPECT_EQ(st.st_gid, c.group) << c.name;
        // The mask removes the file type from the mode and keeps the rights with the set-id and
        // sticky bits, so an added special bit would be noticed too.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;
        if (c.secondName) {
            // Renaming a new file over the path would leave the old text under the second name and
            // a link count of 1. Both checks together show that the save kept the same file.
            EXPECT_EQ(readBytes(link), QByteArray("new text")) << c.name;
            EXPECT_EQ(st.st_nlink, 2u) << c.name;
        }
    }
    // No temporary file is left beside them.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.contains(u'.') && !name.endsWith(QLatin1String(".link"))) << name.toStdString();
}

// A save keeps the file's user attributes (a tag, a checksum, an origin), whichever way it
// writes: replacing the file or, for a file with several names, in place.
TEST(AtomicWriteTest, ASaveKeepsUserAttributes)
{
    QTemporaryDir dir;
    for (const bool secondName : {false, true}) {
        const QString path = dir.filePath(secondName ? QStringLiteral("linked.txt") : QStringLiteral("plain.txt"));
        writeBytes(path, "old text");
        const QByteArray native = QFile::encodeName(path);
        // The value is stored as 4 bytes without a closing zero, which is also what the comparison
        // below expects.
        if (::setxattr(native.constData(), "user.origin", "kept", 4, 0) != 0)
            GTEST_SKIP() << "no user attributes on this file system";
        // The attribute belongs to the file and not to a name, so it is there under both names
        // once the link is made.
        if (secondName)
            ASSERT_EQ(::link(native.constData(), QFile::encodeName(path + QStringLiteral(".link")).constData()), 0);
        QString error;
        ASSERT_TRUE(writeFileAtomically(path, "new text", &error)) << error.toStdString();
        char value[16] = {};
        const ssize_t n = ::getxattr(native.constData(), "user.origin", value, sizeof value);
        // A failed read returns -1. Raising it to 0 gives an empty array that differs from "kept";
        // a negative length would make QByteArray look for a closing zero instead.
        EXPECT_EQ(QByteArray(value, int(std::max<ssize_t>(n, 0))), QByteArray("kept")) << (secondName ? "linked" : "plain");
        EXPECT_EQ(readBytes(path), QByteArray("new text"));
    }
}

// A file system with room for the new file but not for its attribute (a small tmpfs counts
// attributes against its inode room): the write fails with the system's reason naming the
// attribute, the old file keeps its bytes and its attribute, and no new file is left beside it.
TEST(AtomicWriteTest, AnAttributeWithoutRoomFailsTheWriteAndKeepsTheFile)
{
    // The small size and the few inodes let the attributes below use up the room after a limited
    // number of steps.
    SmallFileSystem disk(QString(), QStringLiteral("size=1m,nr_inodes=16"));
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    const QString path = disk.path() + QStringLiteral("/notes.txt");
    writeBytes(path, "old text");
    const QByteArray native = QFile::encodeName(path);
    // Must be larger than the room freed further down: the new file has to fit while the copy of
    // this attribute does not.
    const QByteArray note(2000, 'n');
    if (::setxattr(native.constData(), "user.note", note.constData(), size_t(note.size()), 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system";
    // Attributes of another file take the room that is left, less a little for one more inode.
    const QByteArray other = QFile::encodeName(disk.path() + QStringLiteral("/other"));
    // An empty file that only serves to carry attributes.
    writeBytes(QFile::decodeName(other), "");
    const QByteArray chunk(500, 'x');
    int taken = 0;
    // Adds user.k0, user.k1 and so on, 500 bytes each, until the system refuses one; taken is then
    // the number that were stored.
    while (::setxattr(other.constData(), ("user.k" + QByteArray::number(taken)).constData(), chunk.constData(), size_t(chunk.size()), 0) == 0)
        ++taken;
    // Checked straight after the loop, before another call can change errno. It makes sure that
    // the room ran out and the loop did not end for another reason.
    ASSERT_EQ(errno, ENOSPC);
    // Removes user.k0 to user.k2, which gives back about 1500 bytes of values: room for another
    // inode, but less than the 2000 bytes of the note. The second condition covers the case that
    // fewer than three were stored.
    for (int k = 0; k < 3 && k < taken; ++k)
        ::removexattr(other.constData(), ("user.k" + QByteArray::number(k)).constData());
    // Taken after the setup, so the comparison at the end shows only what the failed write did.
    const QStringList entriesBefore = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);

    QString error;
    EXPECT_FALSE(writeFileAtomically(path, "new text", &error));
    EXPECT_TRUE(error.contains(QLatin1String("No space left on device"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("user.note"))) << error.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("old text"));
    // Larger than the 2000 bytes stored, since getxattr fails when the buffer is too small for the
    // value.
    QByteArray value(4096, '\0');
    const ssize_t n = ::getxattr(native.constData(), "user.note", value.data(), size_t(value.size()));
    EXPECT_EQ(value.left(int(std::max<ssize_t>(n, 0))), note);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), entriesBefore);
}

// A write that fails anywhere leaves the old file whole, for every kind of file: a new one is
// not made, a replaced one keeps its bytes, a file with two names keeps them under both.
TEST(AtomicWriteTest, AWriteFailingAnywhereLeavesEveryKindOfFileWhole)
{
    struct Case
    {
        const char* name;
        bool exists;
        bool secondName;
        // The fault fires only for a write reported with exactly this offset, so a value other
        // than 0 has to be a place where the writer begins a write.
        qint64 failAt;    // the offset in the new text whose write fails
        int skipWrites;   // writes at that offset that still go through (the safety copy of a linked file)
    };
    // A linked file passes the same offset twice, first in its safety copy and then in place. With
    // no write skipped the copy fails; with one skipped the copy goes through and the write in
    // place fails.
    const Case cases[] = {
        {"new file, first write", false, false, 0, 0},
        {"new file, half-way", false, false, 64 * 1024, 0},
        {"replaced file, first write", true, false, 0, 0},
        {"replaced file, half-way", true, false, 64 * 1024, 0},
        {"linked file, its copy", true, true, 64 * 1024, 0},
        {"linked file, in place at its start", true, true, 0, 1},
        {"linked file, in place half-way", true, true, 64 * 1024, 1},
    };
    // The new text is longer than the old one, and the offset of 65536 lies inside both (the old
    // text has 71680 bytes). When the write in place fails there, the old text is already partly
    // overwritten and has to be brought back.
    const QByteArray newText(200 * 1024, 'n');
    const QByteArray old(70 * 1024, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.txt"));
        const QString link = dir.filePath(QStringLiteral("other-name"));
        if (c.exists)
            writeBytes(path, old);
        if (c.secondName)
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        // Done last in the setup, after the old bytes are written and the link is made.
        if (c.exists)
            setBackModificationTime(path);
        int passed = 0;
        // Asked with the path and the offset of a write; 0 lets it go on and another value is the
        // error it fails with.
        setWriteFaultForTests([&](const QString& p, qint64 offset) {
            if (p != path || offset != c.failAt)
                return 0;
            // Traced with one skipped write: the first match compares 0 < 1 and goes through, the
            // second compares 1 < 1 and fails with EIO.
            return passed++ < c.skipWrites ? 0 : EIO;
        });
        QString error;
        const bool written = writeFileAtomically(path, newText, &error);
        // The hook refers to variables of this round, so it must be taken out before they go out
        // of scope. It also must not reach the next round's setup.
        setWriteFaultForTests({});
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Input/output error"))) << error.toStdString();
        // A new file must not appear and an old one must not vanish, so the path exists just as it
        // did before.
        EXPECT_EQ(QFileInfo::exists(path), c.exists);
        if (c.exists) {
            EXPECT_EQ(readBytes(path), old);
            // Untouched bytes keep their time: an editor or an undo comparing times sees no change.
            EXPECT_TRUE(hasSetBackModificationTime(path));
        }
        if (c.secondName)
            EXPECT_EQ(readBytes(link), old);
        // Built in the order of the sorted listing, where "file.txt" comes before "other-name".
        QStringList expected;
        if (c.exists)
            expected << QStringLiteral("file.txt");
        if (c.secondName)
            expected << QStringLiteral("other-name");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }
}

// A file with two names on a disk that has room for a copy of the new text but not for the
// file to grow in place: refused before a byte of it changes.
TEST(AtomicWriteTest, AFileWithTwoNamesOnAFullDiskIsNotCutInPlace)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    const QString path = disk.path() + QStringLiteral("/a.txt");
    const QString link = disk.path() + QStringLiteral("/b.txt");
    const QString spacer = disk.path() + QStringLiteral("/spacer");
    // In place the file would have to grow by 64400 - 40000 = 24400 bytes.
    const QByteArray old(40000, 'o');
    const QByteArray newText(64400, 'n');
    writeBytes(path, old);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    // Room for the new text once more and a little, and no more.
    writeBytes(spacer, QByteArray(int(newText.size()) + 8192, 's'));
    // The spacer of 64400 + 8192 = 72592 bytes is on the disk before it is filled, and removing it
    // afterwards frees just that much. The copy of the new text takes 64400 bytes of it, and the
    // roughly 8 KiB that remain are too little for the 24400 bytes of growth.
    ASSERT_TRUE(disk.fill());
    ASSERT_TRUE(QFile::remove(spacer));
    // Follows the link and the filling, so only the write under test could still move the time.
    setBackModificationTime(path);
    QString error;
    EXPECT_FALSE(writeFileAtomically(path, newText, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No space left on device"))) << error.toStdString();
    EXPECT_EQ(readBytes(path), old);
    EXPECT_TRUE(hasSetBackModificationTime(path));
    EXPECT_EQ(readBytes(link), old);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("filler")}));
}

// Root passes the checks of file rights, so these failures rest on the places themselves: a path
// below a plain file, a new file in /proc, and a folder that does not exist and is not made by the
// writer.
TEST(AtomicWriteTest, UnwritablePlacesFailEvenForRoot)
{
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    writeBytes(plainFile, "keep");
    for (const QString& path : {plainFile + QStringLiteral("/x.xml"), QStringLiteral("/proc/quendrail-test.xml"),
                                dir.filePath(QStringLiteral("missing/x.xml"))}) {
        QString error;
        EXPECT_FALSE(writeFileAtomically(path, "data", &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readBytes(plainFile), QByteArray("keep"));
}

TEST(FileUtilsTest, ExistenceEmptinessAndFolderCreation)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.txt"));
    EXPECT_FALSE(FileExists(file));
    // A file that does not exist counts as empty, so this result alone does not tell that there is
    // a file.
    EXPECT_TRUE(IsFileEmpty(file));
    writeBytes(file, "");
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(IsFileEmpty(file));
    writeBytes(file, "x");
    EXPECT_FALSE(IsFileEmpty(file));
    // Folders exist for this function too; a caller that needs a plain file has to ask further.
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));

    // Makes several levels at once and accepts a closing slash.
    EXPECT_TRUE(CreateFolderPath(dir.filePath(QStringLiteral("a/b/c/"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    // A folder that is already there counts as success.
    EXPECT_TRUE(CreateFolderPath(dir.filePath(QStringLiteral("a/b"))));
    // A plain file stands where a folder is needed, so no folder can be made below it.
    EXPECT_FALSE(CreateFolderPath(file + QStringLiteral("/sub")));
    EXPECT_FALSE(CreateFolderPath(QString()));
}

namespace {

struct TextCase
{
    // Becomes part of the test's name, where GoogleTest accepts only letters and digits; it has to
    // be unique among the rows.
    const char* name;
    QByteArray bytes;
    bool text;
};

// Adds nothing of its own; it ties the parameter type to the test.
class IsTextFileTest : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

TEST_P(IsTextFileTest, ZeroAndControlBytesMeanBinary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    writeBytes(path, GetParam().bytes);
    EXPECT_EQ(IsTextFile(path), GetParam().text);
}

// Rows with a zero byte pass an explicit length, since QByteArray would otherwise stop at the
// first zero: without the 7, the seven bytes of "abc\0def" would shrink to "abc" and count as
// text. The row with a zero after 5000 letters shows that more than the start of a file is
// examined. Zeros are accepted after a UTF-16 byte-order mark.
INSTANTIATE_TEST_SUITE_P(
    Files, IsTextFileTest,
    ::testing::Values(TextCase{"Empty", "", true}, TextCase{"Plain", "class A {}\r\n\tint x;\n", true},
                      TextCase{"FormFeed", "page\fbreak", true}, TextCase{"Utf8", "gr\xC3\xBC\xC3\x9F", true},
                      TextCase{"Utf8Bom", "\xEF\xBB\xBFhello", true},
                      TextCase{"ControlByte", "abc\x01xyz", false},
                      TextCase{"ZeroByte", QByteArray("abc\0def", 7), false},
                      TextCase{"ZeroThenControl", QByteArray("abc\0\x01", 5), false},
                      TextCase{"Escape", "\x1b[0m", false},
                      TextCase{"ZeroInSecondBlock", QByteArray(5000, 'a') + QByteArray(1, '\0'), false},
                      TextCase{"Utf16Bom", QByteArray("\xFF\xFEh\0i\0", 6), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileUtilsTest, UnreadableFileCountsAsText)
{
    // The answer is true, not an error, so it does not prove that the file exists.
    EXPECT_TRUE(IsTextFile(QStringLiteral("/nonexistent/file.bin")));
}

TEST(FileUtilsTest, CountFilesInTreeAndFailures)
{
    QTemporaryDir dir;
    // Four files, one of them hidden; the link adds the fifth entry, while the folders themselves
    // are not counted.
    writeBytes(dir.filePath(QStringLiteral("a.txt")), "a");
    writeBytes(dir.filePath(QStringLiteral(".hidden")), "h");
    writeBytes(dir.filePath(QStringLiteral("sub/b.txt")), "b");
    writeBytes(dir.filePath(QStringLiteral("sub/deeper/c.txt")), "c");
    // A link back up must not make the walk loop.
    QFile::link(dir.path(), dir.filePath(QStringLiteral("sub/loop")));
    EXPECT_EQ(CountFilesInTree(dir.path()), 5); // the link counts as an entry, not a tree
    // A missing folder gives 0, the same as an empty one.
    EXPECT_EQ(CountFilesInTree(dir.filePath(QStringLiteral("missing"))), 0);
}

TEST(FileUtilsTest, DeleteClassFilesRemovesOnlyClassFilesAndEmptiedFolders)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("classes"));
    writeBytes(out + QStringLiteral("/A.class"), "c");
    // The ending is in capitals and still has to match ".class".
    writeBytes(out + QStringLiteral("/p/B.CLASS"), "c");
    writeBytes(out + QStringLiteral("/p/q/C.class"), "c");
    writeBytes(out + QStringLiteral("/r/notes.txt"), "t");
    writeBytes(out + QStringLiteral("/r/D.class"), "c");

    // False because notes.txt and its folder remain, although every class file was removed. The
    // folder p goes as well: its subfolder q is emptied and removed, then p itself holds nothing
    // more.
    EXPECT_FALSE(DeleteClassFiles(out, QStringLiteral(".class")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/A.class")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/p")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/r/D.class")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/r/notes.txt")));

    QFile::remove(out + QStringLiteral("/r/notes.txt"));
    // No class file is left by now; the call removes the empty folder r and reports true.
    EXPECT_TRUE(DeleteClassFiles(out, QStringLiteral(".class")));
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST(FileUtilsTest, SystemErrorTexts)
{
    EXPECT_EQ(GetSystemErrorText(ENOENT), QStringLiteral("No such file or directory"));
    EXPECT_EQ(GetSystemErrorText(EEXIST), QStringLiteral("File exists"));
    // A number the system does not know gives one fixed text, without the number in it.
    EXPECT_EQ(GetSystemErrorText(987654), QStringLiteral("Unknown Error"));
}

// ---- folder copies ----

namespace {

// A small tree with the cases a copy can lose: a hidden file, bytes that are not text, nested
// folders and an empty folder. It holds exactly four files, and the tests that expect a count of 4
// depend on that.
void makeTree(const QString& root)
{
    writeBytes(root + QStringLiteral("/start.htm"), "start");
    writeBytes(root + QStringLiteral("/.dot"), "dot");
    // The explicit length of 6 keeps the zero byte and the byte after it.
    writeBytes(root + QStringLiteral("/img/logo.png"), QByteArray("\x89PNG\0\x01", 6));
    writeBytes(root + QStringLiteral("/img/icons/a.png"), "a");
    QDir().mkpath(root + QStringLiteral("/empty"));
}

// Describes a tree as sorted lines, so two trees can be compared with one check. A folder gives
// "img/" and a file gives its path and its bytes in hex: start.htm with the text "start" becomes
// "start.htm=7374617274".
QStringList treeListing(const QString& root)
{
    QStringList result;
    const QDir base(root);
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QString&)> walk = [&](const QString& folder) {
        for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                             QDir::Name)) {
            if (e.isDir()) {
                result << base.relativeFilePath(e.filePath()) + QLatin1Char('/');
                walk(e.filePath());
            } else {
                // Hex keeps zero bytes and bytes above 0x7f distinct in the string, and a
                // difference shows in the failure output.
                result << base.relativeFilePath(e.filePath()) + QLatin1Char('=')
                              + QString::fromLatin1(readBytes(e.filePath()).toHex());
            }
        }
    };
    walk(root);
    return result;
}

} // namespace

TEST(FolderCopyTest, CopiesATreeIntoANewTarget)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    makeTree(source);
    // The folders a and b do not exist yet; the copy has to make them on the way to the target.
    EXPECT_EQ(CopyFolderTree({source, dir.filePath(QStringLiteral("a/b/target")), true}), 0);
    EXPECT_EQ(treeListing(dir.filePath(QStringLiteral("a/b/target"))), treeListing(source));
}

TEST(FolderCopyTest, FailIfExistsStopsAtTheFirstExistingFileOtherwiseReplaces)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    const QString target = dir.filePath(QStringLiteral("dst"));
    makeTree(source);
    writeBytes(target + QStringLiteral("/img/logo.png"), "user's own");

    // The existing file ends the copy with its error code and keeps its bytes. Which other files
    // had been copied by then is left open here.
    EXPECT_EQ(CopyFolderTree({source, target, true}), EEXIST);
    EXPECT_EQ(readBytes(target + QStringLiteral("/img/logo.png")), QByteArray("user's own"));

    // The target holds no name that the source lacks, so after replacing, the two listings must be
    // equal.
    EXPECT_EQ(CopyFolderTree({source, target, false}), 0);
    EXPECT_EQ(treeListing(target), treeListing(source));
}

TEST(FolderCopyTest, MissingSourceIsAnError)
{
    QTemporaryDir dir;
    EXPECT_EQ(CopyFolderTree({dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("t")), false}), ENOENT);
}

TEST(FolderCopyThreadTest, ThreadedCopyReplacesFilesAndFinishes)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    const QString target = dir.filePath(QStringLiteral("dst"));
    makeTree(source);
    // Six more folders with one file each, and a different content in each, so a mixed-up file
    // would show.
    for (int i = 0; i < 6; ++i)
        writeBytes(source + QStringLiteral("/many/f%1/x.txt").arg(i), QByteArray::number(i));
    writeBytes(target + QStringLiteral("/start.htm"), "old");

    // The call hands back no result here, so the target may only be looked at after the wait. The
    // third value is true although start.htm is already in the target, and the comparison below
    // still expects it to be replaced.
    CopyFolderTreeThread({source, target, true});
    ASSERT_TRUE(WaitForFolderCopyThreads(60000));
    EXPECT_EQ(treeListing(target), treeListing(source));
}

// A tree copied over a tree on a full disk, on the caller's thread and on worker threads: every
// file already there keeps its bytes and its second name, no new file appears half written, and
// each failure is told with the system's reason.
TEST(FolderCopyTest, ACopyOverATreeOnAFullDiskKeepsEveryFileAndTellsTheFailures)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    const QByteArray big(64 * 1024, 'n');
    writeBytes(source + QStringLiteral("/kept.txt"), big);
    writeBytes(source + QStringLiteral("/sub/linked.txt"), big);
    writeBytes(source + QStringLiteral("/sub/new.txt"), big);
    // The link in the source points to another name than the one in the target, so the copy has
    // something to replace there as well.
    ASSERT_EQ(::symlink("kept.txt", QFile::encodeName(source + QStringLiteral("/link")).constData()), 0);
    const struct
    {
        const char* name;
        bool threaded;
    } cases[] = {{"on the caller's thread", false}, {"on worker threads", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round works in its own folder on the small disk.
        const QString target = disk.path() + QStringLiteral("/") + QLatin1String(c.threaded ? "threaded" : "direct");
        writeBytes(target + QStringLiteral("/kept.txt"), "old kept");
        writeBytes(target + QStringLiteral("/sub/linked.txt"), "old linked");
        // The second name would reveal a file that was emptied or half overwritten in place.
        ASSERT_EQ(::link(QFile::encodeName(target + QStringLiteral("/sub/linked.txt")).constData(),
                         QFile::encodeName(target + QStringLiteral("/sub/second")).constData()),
                  0);
        ASSERT_EQ(::symlink("old", QFile::encodeName(target + QStringLiteral("/link")).constData()), 0);
        // Comes after the old files are in place. The copies of 64 KiB each then find the disk
        // full.
        ASSERT_TRUE(disk.fill());
        std::mutex toldMutex;
        QStringList told;
        // Worker threads may report at the same time, so the list is guarded by a mutex.
        const FolderCopyFailure tell = [&](const QString& path, const QString& reason) {
            std::lock_guard lock(toldMutex);
            told << path + QStringLiteral(": ") + reason;
        };
        // On worker threads the failures are seen only through the callback; on the caller's
        // thread the error code is checked too.
        if (c.threaded) {
            CopyFolderTreeThread({source, target, false, tell});
            ASSERT_TRUE(WaitForFolderCopyThreads(60000));
        } else {
            EXPECT_EQ(CopyFolderTree({source, target, false, tell}), ENOSPC);
        }
        EXPECT_EQ(readBytes(target + QStringLiteral("/kept.txt")), QByteArray("old kept"));
        EXPECT_EQ(readBytes(target + QStringLiteral("/sub/linked.txt")), QByteArray("old linked"));
        EXPECT_EQ(readBytes(target + QStringLiteral("/sub/second")), QByteArray("old linked"));
        // The new file may be absent or complete; only a file with other bytes is wrong.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/sub/new.txt")) && readBytes(target + QStringLiteral("/sub/new.txt")) != big);
        // Without this the loop below would pass with nothing to check.
        ASSERT_FALSE(told.isEmpty());
        for (const QString& line : told)
            EXPECT_TRUE(line.contains(QStringLiteral("No space left on device"))) << line.toStdString();
        // Nothing half written is left beside the files.
        for (const QString& folder : {target, target + QStringLiteral("/sub")})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_TRUE(name == QStringLiteral("kept.txt") || name == QStringLiteral("linked.txt") || name == QStringLiteral("second")
                            || name == QStringLiteral("link") || name == QStringLiteral("new.txt"))
                    << name.toStdString();
        // The next round needs room again for its own old files.
        ASSERT_TRUE(disk.empty());
    }
}

// ---- whole text files and conversions ----

TEST(TextFilesTest, ReadAndWriteInCodePages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    // Eight characters that take 14 bytes in UTF-8: three for the mark, two each for ü and ß,
    // three for € and one for each of the other four.
    const QString text = QStringLiteral("\uFEFFgrüße\n€");
    // The count returned is in bytes, so 14 here and not 8.
    EXPECT_EQ(WriteTextFile(path, text, 65001), qint64(text.toUtf8().size()));
    EXPECT_EQ(readBytes(path), text.toUtf8());

    // Starts with other text, to show that reading replaces the content and does not append to it.
    QString read = QStringLiteral("before");
    EXPECT_EQ(ReadTextFile(path, read, 65001), qint64(text.toUtf8().size()));
    EXPECT_EQ(read, text); // the byte-order mark stays the first character

    // In this code page é is the single byte 0xE9, so four characters give four bytes; in UTF-8 it
    // would be five.
    EXPECT_EQ(WriteTextFile(path, QStringLiteral("café"), 1252), 4);
    EXPECT_EQ(readBytes(path), QByteArray("caf\xE9"));
    EXPECT_EQ(ReadTextFile(path, read, 1252), 4);
    EXPECT_EQ(read, QStringLiteral("café"));
}

TEST(TextFilesTest, MissingFileAndEmptyText)
{
    QTemporaryDir dir;
    QString out = QStringLiteral("unchanged");
    QString error;
    // A failed read returns -1 and leaves the caller's string as it was.
    EXPECT_EQ(ReadTextFile(dir.filePath(QStringLiteral("none.txt")), out, 65001, &error), -1);
    EXPECT_EQ(out, QStringLiteral("unchanged"));
    EXPECT_FALSE(error.isEmpty());

    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    // The result 0 is a success, and the empty file is really made. Callers have to test for a
    // negative count, not for zero.
    EXPECT_EQ(WriteTextFile(empty, QString(), 65001), 0);
    EXPECT_TRUE(QFileInfo::exists(empty));
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    // The folders above the file are not made by the writer, so this fails.
    EXPECT_EQ(WriteTextFile(dir.filePath(QStringLiteral("no/such/folder.txt")), QStringLiteral("x"), 65001, &error), -1);
}

TEST(TextFilesTest, SplitCommandLine)
{
    // The rows fix the rules: spaces separate, quotes keep spaces inside an argument, blanks at
    // either end add nothing, an unclosed quote runs to the end of the line, and an empty pair of
    // quotes is an argument of its own.
    const struct
    {
        QString line;
        QStringList arguments;
    } cases[] = {
        {QStringLiteral("\"/w/a.cpj\" \"/w/b c.java\" "), {QStringLiteral("/w/a.cpj"), QStringLiteral("/w/b c.java")}},
        {QStringLiteral("   "), {}},
        {QString(), {}},
        {QStringLiteral("one two"), {QStringLiteral("one"), QStringLiteral("two")}},
        {QStringLiteral("  lead \"open quote"), {QStringLiteral("lead"), QStringLiteral("open quote")}},
        {QStringLiteral("\"\" x"), {QString(), QStringLiteral("x")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line.toStdString();
}

TEST(TextFilesTest, SplitCommandLineStopsAtTheCallersCapacity)
{
    QString line;
    for (int i = 0; i < 150; ++i)
        line += QStringLiteral("\"f%1\" ").arg(i);
    // Of the arguments f0 to f149 the first 100 are kept, so the last one is f99. The rest is
    // dropped and not joined to the last argument.
    const QStringList args = SplitCommandLine(line, 100);
    ASSERT_EQ(args.size(), 100);
    EXPECT_EQ(args.last(), QStringLiteral("f99"));
    EXPECT_EQ(SplitCommandLine(QStringLiteral("a b c"), 2), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // A capacity of 0 gives an empty list even though the line holds an argument.
    EXPECT_TRUE(SplitCommandLine(QStringLiteral("a"), 0).isEmpty());
}

TEST(TextFilesTest, SmallConversions)
{
    EXPECT_EQ(QuoteString(QStringLiteral("a b"), QLatin1Char('"')), QStringLiteral("\"a b\""));
    EXPECT_EQ(GetSimpleName(QStringLiteral("java.lang.String")), QStringLiteral("String"));
    EXPECT_EQ(GetSimpleName(QStringLiteral("String")), QStringLiteral("String"));
    EXPECT_EQ(UInt64ToString(0), QStringLiteral("0"));
    // The largest 64-bit value, 2^64 - 1; going through a signed type would give a negative
    // number.
    EXPECT_EQ(UInt64ToString(18446744073709551615ull), QStringLiteral("18446744073709551615"));

    QByteArray html("color:");
    // This form appends to the bytes already there, while the form with one argument returns a new
    // string.
    ColorToHtml(MakeColorRef(255, 0, 0), html);
    EXPECT_EQ(html, QByteArray("color:#ff0000"));
    EXPECT_EQ(HtmlToColor(QStringLiteral("#ff0000")), MakeColorRef(255, 0, 0));
    // Each part takes two digits, so 1 becomes "01". Small letters are written, and capitals are
    // read as well.
    EXPECT_EQ(ColorToHtml(MakeColorRef(1, 0xab, 0x10)), QStringLiteral("#01ab10"));
    EXPECT_EQ(HtmlToColor(QStringLiteral("#01AB10")), MakeColorRef(1, 0xab, 0x10));
    // Text without a leading "#", or with no digits after it, gives 0 and no separate sign of an
    // error.
    EXPECT_EQ(HtmlToColor(QStringLiteral("red")), ColorRef(0));
    EXPECT_EQ(HtmlToColor(QStringLiteral("#")), ColorRef(0));

    const qint64 now = GetCurrentDateTime();
    // The clock is read twice, so the two values may differ by a moment; the test allows two
    // seconds.
    EXPECT_NEAR(double(now), double(QDateTime::currentSecsSinceEpoch()), 2.0);
}

TEST(FileUtilsTest, RenamePathMovesButNeverReplaces)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("A.java"));
    const QString b = dir.filePath(QStringLiteral("B.java"));
    writeBytes(a, "class A {}");
    writeBytes(b, "class B {}");
    QString error;
    // A name already taken refuses the move, with a reason, and the file there keeps its bytes.
    EXPECT_FALSE(RenamePath(a, b, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(b), QByteArray("class B {}"));

    // Renaming a path to itself succeeds, although the target exists.
    EXPECT_TRUE(RenamePath(a, a));
    // Letter case makes another name on this system.
    const QString lower = dir.filePath(QStringLiteral("a.java"));
    EXPECT_TRUE(RenamePath(a, lower));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(readBytes(lower), QByteArray("class A {}"));

    writeBytes(dir.filePath(QStringLiteral("pkg/X.java")), "x");
    // Folders move with their contents by the same call.
    EXPECT_TRUE(RenamePath(dir.filePath(QStringLiteral("pkg")), dir.filePath(QStringLiteral("pkg2"))));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("pkg2/X.java"))), QByteArray("x"));
    EXPECT_FALSE(RenamePath(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("other"))));
}

TEST(FileUtilsTest, MoveToRecycleBinTakesAFolderWithItsContents)
{
    QTemporaryDir home;
    // Made inside the home folder, so the file to be thrown away and the trash lie on the same
    // file system and the home trash is the one to use.
    QTemporaryDir dir(home.path() + QStringLiteral("/work-XXXXXX"));
    // A null value means the variable was not set, which is different from set but empty; the
    // restore below keeps the two apart.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    const QString folder = dir.filePath(QStringLiteral("old"));
    writeBytes(folder + QStringLiteral("/a.txt"), "a");
    QString error;
    const QString cwdBefore = QDir::currentPath();
    // The current folder is changed so that files put in the wrong place, relative to it, would
    // turn up where the test looks for them.
    QDir::setCurrent(dir.path());
    const bool moved = MoveToRecycleBin(folder, &error);
    QDir::setCurrent(cwdBefore);
    // Restored before the first ASSERT, which could leave the test and pass the changed variable
    // on to later ones.
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
    ASSERT_TRUE(moved) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    // It lands in the (new) home trash, never beside the current folder.
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/data/Trash/files/old/a.txt")));
    // A "files" folder here would mean that the trash was laid out below the current folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("files"))));
    EXPECT_FALSE(MoveToRecycleBin(dir.filePath(QStringLiteral("missing")), &error));
}

TEST(FileUtilsTest, ReplaceThroughTrashPutsTheOldFileBackWhenTheReplaceFails)
{
    QTemporaryDir home;
    QTemporaryDir dir;
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    const QString trash = home.path() + QStringLiteral("/data/Trash");
    writeBytes(target, "old");
    bool oldGoneDuringCommit = false;
    // Starts as true, so the later check for false proves that the function sets it.
    bool notTrashed = true;
    // The callback stands for the step that puts the new file in place. It notes that the old file
    // is already gone at that moment and then returns false, which must bring the old file back.
    const bool failed = ReplaceThroughTrash(target, [&] {
        oldGoneDuringCommit = !QFileInfo::exists(target);
        return false;
    }, &notTrashed);
    // Gathered now, because the second replacement puts a file into the same trash; the checks
    // wait until the environment is restored.
    const QStringList leftFiles = QDir(trash + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The trash keeps a record in "info" beside each entry in "files". Both have to be gone once
    // the file is put back, or the trash would list a file it does not hold.
    const QStringList leftInfo = QDir(trash + QStringLiteral("/info")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray afterFailure = readBytes(target);
    // A commit that works: the old file stays in the trash.
    const bool replaced = ReplaceThroughTrash(target, [&] { writeBytes(target, "new"); return true; });
    // After a successful replacement the old file stays in the trash and can still be taken back.
    const QStringList kept = QDir(trash + QStringLiteral("/files")).entryList(QDir::Files);
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(notTrashed);
    EXPECT_TRUE(oldGoneDuringCommit);
    EXPECT_EQ(afterFailure, QByteArray("old"));
    EXPECT_TRUE(leftFiles.isEmpty()) << leftFiles.join(u',').toStdString();
    EXPECT_TRUE(leftInfo.isEmpty()) << leftInfo.join(u',').toStdString();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(readBytes(target), QByteArray("new"));
    EXPECT_EQ(kept, QStringList{ QStringLiteral("target.txt") });
}

TEST(FolderCopyTest, CopyIntoAFolderBelowTheSourceCopiesOnce)
{
    QTemporaryDir dir;
    makeTree(dir.filePath(QStringLiteral("proj")));
    // The target lies inside the tree being copied. A walk that entered it would find its own
    // copies and copy them again, one level deeper each time.
    const QString target = dir.filePath(QStringLiteral("proj/img/backup/copy"));
    EXPECT_EQ(CopyFolderTree({dir.filePath(QStringLiteral("proj")), target, true}), 0);
    // The copy may not contain itself.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/img/backup/copy")));
    EXPECT_TRUE(treeListing(target).contains(QStringLiteral("start.htm=") + QString::fromLatin1(QByteArray("start").toHex())));
    // The four files of makeTree, each copied once.
    EXPECT_EQ(CountFilesInTree(target), 4);
}

// The same danger as in the test above, with worker threads, where the target may already be
// filling while the source is still being walked.
TEST(FolderCopyThreadTest, ThreadedCopyIntoAFolderBelowTheSourceEnds)
{
    QTemporaryDir dir;
    makeTree(dir.filePath(QStringLiteral("proj")));
    const QString target = dir.filePath(QStringLiteral("proj/img/backup"));
    CopyFolderTreeThread({dir.filePath(QStringLiteral("proj")), target, false});
    ASSERT_TRUE(WaitForFolderCopyThreads(60000));
    EXPECT_EQ(CountFilesInTree(target), 4);
}

namespace {

// The files a save by another user is tried on, for the child below: "PATH|PATH...".
constexpr const char* SaveAsOtherUserVariable = "QUENDRAIL_SAVE_AS_OTHER_USER";
const uid_t otherUser = 65534; // nobody
// Given to the file that its group may write, so the child, which runs with this group, gains its
// right from there.
const gid_t otherGroup = 65534;

// The marker stands for a missing attribute and for a value longer than the 64-byte buffer; an
// attribute that is present but empty gives an empty array.
QByteArray attributeOf(const QString& path, const char* name)
{
    char value[64] = {};
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray("<none>") : QByteArray(value, int(n));
}

} // namespace

// Run by the test below in a process of an ordinary user (never on its own): saves each file
// it is given and prints "ok PATH" or "failed PATH: REASON" (the reason's lines joined by "|").
TEST(SaveAsOtherUserChild, SavesEachFileItIsGiven)
{
    // The variable is the switch: in an ordinary run it is not set and the test is skipped.
    if (!qEnvironmentVariableIsSet(SaveAsOtherUserVariable))
        GTEST_SKIP() << "run by AtomicWriteTest.ASaveByAUserWhoDoesNotOwnTheFileKeepsItsOwner";
    // The test that starts this one builds the file names itself, without this separator in them.
    for (const QString& path : qEnvironmentVariable(SaveAsOtherUserVariable).split(QLatin1Char('|'))) {
        // A refused save is printed and not marked as a failure, so this process still exits with
        // 0 and the test that started it judges the outcome file by file.
        QString error;
        if (writeFileAtomically(path, "saved by another user", &error))
            std::printf("ok %s\n", qPrintable(path));
        else
            std::printf("failed %s: %s\n", qPrintable(path), qPrintable(error.replace(QLatin1Char('\n'), QLatin1Char('|'))));
    }
}

// A user who may write a file but does not own it saves it: the file stays its owner's, in
// its group, with its mode and attributes. A file that the user may not write, in a folder the
// user may write, is not taken over by a new file of the user's: the save fails and says why.
TEST(AtomicWriteTest, ASaveByAUserWhoDoesNotOwnTheFileKeepsItsOwner)
{
    // Root is needed to give files away and to start a process as another user.
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "saving as another user needs root and setpriv";
    QTemporaryDir dir;
    // QTemporaryDir makes a folder that only its owner may enter; without this the other user
    // could not reach the files at all.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Everyone may make and replace files in this folder. The third row therefore tests that the
    // writer itself declines, as the folder's rights would allow a replacement.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    struct Case
    {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool saved; // false: refused, the file left as it was
    };
    // All three files belong to user 0, and the child runs as user and group 65534. It may write
    // the first through the rights of others (0666) and the second through the group (0664); the
    // third (0644) it may only read.
    const Case cases[] = {
        {"another user's file that everyone may write", 0, 0, 0666, true},
        {"another user's file that its group may write", 0, otherGroup, 0664, true},
        {"another user's file that only its folder lets one replace", 0, 0, 0644, false},
    };
    QStringList paths;
    for (const Case& c : cases) {
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(c.name).replace(u' ', u'_');
        writeBytes(path, "the owner's text");
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chown(native.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (::setxattr(native.constData(), "user.tag", "owner's", 7, 0) != 0)
            GTEST_SKIP() << "no user attributes on this file system";
        paths << path;
    }
    TestProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The list goes through the environment, as the command line is used for GoogleTest's own
    // option.
    env.insert(QString::fromLatin1(SaveAsOtherUserVariable), paths.join(QLatin1Char('|')));
    child.setProcessEnvironment(env);
    // setpriv changes the user and the group, drops root's other groups, which could grant extra
    // rights, and then runs this same program with a filter that selects only the child test.
    child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(otherUser), QStringLiteral("--regid=%1").arg(otherGroup),
                                            QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                                            QStringLiteral("--gtest_filter=SaveAsOtherUserChild.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // The child's output is added to the message, as it is the only view into the other process.
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    // cases and paths were filled in the same order, so one index serves both.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString& path = paths[i];
        if (c.saved) {
            // The line break after the path makes sure that the whole path is matched and not the
            // start of a longer one.
            EXPECT_TRUE(out.contains(QStringLiteral("ok ") + path + QLatin1Char('\n'))) << out.toStdString();
            EXPECT_EQ(readBytes(path), QByteArray("saved by another user"));
        } else {
            // The reason has two lines, which the child joined with "|".
            EXPECT_TRUE(out.contains(QStringLiteral("failed ") + path + QStringLiteral(": Permission denied|The file belongs to another user")))
                << out.toStdString();
            EXPECT_EQ(readBytes(path), QByteArray("the owner's text"));
        }
        // These checks hold for saved and refused files alike: owner, group, mode and attribute
        // stay as they were set.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(attributeOf(path, "user.tag"), QByteArray("owner's"));
    }
    // No copy of the text is left beside the files.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), paths.size());
}

// A copied or moved file keeps its extended attributes as a file moved on one file system
// does: a copy to a new file or over an existing one, and a folder tree copied into a new
// folder (the move to another file system) or merged into a folder of its name (a folder
// pasted over a folder).
TEST(FileCopyTest, CopiesKeepTheSourcesExtendedAttributes)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("from"));
    writeBytes(source + QStringLiteral("/A.java"), "class A {}\n");
    writeBytes(source + QStringLiteral("/sub/B.java"), "class B {}\n");
    // Both source files are tagged before any copy. One refusal skips the test, as the file system
    // then keeps no such attributes.
    for (const char* name : {"/A.java", "/sub/B.java"})
        if (::setxattr(QFile::encodeName(source + QLatin1String(name)).constData(), "user.origin", "mine", 4, 0) != 0)
            GTEST_SKIP() << "no user attributes on this file system";
    struct Case
    {
        const char* name;
        // Gives true for success, so the tree copies compare their error code with 0. The
        // callbacks refer to the local source path and must not outlive it.
        std::function<bool(const QString& target)> copy;
        bool targetExists; // the target holds older files of the same names
        // Paths below both source and target, each with its leading slash.
        QStringList copied;
    };
    const Case cases[] = {
        {"one file to a new name", [&](const QString& t) { return copyFileAtomically(source + QStringLiteral("/A.java"), t + QStringLiteral("/A.java")); },
         false, {QStringLiteral("/A.java")}},
        {"one file over an older one", [&](const QString& t) { return copyFileAtomically(source + QStringLiteral("/A.java"), t + QStringLiteral("/A.java")); },
         true, {QStringLiteral("/A.java")}},
        {"a tree into a new folder", [&](const QString& t) { return CopyFolderTree({source, t, true}) == 0; }, false,
         {QStringLiteral("/A.java"), QStringLiteral("/sub/B.java")}},
        {"a tree merged into an older one", [&](const QString& t) { return CopyFolderTree({source, t, false}) == 0; }, true,
         {QStringLiteral("/A.java"), QStringLiteral("/sub/B.java")}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The targets are to1 to to4, one for each row, so no row meets the files of another.
        const QString target = dir.filePath(QStringLiteral("to%1").arg(++n));
        if (c.targetExists) {
            writeBytes(target + QStringLiteral("/A.java"), "older\n");
            writeBytes(target + QStringLiteral("/sub/B.java"), "older\n");
        } else if (c.copied.size() == 1) {
            // Only the copy of a single file into a new place gets its folder made here; the tree
            // copy into a new folder has to make its own.
            ASSERT_TRUE(QDir().mkpath(target));
        }
        ASSERT_TRUE(c.copy(target));
        for (const QString& file : c.copied) {
            EXPECT_EQ(readBytes(target + file), readBytes(source + file)) << file.toStdString();
            // The older files carry no attribute, so "mine" can only have come from the source.
            EXPECT_EQ(attributeOf(target + file, "user.origin"), QByteArray("mine")) << file.toStdString();
        }
    }
}
