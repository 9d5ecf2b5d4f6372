// Entries inflated on another thread ahead of the thread that takes them: the taker gets
// exactly what its own reader would read, or is told to read the entry itself.

#include "ZipWriter.h"

#include "codemodel/ArchiveReadAhead.h"
#include "codemodel/JarReader.h"
#include "foundation/Log.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const JavaBase = "/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod";

// Looks at the whole path, so a '$' in a folder name counts as well.
bool isNested(const std::string& name)
{
    return name.find('$') != std::string::npos;
}

// Outer classes in the first walk, nested ones in the second, as the package loader walks.
bool chooseByWalk(int walk, const std::string& name)
{
    // In walk 1 this takes a/One.class, in walk 2 a/One$In.class, and in neither a/notes.txt. The
    // size test comes first so that the subtraction cannot wrap for short names, and a bare
    // ".class" is refused.
    return name.size() > 6 && name.compare(name.size() - 6, 6, ".class") == 0 && isNested(name) == (walk == 2);
}

// Texts of varied lengths and contents, so that entries inflate to different sizes.
std::vector<ZipEntry> generatedEntries(int count)
{
    std::vector<ZipEntry> entries;
    for (int i = 0; i < count; ++i) {
        std::string text;
        // The number of terms climbs by 37 for each entry and wraps at 900: entry 24 has 889
        // terms, entry 25 only 26. The added 1 keeps entry 0 from being empty.
        for (int k = 0; k < (i * 37) % 900 + 1; ++k)
            text += std::to_string(i * k) + (k % 3 ? " " : "\n");
        // Every fifth entry is a nested class, so both walks find work: 5 gives p1/C5$In.class, 6
        // gives p2/C6.class.
        const std::string name = "p" + std::to_string(i % 4) + "/C" + std::to_string(i) + (i % 5 == 0 ? "$In" : "") + ".class";
        entries.push_back({name, bytesOf(text)});
        // Unchosen entries lie between the chosen ones, so the worker and the taker both have to
        // pass over them.
        if (i % 7 == 0)
            entries.push_back({"p0/notes" + std::to_string(i) + ".txt", bytesOf("not chosen")});
    }
    return entries;
}

// The two counts add up to the entries asked for; skipped ones are in neither.
struct WalkOutcome
{
    int taken = 0;    // entries the worker handed over
    int readSelf = 0; // entries the taker read itself
};

// Walks the archive twice as the loader does, reading the chosen entries except every
// skip-th one, each through the read-ahead or else itself, and compares every entry with
// what a reader of its own reads.
WalkOutcome walkAndCompare(const QString& path, std::size_t window, int skip)
{
    WalkOutcome outcome;
    JarReader taker{String(path)};
    JarReader check{String(path)};
    EXPECT_TRUE(taker.open());
    EXPECT_TRUE(check.open());
    ArchiveReadAhead ahead(taker.getPath(), 2, chooseByWalk, window);
    int seen = 0;
    for (int walk = 1; walk <= 2; ++walk) {
        // The first walk ends with a flag set, and the loop runs only while the flags are zero;
        // without this reset the second walk would not start.
        taker.setFlags(0);
        taker.goToFirstFile();
        check.setFlags(0);
        check.goToFirstFile();
        for (; taker.getFlags() == 0; taker.goToNextFile(), check.goToNextFile()) {
            const std::string name = taker.getCurrentNameBytes();
            // The order of the two tests matters: seen counts chosen entries only. It runs on
            // across both walks, so with skip 3 the third, sixth and ninth chosen entries are
            // passed over without a call to take.
            if (!chooseByWalk(walk, name) || ++seen % skip == 0)
                continue;
            std::vector<uint8_t> bytes;
            // A false result leaves the taker on the same entry, and reading it is then the
            // taker's job.
            if (ahead.take(walk, taker, bytes)) {
                ++outcome.taken;
            } else {
                EXPECT_TRUE(taker.readCurrentEntry(bytes)) << name;
                ++outcome.readSelf;
            }
            std::vector<uint8_t> expected;
            // Read by a reader that has no part in the read-ahead, so an entry handed over under
            // the wrong name or from the wrong walk shows up as a difference.
            EXPECT_TRUE(check.readCurrentEntry(expected)) << name;
            EXPECT_TRUE(bytes == expected) << name << " in walk " << walk;
        }
    }
    return outcome;
}

TEST(ArchiveReadAhead, TheTakerGetsEveryEntryAsItsOwnReaderReadsIt)
{
    QTemporaryDir dir;
    const QString generated = dir.path() + QStringLiteral("/generated.jar");
    // 400 entries give 80 nested classes for the second walk and 320 outer ones for the first.
    ASSERT_TRUE(writeZip(generated, generatedEntries(400)));
    struct Case
    {
        const char* what;
        QString path;
        std::size_t window;
        int skip; // every skip-th chosen entry is not asked for: the worker's copy is dropped
    };
    const std::vector<Case> cases = {
        {"all entries, a wide window", generated, ArchiveReadAhead::DefaultWindowBytes, 1000000},
        {"every third skipped", generated, ArchiveReadAhead::DefaultWindowBytes, 3},
        {"a window of one byte: the worker waits at every entry", generated, 1, 2},
        {"a window of a few entries", generated, 4000, 5},
        {"java.base, every eleventh skipped", QString::fromLatin1(JavaBase), ArchiveReadAhead::DefaultWindowBytes, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!QFile::exists(c.path)) {
            // A missing archive fails the test but does not stop the remaining cases.
            ADD_FAILURE() << "missing " << c.path.toStdString();
            continue;
        }
        // Built just to learn whether this archive is read ahead at all here, since walkAndCompare
        // keeps its own instance to itself. The answer picks which of the two counts must be zero
        // below.
        ArchiveReadAhead probe(String(c.path), 1, chooseByWalk);
        const WalkOutcome outcome = walkAndCompare(c.path, c.window, c.skip);
        // Without this check, a walk that found no chosen entry would pass with nothing compared.
        EXPECT_GT(outcome.taken + outcome.readSelf, 0);
        if (probe.isReadingAhead())
            EXPECT_EQ(outcome.readSelf, 0) << "the worker read every entry the taker asked for";
        else
            EXPECT_EQ(outcome.taken, 0);
    }
}

TEST(ArchiveReadAhead, AnEntryTheChoiceLeftOutIsReadByTheTaker)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a.jar");
    ASSERT_TRUE(writeZip(path, {{"a/One.class", bytesOf("one")}, {"a/notes.txt", bytesOf("notes")}, {"a/Two.class", bytesOf("two")}}));
    JarReader taker{String(path)};
    ASSERT_TRUE(taker.open());
    ArchiveReadAhead ahead(taker.getPath(), 1, chooseByWalk);
    std::vector<std::string> got;
    for (taker.goToFirstFile(); taker.getFlags() == 0; taker.goToNextFile()) {
        std::vector<uint8_t> bytes;
        // Asks for every entry, also those chooseByWalk refuses. The request for notes.txt must
        // come back false without upsetting the request for Two.class after it.
        const bool taken = ahead.take(1, taker, bytes);
        EXPECT_FALSE(taken && taker.getCurrentNameBytes() == "a/notes.txt");
        if (!taken)
            ASSERT_TRUE(taker.readCurrentEntry(bytes));
        got.emplace_back(bytes.begin(), bytes.end());
    }
    // The texts must come in archive order, whichever side read them.
    EXPECT_EQ(got, (std::vector<std::string>{"one", "notes", "two"}));
}

TEST(ArchiveReadAhead, ADamagedEntryIsLeftToTheTakerWhichReportsItOnce)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/damaged.jar");
    // The entries are stored uncompressed, so the text can be found in the file and changed there.
    ASSERT_TRUE(writeZip(path, {{"a/One.class", bytesOf("first entry")}, {"a/Two.class", bytesOf("0123456789abcdef")},
                                {"a/Three.class", bytesOf("third entry")}},
                         true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray all = file.readAll();
    const qsizetype at = all.indexOf("0123456789");
    ASSERT_GE(at, 0);
    // One byte changes and no length does, so the zip structure stays whole and only the entry's
    // checksum no longer fits its data.
    all[at] = 'X';
    file.seek(0);
    file.write(all);
    file.close();

    QTemporaryDir logDir;
    // The log goes to a folder of its own, so the count of messages below sees nothing from other
    // tests.
    LogOpenIn(logDir.path());
    // Declared outside the block so that it outlives the readers, which are gone before the log is
    // read.
    std::vector<bool> taken;
    {
        JarReader taker{String(path)};
        ASSERT_TRUE(taker.open());
        ArchiveReadAhead ahead(taker.getPath(), 1, chooseByWalk);
        for (taker.goToFirstFile(); taker.getFlags() == 0; taker.goToNextFile()) {
            std::vector<uint8_t> bytes;
            taken.push_back(ahead.take(1, taker, bytes));
            if (!taken.back())
                taker.readCurrentEntry(bytes);
        }
        // The failed read sets this flag on the taker, which ends the loop at the second entry;
        // Three.class is never asked for.
        EXPECT_EQ(taker.getFlags() & JarReader::ErrorReported, JarReader::ErrorReported);
        // The exact pattern holds only with a worker. Without one, the first entry would be false
        // too.
        if (ahead.isReadingAhead())
            EXPECT_EQ(taken, (std::vector<bool>{true, false})) << "the walk ends at the error, as it did without the worker";
    }
    QFile log(LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("reading jar"), 1) << "the worker's failed read is not reported";
    log.close();
    LogClose();
}

TEST(ArchiveReadAhead, AnArchiveReplacedAfterTheTakerOpenedItGivesOnlyTheUnchangedEntries)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/lib.jar");
    const QString replacement = dir.path() + QStringLiteral("/new.jar");
    ASSERT_TRUE(writeZip(path, {{"a/Same.class", bytesOf("unchanged")}, {"a/Changed.class", bytesOf("old text")},
                                {"a/Gone.class", bytesOf("removed later")}}));
    // Each way of differing has an entry: the same name and text, the same name with another text
    // (8 bytes against 9), a name that is gone, and a new name.
    ASSERT_TRUE(writeZip(replacement, {{"a/Same.class", bytesOf("unchanged")}, {"a/Changed.class", bytesOf("new text!")},
                                       {"a/Added.class", bytesOf("added later")}}));
    JarReader taker{String(path)};
    ASSERT_TRUE(taker.open()); // the taker keeps the old archive mapped
    // QFile::rename does not overwrite, so the old file has to go first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path));
    // Created after the swap, so its worker opens the new archive by path while the taker still
    // reads the old one.
    ArchiveReadAhead ahead(taker.getPath(), 1, chooseByWalk);
    std::vector<std::string> names;
    std::vector<std::string> texts;
    std::vector<bool> taken;
    for (taker.goToFirstFile(); taker.getFlags() == 0; taker.goToNextFile()) {
        std::vector<uint8_t> bytes;
        taken.push_back(ahead.take(1, taker, bytes));
        if (!taken.back())
            ASSERT_TRUE(taker.readCurrentEntry(bytes));
        names.push_back(taker.getCurrentNameBytes());
        texts.emplace_back(bytes.begin(), bytes.end());
    }
    // The names come from the taker's old directory, so Added.class must not appear.
    EXPECT_EQ(names, (std::vector<std::string>{"a/Same.class", "a/Changed.class", "a/Gone.class"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"unchanged", "old text", "removed later"}));
    if (ahead.isReadingAhead())
        EXPECT_EQ(taken, (std::vector<bool>{true, false, false}));
}

TEST(ArchiveReadAhead, StopsWhileItsWorkerWaitsForRoom)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/many.jar");
    ASSERT_TRUE(writeZip(path, generatedEntries(200)));
    JarReader taker{String(path)};
    ASSERT_TRUE(taker.open());
    taker.goToFirstFile();
    std::vector<uint8_t> bytes;
    {
        // The worker fills its one-byte window and waits; the taker stops after one entry.
        ArchiveReadAhead ahead(taker.getPath(), 2, chooseByWalk, 1);
        if (!ahead.take(1, taker, bytes))
            ASSERT_TRUE(taker.readCurrentEntry(bytes));
    }
    JarReader check{String(path)};
    ASSERT_TRUE(check.open());
    std::vector<uint8_t> expected;
    // Needs no goToFirstFile: a newly opened reader already stands on the first entry, the one the
    // taker got.
    ASSERT_TRUE(check.readCurrentEntry(expected));
    EXPECT_TRUE(bytes == expected);
}

TEST(ArchiveReadAhead, AMissingArchiveLeavesEveryReadToTheTaker)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/a.jar");
    ASSERT_TRUE(writeZip(path, {{"a/One.class", bytesOf("one")}}));
    JarReader taker{String(path)};
    ASSERT_TRUE(taker.open());
    ASSERT_TRUE(QFile::remove(path)); // the worker's open fails
    ArchiveReadAhead ahead(taker.getPath(), 1, chooseByWalk);
    taker.goToFirstFile();
    std::vector<uint8_t> bytes;
    // Expected without asking isReadingAhead, since the answer must be false with or without a
    // worker.
    EXPECT_FALSE(ahead.take(1, taker, bytes));
    ASSERT_TRUE(taker.readCurrentEntry(bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one");
}

} // namespace
