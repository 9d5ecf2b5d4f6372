// The archive reader on archives written here with minizip, and on this JDK's jmods.

#include "ClassFileBuilder.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/JarReader.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"

#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <mutex>

namespace {

struct ZipEntry
{
    std::string name;
    std::vector<uint8_t> data;
};

// Writes the entries; stored (method 0) so that a test can damage the data in place.
bool writeZip(const QString& path, const std::vector<ZipEntry>& entries, bool stored = false)
{
    zipFile zf = zipOpen(path.toUtf8().constData(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                                stored ? 0 : Z_DEFAULT_COMPRESSION) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zf, e.data.data(), unsigned(e.data.size()));
        zipCloseFileInZip(zf);
    }
    return zipClose(zf, nullptr) == ZIP_OK;
}

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> smallClass(const std::string& name)
{
    ClassFileBuilder b;
    b.thisClass = b.classRef(name);
    b.methods.push_back(b.member(1, "<init>", "()V"));
    return b.build();
}

class JarReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.path() + QStringLiteral("/sample.jar");
        ASSERT_TRUE(writeZip(path, {{"META-INF/MANIFEST.MF", bytesOf("Manifest-Version: 1.0\n")},
                                    {"a/b/Foo.class", smallClass("a/b/Foo")},
                                    {"a/b/readme.txt", bytesOf("not a class")}}));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(JarReaderTest, MissingArchiveFailsWithErrorFlagAndOneLogLine)
{
    QTemporaryDir logDir;
    LogOpenIn(logDir.path());
    JarReader jar(String(dir.path() + QStringLiteral("/missing.jar")));
    EXPECT_FALSE(jar.open());
    EXPECT_EQ(jar.getFlags(), JarReader::ErrorReported);
    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("ERROR: Error (-1) reading jar, at unzOpen"), 1);
    log.close();
    LogClose();
    EXPECT_FALSE(jar.locateFile(String("x")));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(jar.readCurrentEntry(bytes));
}

TEST_F(JarReaderTest, WalkListsEveryEntryAndEndsWithoutError)
{
    JarReader jar{String(path)};
    ASSERT_TRUE(jar.open());
    EXPECT_EQ(jar.getEntryCount(), 3u);
    std::vector<std::string> names;
    for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile())
        names.push_back(jar.getCurrentName().toUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"META-INF/MANIFEST.MF", "a/b/Foo.class", "a/b/readme.txt"}));
    EXPECT_EQ(jar.getFlags(), JarReader::NoCurrentEntry) << "the end of the list is no error";
    JarPosition end = jar.getFileOffset();
    EXPECT_EQ(end.offset, 0u);
    EXPECT_EQ(end.entryNumber, 2u);
    EXPECT_EQ(end.flags, JarReader::NoCurrentEntry);
    EXPECT_TRUE(jar.open()) << "opening an open reader clears the end mark";
    EXPECT_EQ(jar.getFlags(), 0);
}

TEST_F(JarReaderTest, LocateIgnoresCaseUntilTheIndexIsComplete)
{
    JarReader jar{String(path)};
    ASSERT_TRUE(jar.open());
    EXPECT_TRUE(jar.locateFile(String("A/B/FOO.CLASS")));
    EXPECT_EQ(jar.getCurrentName().toCString(), QStringLiteral("a/b/Foo.class"));

    ASSERT_TRUE(jar.setIndexEnabled(true));
    for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile()) {
    }
    jar.setIndexing(false);
    jar.open();
    EXPECT_FALSE(jar.locateFile(String("A/B/FOO.CLASS"))) << "a complete index knows the name is absent";
    EXPECT_EQ(jar.getFlags() & JarReader::ErrorReported, 0);
    jar.open();
    EXPECT_TRUE(jar.locateFile(String("a/b/readme.txt")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(jar.readCurrentEntry(bytes));
    EXPECT_EQ(bytes, bytesOf("not a class"));
}

TEST_F(JarReaderTest, SavedPositionsReturnToTheEntry)
{
    JarReader jar{String(path)};
    ASSERT_TRUE(jar.open());
    ASSERT_TRUE(jar.locateFile(String("a/b/Foo.class")));
    JarPosition saved = jar.getFileOffset();
    jar.goToFirstFile();
    ASSERT_TRUE(jar.setFileOffset(saved));
    EXPECT_EQ(jar.getCurrentName().toCString(), QStringLiteral("a/b/Foo.class"));
}

TEST_F(JarReaderTest, ReadsClassEntriesAndIgnoresOthers)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    JarReader jar{String(path)};
    ASSERT_TRUE(jar.open());
    ASSERT_TRUE(jar.locateFile(String("a/b/readme.txt")));
    ClassInfoRef none;
    jar.readCurrentClass(none);
    EXPECT_FALSE(none);
    EXPECT_EQ(jar.getFlags(), 0);

    ASSERT_TRUE(jar.locateFile(String("a/b/Foo.class")));
    ClassInfoRef foo;
    jar.readCurrentClass(foo);
    ASSERT_TRUE(foo);
    EXPECT_EQ(foo->qualifiedName.toString().toCString(), QStringLiteral("a.b.Foo"));
    EXPECT_EQ(foo->originPath.toCString(), path);
}

TEST_F(JarReaderTest, CloseOfANeverOpenedReaderIsReported)
{
    JarReader jar{String(path)};
    jar.close();
    EXPECT_EQ(jar.getFlags(), JarReader::ErrorReported);
    EXPECT_EQ(jar.getStatus(), 0);
}

TEST_F(JarReaderTest, DamagedEntryIsReadAndTheCrcErrorReported)
{
    QString damaged = dir.path() + QStringLiteral("/damaged.zip");
    const std::string text = "0123456789abcdef";
    ASSERT_TRUE(writeZip(damaged, {{"data.txt", bytesOf(text)}}, true));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray all = file.readAll();
    qsizetype at = all.indexOf("0123456789");
    ASSERT_GE(at, 0);
    all[at] = 'X';
    file.seek(0);
    file.write(all);
    file.close();

    JarReader jar{String(damaged)};
    ASSERT_TRUE(jar.open());
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(jar.readCurrentEntry(bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "X123456789abcdef");
    EXPECT_EQ(jar.getFlags() & JarReader::ErrorReported, JarReader::ErrorReported);
}

TEST_F(JarReaderTest, ADroppedReaderGoesWithItsLastUser)
{
    std::mutex cacheMutex;
    auto* jar = new JarReader(String(path));
    ASSERT_TRUE(jar->open());
    ASSERT_TRUE(jar->acquire(cacheMutex));
    ASSERT_TRUE(jar->acquire(cacheMutex));
    jar->markDeleteWhenReleased(cacheMutex);
    EXPECT_FALSE(jar->acquire(cacheMutex)) << "no new users once the cache dropped it";
    jar->release(cacheMutex);
    EXPECT_EQ(jar->getUseCount(), 1);
    EXPECT_TRUE(jar->isOpen()) << "still in use: neither closed nor deleted";
    jar->release(cacheMutex); // the last user closes and deletes it (the sanitizer build checks the delete)
}

TEST(JmodArchive, JavaBaseReadsLikeAJar)
{
    const QString jmod = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod");
    if (!QFile::exists(jmod))
        GTEST_SKIP() << "no jmods on this machine";
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    JarReader jar{String(jmod)};
    ASSERT_TRUE(jar.open()) << "the 4-byte header before the zip data is passed over";
    ASSERT_TRUE(jar.locateFile(String("classes/java/util/Map$Entry.class")));
    ClassInfoRef entry;
    jar.readCurrentClass(entry);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->qualifiedName.toString().toCString(), QStringLiteral("java.util.Map.Entry"));
    EXPECT_TRUE(entry->methods.get(String("getKey")));
}

} // namespace
