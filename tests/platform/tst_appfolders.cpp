#include "platform/AppFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the system temporary folder at a private one for the test's lifetime.
class ScopedTmpDir
{
public:
    ScopedTmpDir() : old_(qgetenv("TMPDIR")) { qputenv("TMPDIR", dir_.path().toLocal8Bit()); }
    ~ScopedTmpDir() { qputenv("TMPDIR", old_); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

} // namespace

TEST(AppFoldersTest, TempFolderIsPrivateAndPerUser)
{
    ScopedTmpDir tmp;
    const QString folder = AppFolders::tempFolder();
    ASSERT_EQ(folder, tmp.path() + "/RURozu_tmp-" + QString::number(::getuid()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(AppFoldersTest, TempFolderTightensLooseModeAndRefusesSymlink)
{
    ScopedTmpDir tmp;
    const QString expected = tmp.path() + "/RURozu_tmp-" + QString::number(::getuid());

    // A folder left open to others is closed again before use.
    ASSERT_TRUE(QDir().mkpath(expected));
    ::chmod(QFile::encodeName(expected).constData(), 0777);
    ASSERT_EQ(AppFolders::tempFolder(), expected);
    struct stat st {};
    ::stat(QFile::encodeName(expected).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A symlink planted at the name is never used.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected));
    EXPECT_TRUE(AppFolders::tempFolder().isEmpty());
}

TEST(AppFoldersTest, EmptyingTouchesOnlyTheTempFolder)
{
    ScopedTmpDir tmp;
    const QString folder = AppFolders::tempFolder();
    ASSERT_FALSE(folder.isEmpty());

    QTemporaryDir outside;
    QFile keep(outside.path() + "/keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();

    QDir(folder).mkpath("sub/deeper");
    QFile inner(folder + "/sub/deeper/a.txt");
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();
    // A link inside pointing outside must be removed as a link only.
    ASSERT_TRUE(QFile::link(outside.path(), folder + "/link"));

    AppFolders::emptyTempFolder();

    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFile::exists(outside.path() + "/keep.txt"));
}
