// The archive reader on archives written here with minizip, and on this JDK's jmods.

#include "ClassFileBuilder.h"
#include "ZipWriter.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/JarReader.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include <sys/stat.h>

namespace {

// Writes small archives, reads them through JarReader and checks names, bytes and the flags left
// behind. The flags carry the control flow: a walk goes on while they are zero, ends with
// NoCurrentEntry, and has ErrorReported set after a failure, so tests clear them by opening again
// or with setFlags. The damage tests have no fixed expectations for most cases; they read the same
// broken file through minizip and through JarReader and compare the outcomes entry by entry. The
// last tests cover shared use of a reader and a real jmod.
std::vector<uint8_t> smallClass(const std::string& name)
{
    ClassFileBuilder b;
    b.thisClass = b.classRef(name);
    b.methods.push_back(b.member(1, "<init>", "()V"));
    return b.build();
}

// Gives each test a fresh archive of three entries, in a fixed order that the walk test relies on;
// the class is entry number 1 and the text file number 2, counted from 0.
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

    // The directory and the archive in it are deleted with the fixture, after the test body and
    // its readers are gone.
    QTemporaryDir dir;
    QString path;
};

// What is no archive fails at once, with the error flag and one log line; a named pipe
// is not waited on.
TEST_F(JarReaderTest, WhatIsNoArchiveFailsWithErrorFlagAndOneLogLine)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.jar")));
    // Opening a pipe for reading normally blocks until a writer comes; no one writes to this one,
    // so a reader that waited would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.jar"))).constData(), 0600), 0);
    QFile empty(dir.filePath(QStringLiteral("empty.jar")));
    // Opening for writing and closing at once leaves a file of zero bytes.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    for (const char* name : {"missing.jar", "folder.jar", "pipe.jar", "empty.jar"}) {
        SCOPED_TRACE(name);
        QTemporaryDir logDir;
        // Each name gets a log of its own, so the count below covers one failed open and not those
        // before it.
        LogOpenIn(logDir.path());
        JarReader jar(String(dir.filePath(QString::fromLatin1(name))));
        EXPECT_FALSE(jar.open());
        // Compared as a whole, not as a bit: no other flag may be set beside the error.
        EXPECT_EQ(jar.getFlags(), JarReader::ErrorReported);
        QFile log(LogFilePath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll().count("ERROR: Error (-1) reading jar, at unzOpen"), 1);
        log.close();
        LogClose();
        // After a failed open the other calls must still be allowed and simply report failure.
        EXPECT_FALSE(jar.locateFile(String("x")));
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(jar.readCurrentEntry(bytes));
    }
}

TEST_F(JarReaderTest, WalkListsEveryEntryAndEndsWithoutError)
{
    // The braces matter: with parentheses this line would declare a function named jar that takes
    // a String, not a reader.
    JarReader jar{String(path)};
    ASSERT_TRUE(jar.open());
    EXPECT_EQ(jar.getEntryCount(), 3u);
    std::vector<std::string> names;
    // Any flag ends this loop, an error as well as the end of the list, so the flags are checked
    // afterwards to tell which it was.
    for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile())
        names.push_back(jar.getCurrentName().toUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"META-INF/MANIFEST.MF", "a/b/Foo.class", "a/b/readme.txt"}));
    EXPECT_EQ(jar.getFlags(), JarReader::NoCurrentEntry) << "the end of the list is no error";
    JarPosition end = jar.getFileOffset();
    EXPECT_EQ(end.offset, 0u);
    // The entry number stays at the last entry, 2 of 0 to 2, while the offset falls back to 0; the
    // flag tells this position from a real one.
    EXPECT_EQ(end.entryNumber, 2u);
    EXPECT_EQ(end.flags, JarReader::NoCurrentEntry);
    EXPECT_TRUE(jar.open()) << "opening an open reader clears the end mark";
    EXPECT_EQ(jar.getFlags(), 0);
}

TEST_F(JarReaderTest, LocateIgnoresCaseUntilTheIndexIsComplete)
{
    JarReader jar{String(path)};
    ASSERT_TRUE(jar.open());
    // No index has been built yet, and the lookup finds the entry in spite of the wrong case.
    EXPECT_TRUE(jar.locateFile(String("A/B/FOO.CLASS")));
    EXPECT_EQ(jar.getCurrentName().toCString(), QStringLiteral("a/b/Foo.class"));

    // The index fills during a walk, so it has to be enabled before the loop, and the loop has to
    // reach the last entry for the index to be complete.
    ASSERT_TRUE(jar.setIndexEnabled(true));
    for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile()) {
    }
    jar.setIndexing(false);
    // The walk left the end mark set; opening again clears it before the lookup.
    jar.open();
    EXPECT_FALSE(jar.locateFile(String("A/B/FOO.CLASS"))) << "a complete index knows the name is absent";
    EXPECT_EQ(jar.getFlags() & JarReader::ErrorReported, 0);
    // Clears what the failed lookup left, so that the next one is judged by itself.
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
    // Moves away first, so that the name check below can only succeed if the saved position was
    // restored.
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
    // An entry that is no class leaves the reference empty and sets no flag: it is skipped, not an
    // error.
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
    // The misuse shows in the flags only; the status stays 0.
    EXPECT_EQ(jar.getStatus(), 0);
}

TEST_F(JarReaderTest, DamagedEntryIsReadAndTheCrcErrorReported)
{
    QString damaged = dir.path() + QStringLiteral("/damaged.zip");
    const std::string text = "0123456789abcdef";
    // The last argument is true here so that the text stands in the file as it is; the search
    // below has to find it there to change one byte.
    ASSERT_TRUE(writeZip(damaged, {{"data.txt", bytesOf(text)}}, true));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray all = file.readAll();
    qsizetype at = all.indexOf("0123456789");
    ASSERT_GE(at, 0);
    all[at] = 'X';
    // readAll left the position at the end, and writing there would append a second copy.
    file.seek(0);
    file.write(all);
    file.close();

    JarReader jar{String(damaged)};
    ASSERT_TRUE(jar.open());
    std::vector<uint8_t> bytes;
    // A wrong checksum does not fail the read: the caller gets true and the changed bytes, and
    // only the flag tells of the damage.
    EXPECT_TRUE(jar.readCurrentEntry(bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "X123456789abcdef");
    EXPECT_EQ(jar.getFlags() & JarReader::ErrorReported, JarReader::ErrorReported);
}

// What reading one entry gave: whether it succeeded, its bytes when it did, and whether
// an error was reported (a failed open or read, or a wrong checksum).
struct EntryOutcome
{
    std::string name;
    // Independent of error: an entry with a wrong checksum has both set, one that cannot be opened
    // has only error.
    bool ok = false;
    bool error = false;
    std::vector<uint8_t> bytes;
};

// Every entry read in turn through minizip's own open, read and close.
std::vector<EntryOutcome> readWithMinizip(const QString& path, bool& opened)
{
    std::vector<EntryOutcome> outcomes;
    unzFile zf = unzOpen64(path.toUtf8().constData());
    // Tells an archive that did not open from one that has no entries, as both return an empty
    // list.
    opened = zf != nullptr;
    if (!zf)
        return outcomes;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        EntryOutcome o;
        // One byte more than minizip is told of, and zeroed: minizip adds no end mark when a name
        // fills the buffer.
        char name[257] = {};
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(zf, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        o.name = name;
        if (unzOpenCurrentFile(zf) != UNZ_OK) {
            o.error = true;
            outcomes.push_back(o);
            continue;
        }
        o.ok = true;
        uint8_t chunk[4096];
        // minizip returns the number of bytes read, 0 at the end of the entry and a negative value
        // on an error, so the loop has three outcomes.
        for (int n; (n = unzReadCurrentFile(zf, chunk, sizeof chunk)) != 0;) {
            if (n < 0) {
                o.ok = false;
                o.error = true;
                break;
            }
            o.bytes.insert(o.bytes.end(), chunk, chunk + n);
        }
        // The checksum can only be judged once the data has been read to its end, so minizip
        // reports a mismatch at closing.
        if (unzCloseCurrentFile(zf) == UNZ_CRCERROR)
            o.error = true;
        outcomes.push_back(o);
    }
    unzClose(zf);
    return outcomes;
}

// The same walk through the reader; each entry starts without error flags, so that every
// entry takes the reader's own way to its data.
std::vector<EntryOutcome> readWithJarReader(const QString& path, bool& opened)
{
    std::vector<EntryOutcome> outcomes;
    JarReader jar{String(path)};
    opened = jar.open();
    if (!opened)
        return outcomes;
    for (jar.goToFirstFile(); jar.getFlags() == 0; jar.goToNextFile()) {
        EntryOutcome o;
        o.name = jar.getCurrentNameBytes();
        o.ok = jar.readCurrentEntry(o.bytes);
        // Taken before the flags are cleared on the next line; without that clearing, one damaged
        // entry would end the walk and hide those after it.
        o.error = (jar.getFlags() & JarReader::ErrorReported) != 0;
        jar.setFlags(0);
        outcomes.push_back(o);
    }
    return outcomes;
}

// Damaged archives: the reader finds an entry's data from the headers itself, and must
// come to what minizip comes to, entry by entry. The damage is done to the middle entry
// (the first one settles where the zip data starts).
TEST(JarReaderDamage, EveryEntryReadsAsMinizipReadsIt)
{
    QTemporaryDir dir;
    std::string text;
    // The changing numbers keep the lines from being equal. The text comes to more than 5200
    // bytes, so reading it takes more than one chunk of 4096.
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i * 7919 % 1000) + " of the middle entry\n";
    const std::vector<ZipEntry> entries{{"a.txt", bytesOf("the first entry, read before the others\n")},
                                        {"b.txt", bytesOf(text)},
                                        {"c.txt", bytesOf("the last entry\n")}};
    // Zip fields are little-endian: 0x1234 is written as 34 12. u32 builds on this with the low
    // half first.
    auto u16 = [](QByteArray& a, qsizetype at, uint16_t v) {
        a[at] = char(v & 0xff);
        a[at + 1] = char(v >> 8);
    };
    auto u32 = [&](QByteArray& a, qsizetype at, uint32_t v) {
        u16(a, at, uint16_t(v));
        u16(a, at + 2, uint16_t(v >> 16));
    };
    // The bytes go through uint8_t because char may be signed, and 0xFF would then spread ones
    // into the higher bytes.
    auto r32 = [](const QByteArray& a, qsizetype at) {
        return uint32_t(uint8_t(a[at])) | uint32_t(uint8_t(a[at + 1])) << 8 | uint32_t(uint8_t(a[at + 2])) << 16
             | uint32_t(uint8_t(a[at + 3])) << 24;
    };
    // The middle entry's local header (its name comes first there) and central header.
    auto local = [](const QByteArray& a) { return a.indexOf("b.txt") - 30; };
    // The last place of the name is in the central directory, where 46 fixed bytes stand before
    // it; a local header has 30.
    auto central = [](const QByteArray& a) { return a.lastIndexOf("b.txt") - 46; };
    // The data follows the 30 fixed bytes, the 5 letters of b.txt and the extra field, whose
    // length is read from its low byte at offset 28.
    auto data = [&](const QByteArray& a) { return local(a) + 30 + 5 + uint8_t(a[local(a) + 28]); };
    using Damage = std::function<void(QByteArray&)>;
    const struct
    {
        const char* name;
        Damage damage;
        bool zip64 = false;
    } cases[] = {
        {"intact", [](QByteArray&) {}},
        {"jmod header before the zip data", [](QByteArray& a) { a.prepend(QByteArray("JM\x01\x00", 4)); }},
        {"zip64 local headers", [](QByteArray&) {}, true},
        {"zip64 local headers behind a jmod header", [](QByteArray& a) { a.prepend(QByteArray("JM\x01\x00", 4)); }, true},
        {"local header signature", [&](QByteArray& a) { a[local(a)] = 'X'; }},
        {"local header truncated by the central directory", [&](QByteArray& a) { u32(a, central(a) + 42, uint32_t(a.size() - 10)); }},
        {"local method differs", [&](QByteArray& a) { u16(a, local(a) + 8, 0); }},
        {"local name length differs", [&](QByteArray& a) { u16(a, local(a) + 26, 6); }},
        {"local checksum differs", [&](QByteArray& a) { a[local(a) + 14] = char(a[local(a) + 14] ^ 1); }},
        {"local checksum differs under a data descriptor flag", [&](QByteArray& a) {
             // Flips the lowest bit of the checksum, so it is sure to differ from the central one.
             a[local(a) + 14] = char(a[local(a) + 14] ^ 1);
             // Bit 3 of the flags says that checksum and sizes follow the data, so the local
             // values need not be right.
             a[local(a) + 6] = char(a[local(a) + 6] | 8);
         }},
        {"local sizes unknown (0xFFFFFFFF)", [&](QByteArray& a) { u32(a, local(a) + 18, 0xFFFFFFFFu); }},
        {"local extra field reaches past the end", [&](QByteArray& a) { u16(a, local(a) + 28, 0xFFFF); }},
        {"local extra field longer than written", [&](QByteArray& a) { u16(a, local(a) + 28, 4); }},
        {"central offset names the next entry's header", [&](QByteArray& a) {
             // The first c.txt in the file is in its local header, 30 bytes after the header
             // starts; the central record of b.txt now leads to a header that is well formed but
             // belongs to another entry.
             u32(a, central(a) + 42, uint32_t(a.indexOf("c.txt") - 30));
         }},
        {"central offset past the end", [&](QByteArray& a) { u32(a, central(a) + 42, 0x7FFFFFF0u); }},
        {"sizes larger than the data", [&](QByteArray& a) {
             // Both copies of the uncompressed size are changed alike, so the headers still agree
             // with each other and only the data contradicts them.
             for (qsizetype at : {local(a) + 22, central(a) + 24})
                 u32(a, at, r32(a, at) + 100);
         }},
        {"sizes smaller than the data", [&](QByteArray& a) {
             for (qsizetype at : {local(a) + 22, central(a) + 24})
                 u32(a, at, r32(a, at) - 100);
         }},
        {"compressed size past the end of the archive", [&](QByteArray& a) {
             // These are the offsets of the compressed size, local and central; again the two
             // agree.
             for (qsizetype at : {local(a) + 18, central(a) + 20})
                 u32(a, at, 0x7FFFFFF0u);
         }},
        {"compressed data damaged", [&](QByteArray& a) {
             // Starts 10 bytes into the data, so the beginning of the compressed stream is intact
             // and the fault turns up during unpacking.
             for (int i = 0; i < 8; ++i)
                 a[data(a) + 10 + i] = char(0xFF);
         }},
        {"compressed data cut short by its size", [&](QByteArray& a) {
             for (qsizetype at : {local(a) + 18, central(a) + 20})
                 u32(a, at, r32(a, at) / 2);
         }},
        {"archive truncated", [](QByteArray& a) { a.chop(30); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QStringLiteral("/case.zip");
        QFile::remove(path);
        // Written anew for each case, as the damage to the one before must not carry over.
        ASSERT_TRUE(writeZip(path, entries, false, c.zip64));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray all = file.readAll();
        c.damage(all);
        // The damage can change the length, for example by 4 bytes more or 30 less, so the file is
        // emptied first and no old tail remains.
        file.resize(0);
        file.seek(0);
        file.write(all);
        file.close();

        bool minizipOpened = false, readerOpened = false;
        const std::vector<EntryOutcome> expected = readWithMinizip(path, minizipOpened);
        const std::vector<EntryOutcome> actual = readWithJarReader(path, readerOpened);
        EXPECT_EQ(readerOpened, minizipOpened);
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(actual[i].name, expected[i].name);
            EXPECT_EQ(actual[i].ok, expected[i].ok);
            EXPECT_EQ(actual[i].error, expected[i].error);
            // After a failed read the two may have stopped at different points, so their partial
            // bytes are not compared.
            if (expected[i].ok)
                EXPECT_EQ(actual[i].bytes, expected[i].bytes);
        }
        // Agreement alone would also hold if both readers failed. The intact archive and the two
        // with a jmod header must therefore be read in full.
        if (std::string(c.name) == "intact" || std::string(c.name).find("jmod") != std::string::npos) {
            EXPECT_EQ(actual.size(), 3u);
            for (const EntryOutcome& o : actual)
                EXPECT_TRUE(o.ok && !o.error) << o.name;
        }
    }
}

TEST_F(JarReaderTest, ADroppedReaderGoesWithItsLastUser)
{
    std::mutex cacheMutex;
    // Made with new because the last release deletes it; a local object would be destroyed twice.
    auto* jar = new JarReader(String(path));
    ASSERT_TRUE(jar->open());
    ASSERT_TRUE(jar->acquire(cacheMutex));
    ASSERT_TRUE(jar->acquire(cacheMutex));
    jar->markDeleteWhenReleased(cacheMutex);
    EXPECT_FALSE(jar->acquire(cacheMutex)) << "no new users once the cache dropped it";
    jar->release(cacheMutex);
    // Two users less one leaves 1, which also shows that the refused acquire was not counted.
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
    // In a jmod the classes lie under classes/, and a nested class is named with a dollar sign.
    // Neither appears in the qualified name checked below.
    ASSERT_TRUE(jar.locateFile(String("classes/java/util/Map$Entry.class")));
    ClassInfoRef entry;
    jar.readCurrentClass(entry);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->qualifiedName.toString().toCString(), QStringLiteral("java.util.Map.Entry"));
    EXPECT_TRUE(entry->methods.get(String("getKey")));
}

} // namespace
