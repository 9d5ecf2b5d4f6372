// Apply and undo on files: encodings, marks and line ends kept, unreadable files, new files
// and new names never over existing ones, records of their own, and the checks before undo.

#include "refactor/ApplyReport.h"
#include "refactor/CreateFileChange.h"
#include "refactor/DeleteChange.h"
#include "refactor/OpenDocuments.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategy.h"
#include "refactor/RefactorUndoList.h"
#include "refactor/RenameFileChange.h"
#include "refactor/ReplaceChange.h"

#include "foundation/FileUtils.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>


namespace {

struct Prompts : RefactorPrompts
{
    void message(const QString& text) override { shown << text; }
    bool askOkCancel(const QString& text) override
    {
        shown << text;
        return answer;
    }
    QStringList shown;
    bool answer = true;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder (not below it) with its bytes.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = readAll(folder + QLatin1Char('/') + name);
    return files;
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
}

class ApplyTest : public ::testing::Test
{
protected:
    QString file(const char* name) const { return dir.path() + caseFolder + QLatin1Char('/') + QLatin1String(name); }
    RefactorUndoList undoList(const QDateTime& fixed = QDateTime())
    {
        return RefactorUndoList(OpenDocuments::none(), prompts, backups.path(),
                                fixed.isValid() ? RefactorUndoList::Clock([fixed] { return fixed; }) : RefactorUndoList::Clock());
    }
    // A replacement of "Old" by "Renamed" at a place (from 0).
    static void rename(RefactorOperation& op, const QString& path, int line, int column)
    {
        addTextChange(op, std::make_unique<ReplaceChange>(line, column, QByteArray("Old"), QByteArray("Renamed")), path, 65001);
    }

    QTemporaryDir dir;
    QString caseFolder; // below dir, for the cases of a table
    QTemporaryDir backups;
    Prompts prompts;
};

} // namespace

TEST_F(ApplyTest, EncodingsMarksLineEndsAndTabsAreKeptOutsideTheChanges)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int line, column;
        QByteArray expected;
    };
    const Case cases[] = {
        {"utf16.java", utf16le(QStringLiteral("class Old {\r\n  Old x; // \u00e9\r\n}\r\n")), 1, 2,
         utf16le(QStringLiteral("class Old {\r\n  Renamed x; // \u00e9\r\n}\r\n"))},
        {"bom.java", "\xEF\xBB\xBF" "class Old {\n  Old x;\n}\n", 1, 2, "\xEF\xBB\xBF" "class Old {\n  Renamed x;\n}\n"},
        {"utf8.java", "// Gr\xC3\xB6\xC3\x9F" "e\nclass A { Old x; }\n", 1, 10, "// Gr\xC3\xB6\xC3\x9F" "e\nclass A { Renamed x; }\n"},
        {"tabs.java", "class A {\n\tint a;\tOld x;\n}\n", 1, 12, "class A {\n\tint a;\tRenamed x;\n}\n"},
        {"nonascii.java", "class A { String s = \"\xC3\xA9\"; Old x; }\n", 0, 26, "class A { String s = \"\xC3\xA9\"; Renamed x; }\n"},
    };
    RefactorOperation op;
    for (const Case& c : cases) {
        writeAll(file(c.name), c.bytes);
        rename(op, file(c.name), c.line, c.column);
    }
    RefactorUndoList undo = undoList();
    ApplyReport report;
    ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::Rename, report));
    EXPECT_EQ(0, report.count(ApplyEvent::Failed)) << report.failures().toStdString();
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, readAll(file(c.name))) << c.name;
    ApplyReport undone;
    ASSERT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(undone));
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, readAll(file(c.name))) << c.name;
}

TEST_F(ApplyTest, AnUncheckedChangeStaysAndItsFileGetsNoBackup)
{
    writeAll(file("A.java"), "Old a; Old b;\n");
    writeAll(file("B.java"), "Old c;\n");
    RefactorOperation op;
    rename(op, file("A.java"), 0, 0);
    rename(op, file("A.java"), 0, 7);
    rename(op, file("B.java"), 0, 0);
    op.changeSet.fileChanges[0]->textChanges[1]->enabled = false;
    op.changeSet.fileChanges[1]->textChanges[0]->enabled = false;
    ApplyReport report;
    RefactorUndoList undo = undoList();
    undo.apply(op, RefactorStrategy::Rename, report);
    EXPECT_EQ("Renamed a; Old b;\n", readAll(file("A.java")));
    EXPECT_EQ(1, report.count(ApplyEvent::Backup));
}

TEST_F(ApplyTest, AFileUnreadableAtApplyIsNeitherWrittenNorTakenAsEmpty)
{
    writeAll(file("A.java"), "Old a;\n");
    writeAll(file("B.java"), "Old b;\n");
    RefactorOperation op;
    rename(op, file("A.java"), 0, 0);
    rename(op, file("B.java"), 0, 0);
    // B cannot be read (a folder stands in its place, which also the super-user cannot read
    // as a file): its backup fails and stops the apply before any change.
    QFile::rename(file("B.java"), file("B.saved"));
    QDir().mkdir(file("B.java"));
    ApplyReport report;
    RefactorUndoList undo = undoList();
    EXPECT_EQ(RefactorUndoList::ApplyResult::BackupFailed, undo.apply(op, RefactorStrategy::Rename, report));
    EXPECT_EQ("Old a;\n", readAll(file("A.java")));
    EXPECT_EQ(1, report.count(ApplyEvent::Failed));
    EXPECT_FALSE(undo.canUndo());
    // Unreadable only when the changes are written: reported, nothing written anywhere.
    ApplyReport direct;
    EXPECT_EQ(ChangeSet::Outcome::NothingChanged, op.changeSet.applyAll(OpenDocuments::none(), direct));
    EXPECT_EQ(1, direct.count(ApplyEvent::Failed));
    EXPECT_TRUE(QFileInfo(file("B.java")).isDir());
    EXPECT_EQ("Old a;\n", readAll(file("A.java")));
}

TEST_F(ApplyTest, ARenameOntoAnExistingFileChangesNothing)
{
    writeAll(file("Old.java"), "class Old {}\n");
    writeAll(file("Renamed.java"), "class Renamed { int earlier; }\n");
    RefactorOperation op;
    rename(op, file("Old.java"), 0, 6);
    addFileOperation(std::make_unique<RenameFileChange>(file("Old.java"), QStringLiteral("Renamed.java")), op);
    RefactorUndoList undo = undoList();
    ApplyReport report;
    EXPECT_EQ(RefactorUndoList::ApplyResult::NotApplied, undo.apply(op, RefactorStrategy::Rename, report));
    EXPECT_EQ(1, report.count(ApplyEvent::Failed));
    EXPECT_EQ("class Renamed { int earlier; }\n", readAll(file("Renamed.java")));
    EXPECT_EQ("class Old {}\n", readAll(file("Old.java")));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(ApplyTest, ANewFileNeverTruncatesAnExistingOneAndEachPreviewCopyIsItsOwn)
{
    writeAll(file("Taken.java"), "keep\n");
    RefactorOperation op;
    addFileOperation(std::make_unique<CreateFileChange>(file("Fresh.java"), 65001, QByteArray("fresh\n"), 4), op);
    addFileOperation(std::make_unique<CreateFileChange>(file("Taken.java"), 65001, QByteArray("new\n"), 4), op);
    auto* first = static_cast<CreateFileChange*>(op.changeSet.fileOperations[0].get());
    auto* second = static_cast<CreateFileChange*>(op.changeSet.fileOperations[1].get());
    EXPECT_NE(first->getSourcePath(), second->getSourcePath());
    EXPECT_EQ("new\n", readAll(second->getSourcePath()));
    RefactorUndoList undo = undoList();
    ApplyReport report;
    EXPECT_EQ(RefactorUndoList::ApplyResult::NotApplied, undo.apply(op, RefactorStrategy::ExtractInterface, report));
    EXPECT_EQ("keep\n", readAll(file("Taken.java")));
    // All or nothing: the free name is not taken either.
    EXPECT_FALSE(QFileInfo::exists(file("Fresh.java")));
    EXPECT_EQ(0, report.count(ApplyEvent::Created));
    EXPECT_EQ(QStringLiteral("Undo Refactoring"), undo.menuText());

    addFileOperation(std::make_unique<CreateFileChange>(file("Other.java"), 65001, QByteArray("other\n"), 4), op);
    op.changeSet.fileOperations[1]->enabled = false;
    ApplyReport second2;
    ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::ExtractInterface, second2));
    EXPECT_EQ("fresh\n", readAll(file("Fresh.java")));
    EXPECT_EQ(QStringLiteral("Undo Refactoring - Extract Interface"), undo.menuText());
    ApplyReport undone;
    ASSERT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(undone));
    EXPECT_FALSE(QFileInfo::exists(file("Fresh.java")));
    EXPECT_FALSE(QFileInfo::exists(file("Other.java")));
    EXPECT_EQ("keep\n", readAll(file("Taken.java")));
}

namespace {

// Makes the one file writer fail for the scope, as a full or broken disk would.
class WriteFaultScope
{
public:
    explicit WriteFaultScope(WriteFault fault) { setWriteFaultForTests(std::move(fault)); }
    ~WriteFaultScope() { setWriteFaultForTests({}); }
};

} // namespace

// An operation is applied whole or not at all: whatever fails, before the first write or
// half-way, every file is as it was, nothing is left to undo, and the failure is reported.
TEST_F(ApplyTest, AFailureAnywhereLeavesEveryFileAsItWas)
{
    struct Case
    {
        const char* name;
        const char* failingFile; // the file whose change fails
        const char* reason;      // part of the reported reason
        std::function<void()> arrange; // none: the write of the failing file fails
    };
    const auto chmodReadOnly = [this] { QFile::setPermissions(file("B.java"), QFileDevice::ReadOwner | QFileDevice::ReadGroup); };
    const auto existing = [this] { writeAll(file("Square.java"), "class Square { int earlier; }\n"); };
    const Case cases[] = {
        {"creation refused", "Square.java", "already exists", existing},
        {"file read-only", "B.java", "read-only", chmodReadOnly},
        {"rename onto an existing file", "C.java", "already exists",
         [this] { writeAll(file("D.java"), "class D { int earlier; }\n"); }},
        {"write fails midway", "B.java", "Input/output error", nullptr},
        {"creation fails midway", "Square.java", "No space left on device", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caseFolder = QStringLiteral("/case%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(dir.path() + caseFolder));
        const QString folder = dir.path() + caseFolder;
        const std::map<QString, QByteArray> before{
            {QStringLiteral("A.java"), "class Old { Old a; }\n"},
            {QStringLiteral("B.java"), "class B { Old b; }\n"},
            {QStringLiteral("C.java"), "class C { Old c; }\n"},
        };
        for (const auto& [name, bytes] : before)
            writeAll(file(name.toUtf8().constData()), bytes);
        if (c.arrange)
            c.arrange();
        std::map<QString, QByteArray> all;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            all[name] = readAll(folder + QLatin1Char('/') + name);

        RefactorOperation op;
        rename(op, file("A.java"), 0, 6);
        rename(op, file("A.java"), 0, 12);
        rename(op, file("B.java"), 0, 10);
        rename(op, file("C.java"), 0, 10);
        addFileOperation(std::make_unique<CreateFileChange>(file("Square.java"), 65001, QByteArray("class Square {}\n"), 4), op);
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("rename")))
            addFileOperation(std::make_unique<RenameFileChange>(file("C.java"), QStringLiteral("D.java")), op);
        const QString failing = file(c.failingFile);
        const int error = QString::fromLatin1(c.reason).startsWith(QLatin1String("No space")) ? ENOSPC : EIO;
        WriteFaultScope fault([&](const QString& path, qint64) { return !c.arrange && path == failing ? error : 0; });

        RefactorUndoList undo = undoList();
        ApplyReport report;
        EXPECT_EQ(RefactorUndoList::ApplyResult::NotApplied, undo.apply(op, RefactorStrategy::Rename, report));
        EXPECT_TRUE(report.failures().contains(QLatin1String(c.failingFile))) << report.failures().toStdString();
        EXPECT_TRUE(report.failures().contains(QLatin1String(c.reason))) << report.failures().toStdString();
        EXPECT_FALSE(undo.canUndo());
        std::map<QString, QByteArray> after;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            after[name] = readAll(folder + QLatin1Char('/') + name);
        EXPECT_EQ(all, after);
        // A failure half-way put back what had been written.
        if (!c.arrange)
            EXPECT_GE(report.count(ApplyEvent::Restored), 1);
    }
}

TEST_F(ApplyTest, AFileWhoseTimeWasSetBackDoesNotBlockUndo)
{
    writeAll(file("A.java"), "Old;\n");
    RefactorOperation op;
    rename(op, file("A.java"), 0, 0);
    RefactorUndoList undo = undoList();
    ApplyReport report;
    ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::Rename, report));
    // A checkout or a copy that keeps times gives the file an earlier time.
    QFile f(file("A.java"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime);
    f.close();
    ApplyReport undone;
    EXPECT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(undone));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ("Old;\n", readAll(file("A.java")));
}

// An undo is all or nothing: when one file cannot be restored, the files restored before it
// get back what the refactoring left in them, the record stays, and once the failure is mended
// the undo restores every byte.
TEST_F(ApplyTest, AnUndoThatCannotWritePutsBackWhatItRestoredAndCanBeRepeated)
{
    struct Case
    {
        const char* name;
        const char* failing;  // the file whose restore fails
        bool failingHasTwoNames;
    };
    const Case cases[] = {
        {"the last file fails", "B.java", false},
        {"the last file, with a second name, fails", "B.java", true},
        {"the first file fails", "A.java", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caseFolder = QLatin1Char('/') + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        ASSERT_TRUE(QDir().mkpath(dir.path() + caseFolder));
        writeAll(file("A.java"), "Old a;\n");
        writeAll(file("C.java"), "Old c;\n");
        writeAll(file("B.java"), "Old b;\n");
        if (c.failingHasTwoNames)
            ASSERT_EQ(::link(QFile::encodeName(file(c.failing)).constData(), QFile::encodeName(file("second-name")).constData()), 0);
        const std::map<QString, QByteArray> before = filesOf(dir.path() + caseFolder);
        RefactorOperation op;
        rename(op, file("A.java"), 0, 0);
        rename(op, file("C.java"), 0, 0);
        addFileOperation(std::make_unique<RenameFileChange>(file("C.java"), QStringLiteral("D.java")), op);
        rename(op, file("B.java"), 0, 0);
        RefactorUndoList undo = undoList();
        ApplyReport report;
        ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::Rename, report)) << report.failures().toStdString();
        const std::map<QString, QByteArray> applied = filesOf(dir.path() + caseFolder);
        ASSERT_EQ(applied.count(QStringLiteral("D.java")), 1u);
        const QString failing = file(c.failing);
        struct stat failingBefore {};
        ASSERT_EQ(::stat(QFile::encodeName(failing).constData(), &failingBefore), 0);
        {
            WriteFaultScope fault([&](const QString& path, qint64) { return path == failing ? ENOSPC : 0; });
            ApplyReport undone;
            EXPECT_EQ(RefactorUndoList::UndoResult::RestoreFailed, undo.undoLast(undone));
            EXPECT_TRUE(undone.failures().contains(QLatin1String("No space left on device"))) << undone.failures().toStdString();
            EXPECT_EQ(undone.count(ApplyEvent::Restored), undone.count(ApplyEvent::PutBack));
        }
        EXPECT_EQ(applied, filesOf(dir.path() + caseFolder));
        // The file that could not be restored keeps its time to the nanosecond.
        struct stat failingAfter {};
        ASSERT_EQ(::stat(QFile::encodeName(failing).constData(), &failingAfter), 0);
        EXPECT_EQ(failingBefore.st_mtim.tv_sec, failingAfter.st_mtim.tv_sec);
        EXPECT_EQ(failingBefore.st_mtim.tv_nsec, failingAfter.st_mtim.tv_nsec);
        ASSERT_TRUE(undo.canUndo());
        // The record on disk is not marked undone: the tool finds it again and undoes it whole.
        RefactorUndoList later = undoList();
        ASSERT_TRUE(later.loadFromDisk());
        ApplyReport again;
        EXPECT_EQ(RefactorUndoList::UndoResult::Undone, later.undoLast(again)) << again.failures().toStdString();
        EXPECT_EQ(before, filesOf(dir.path() + caseFolder));
        if (c.failingHasTwoNames) {
            struct stat a {}, b {};
            ASSERT_EQ(::stat(QFile::encodeName(failing).constData(), &a), 0);
            ASSERT_EQ(::stat(QFile::encodeName(file("second-name")).constData(), &b), 0);
            EXPECT_EQ(a.st_ino, b.st_ino);
        }
        QDir(backups.path()).removeRecursively();
    }
}

// An undo on a nearly full disk: the small files are restored, the large one finds no room,
// the small ones get back what the refactoring left in them, and the record (over a page
// long) cannot be written either. The files keep the times the record holds, so that once
// there is room the undo (also of a program started anew) restores every byte.
TEST_F(ApplyTest, AnUndoWhoseRecordCannotBeWrittenCanBeRepeatedOnceThereIsRoom)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    const QString folder = disk.path() + QStringLiteral("/src");
    const QString records = disk.path() + QStringLiteral("/backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    RefactorOperation op;
    QStringList paths;
    for (int i = 0; i < 60; ++i) {
        // Long names make a record of several pages.
        const QString path = folder + QStringLiteral("/AFileWithARatherLongNameSoThatTheRecordGrows%1.java").arg(i, 2, 10, QLatin1Char('0'));
        writeAll(path, "Old x;\n");
        rename(op, path, 0, 0);
        paths << path;
    }
    const QString large = folder + QStringLiteral("/Large.java");
    writeAll(large, "Old x;\n" + QByteArray(64 * 1024, ' ') + "\n");
    rename(op, large, 0, 0);
    paths << large;
    const auto filesNow = [&] {
        std::map<QString, QByteArray> files;
        for (const QString& path : paths)
            files[path] = readAll(path);
        return files;
    };
    const std::map<QString, QByteArray> before = filesNow();
    {
        RefactorUndoList undo(OpenDocuments::none(), prompts, records, RefactorUndoList::Clock());
        ApplyReport report;
        ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::Rename, report)) << report.failures().toStdString();
    }
    const std::map<QString, QByteArray> applied = filesNow();
    QThread::msleep(20); // a write now has a later time than the apply's

    // One page is left: each small file's new copy takes it and gives back the old one's.
    writeAll(disk.path() + QStringLiteral("/spare"), QByteArray(4096, 's'));
    ASSERT_TRUE(disk.fill());
    ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/spare")));
    {
        RefactorUndoList undo(OpenDocuments::none(), prompts, records, RefactorUndoList::Clock());
        ASSERT_TRUE(undo.loadFromDisk());
        ApplyReport undone;
        EXPECT_EQ(RefactorUndoList::UndoResult::RestoreFailed, undo.undoLast(undone));
        EXPECT_TRUE(undone.failures().contains(QLatin1String("No space left on device"))) << undone.failures().toStdString();
        EXPECT_GE(undone.count(ApplyEvent::PutBack), 1);
        EXPECT_TRUE(undone.failures().contains(QLatin1String("the undo record cannot be written"))) << undone.failures().toStdString();
        EXPECT_TRUE(applied == filesNow()) << "the files are not as the refactoring left them";
    }

    // Room again: the program started anew finds the record and undoes it whole.
    ASSERT_TRUE(disk.empty());
    RefactorUndoList later(OpenDocuments::none(), prompts, records, RefactorUndoList::Clock());
    ASSERT_TRUE(later.loadFromDisk());
    prompts.shown.clear();
    ApplyReport again;
    EXPECT_EQ(RefactorUndoList::UndoResult::Undone, later.undoLast(again)) << again.failures().toStdString();
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(before == filesNow()) << "the undo did not restore every file";
}

// A file renamed in a folder that can no longer be written (made immutable, which binds root
// too): the undo changes nothing, also not the other file it could restore.
TEST_F(ApplyTest, AnUndoThatCannotTakeBackANewNameChangesNothing)
{
    const QString a = dir.path() + QStringLiteral("/a");
    const QString c = dir.path() + QStringLiteral("/c");
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(c));
    writeAll(a + QStringLiteral("/A.java"), "Old a;\n");
    writeAll(c + QStringLiteral("/C.java"), "class C {}\n");
    RefactorOperation op;
    rename(op, a + QStringLiteral("/A.java"), 0, 0);
    addFileOperation(std::make_unique<RenameFileChange>(c + QStringLiteral("/C.java"), QStringLiteral("D.java")), op);
    RefactorUndoList undo = undoList();
    ApplyReport report;
    ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::Rename, report)) << report.failures().toStdString();
    const std::map<QString, QByteArray> appliedA = filesOf(a);
    const std::map<QString, QByteArray> appliedC = filesOf(c);
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), c}) != 0)
        GTEST_SKIP() << "no immutable folders here";
    ApplyReport undone;
    const RefactorUndoList::UndoResult result = undo.undoLast(undone);
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), c});
    EXPECT_EQ(RefactorUndoList::UndoResult::RestoreFailed, result);
    EXPECT_FALSE(undone.failures().isEmpty());
    EXPECT_EQ(appliedA, filesOf(a));
    EXPECT_EQ(appliedC, filesOf(c));
    ASSERT_TRUE(undo.canUndo());
    // Once the folder can be written again the undo brings back the old name.
    ApplyReport again;
    EXPECT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(again)) << again.failures().toStdString();
    EXPECT_EQ("Old a;\n", readAll(a + QStringLiteral("/A.java")));
    EXPECT_EQ((std::map<QString, QByteArray>{{QStringLiteral("C.java"), QByteArray("class C {}\n")}}), filesOf(c));
}

TEST_F(ApplyTest, TwoAppliesInOneSecondKeepTheirOwnRecordsAndUndoInTurn)
{
    writeAll(file("A.java"), "Old Old;\n");
    const QDateTime second = QDateTime::currentDateTime();
    RefactorUndoList undo = undoList(second);
    for (int column : {0, 8}) {
        RefactorOperation op;
        rename(op, file("A.java"), 0, column);
        ApplyReport report;
        ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::Rename, report));
    }
    EXPECT_EQ("Renamed Renamed;\n", readAll(file("A.java")));
    EXPECT_EQ(2, int(QDir(undo.backupFolderRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()));
    ApplyReport r1;
    ApplyReport r2;
    ASSERT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(r1));
    EXPECT_EQ("Renamed Old;\n", readAll(file("A.java")));
    ASSERT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(r2));
    EXPECT_EQ("Old Old;\n", readAll(file("A.java")));
    EXPECT_EQ(RefactorUndoList::UndoResult::NothingToUndo, undo.undoLast(r2));
}

TEST_F(ApplyTest, UndoRefusesFilesWrittenAfterTheApplyAndTheRecordStays)
{
    writeAll(file("A.java"), "Old;\n");
    RefactorOperation op;
    rename(op, file("A.java"), 0, 0);
    RefactorUndoList undo = undoList();
    ApplyReport report;
    undo.apply(op, RefactorStrategy::Rename, report);
    QFile f(file("A.java"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    ApplyReport undone;
    EXPECT_EQ(RefactorUndoList::UndoResult::ModifiedAfter, undo.undoLast(undone));
    EXPECT_EQ(QStringList{RefactorUndoList::ModifiedAfterText}, prompts.shown);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ("Renamed;\n", readAll(file("A.java")));
}

TEST_F(ApplyTest, TheQuestionListsEveryRecordedErrorAndCancelWritesNothing)
{
    writeAll(file("A.java"), "Old;\n");
    RefactorOperation op;
    rename(op, file("A.java"), 0, 0);
    op.errorMessages << QStringLiteral("a already declared.") << QStringLiteral("b is wrong.") << QStringLiteral("c too.");
    prompts.answer = false;
    RefactorUndoList undo = undoList();
    ApplyReport report;
    EXPECT_EQ(RefactorUndoList::ApplyResult::Declined, undo.apply(op, RefactorStrategy::Rename, report));
    EXPECT_EQ(QStringList{QStringLiteral("This change may cause error:\n\na already declared.\nb is wrong.\nc too.\n\nContinue anyway?")},
              prompts.shown);
    EXPECT_EQ("Old;\n", readAll(file("A.java")));
    EXPECT_TRUE(report.events().empty());
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(ApplyTest, TheNewestRecordOnDiskIsFoundAgainUntilItIsUndone)
{
    writeAll(file("A.java"), "Old;\n");
    RefactorOperation op;
    rename(op, file("A.java"), 0, 0);
    {
        RefactorUndoList undo = undoList();
        ApplyReport report;
        undo.apply(op, RefactorStrategy::Rename, report);
    }
    RefactorUndoList later = undoList();
    ASSERT_TRUE(later.loadFromDisk());
    ApplyReport undone;
    EXPECT_EQ(RefactorUndoList::UndoResult::Undone, later.undoLast(undone));
    EXPECT_EQ("Old;\n", readAll(file("A.java")));
    RefactorUndoList again = undoList();
    EXPECT_FALSE(again.loadFromDisk());
}

namespace {

// A file's write time to the nanosecond.
std::pair<qint64, long> writeTimeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {-1, -1};
    return {qint64(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec)};
}

// Gives the file a write time between two milliseconds, as file systems keep them.
void setWriteTime(const QString& path, qint64 seconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

using Snapshot = std::map<QString, std::pair<QByteArray, std::pair<qint64, long>>>;

// Every file of a folder with its bytes and write time.
Snapshot snapshotOf(const QString& folder)
{
    Snapshot files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = {readAll(folder + QLatin1Char('/') + name), writeTimeOf(folder + QLatin1Char('/') + name)};
    return files;
}

bool isRecord(const QString& path)
{
    return path.endsWith(QLatin1Char('/') + UndoOperation::RecordFile);
}

} // namespace

// The undo record is on disk before the first file changes and is completed with the apply:
// when either write fails, no file keeps a change (nor a new time), nothing is left to undo,
// and the report says why.
TEST_F(ApplyTest, AnApplyWhoseUndoRecordCannotBeWrittenChangesNothing)
{
    struct Case
    {
        const char* name;
        int failingRecordWrite; // which write of the record fails (1: before the changes)
    };
    const Case cases[] = {
        {"the record before the changes", 1},
        {"the completed record after the changes", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caseFolder = QStringLiteral("/record%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(dir.path() + caseFolder));
        writeAll(file("A.java"), "class Old { Old a; }\n");
        writeAll(file("B.java"), "class B { Old b; }\n");
        setWriteTime(file("A.java"), 1600000000);
        setWriteTime(file("B.java"), 1600000100);
        const Snapshot before = snapshotOf(dir.path() + caseFolder);
        RefactorOperation op;
        rename(op, file("A.java"), 0, 6);
        rename(op, file("B.java"), 0, 10);
        addFileOperation(std::make_unique<CreateFileChange>(file("Square.java"), 65001, QByteArray("class Square {}\n"), 4), op);
        int recordWrites = 0;
        WriteFaultScope fault([&](const QString& path, qint64 offset) {
            if (!isRecord(path) || offset != 0)
                return 0;
            return ++recordWrites == c.failingRecordWrite ? ENOSPC : 0;
        });
        QDir(backups.path()).removeRecursively();
        RefactorUndoList undo = undoList();
        ApplyReport report;
        EXPECT_EQ(RefactorUndoList::ApplyResult::RecordFailed, undo.apply(op, RefactorStrategy::Rename, report)) << report.failures().toStdString();
        EXPECT_TRUE(report.failures().contains(QLatin1String("the undo record cannot be written: No space left on device")))
            << report.failures().toStdString();
        EXPECT_EQ(before, snapshotOf(dir.path() + caseFolder));
        EXPECT_FALSE(undo.canUndo());
        RefactorUndoList later = undoList();
        EXPECT_FALSE(later.loadFromDisk()) << "a record of an apply that changed nothing";
    }
}

// A change that is put back gives the file its bytes and its write time to the nanosecond, so
// that "no file was changed" holds for a build tool too: an apply failing half-way, and an
// undo failing half-way (the files it restored get back what the refactoring left in them).
TEST_F(ApplyTest, WhatIsPutBackGetsItsWriteTimeToTheNanosecond)
{
    struct Case
    {
        const char* name;
        const char* failing; // the file whose write fails
        bool inUndo;         // the undo fails, after a whole apply
    };
    const Case cases[] = {
        {"apply: the last file fails", "C.java", false},
        {"apply: the new file fails", "Square.java", false},
        {"undo: the last file fails", "C.java", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caseFolder = QStringLiteral("/times%1").arg(++n);
        const QString folder = dir.path() + caseFolder;
        ASSERT_TRUE(QDir().mkpath(folder));
        writeAll(file("A.java"), "class Old { Old a; }\n");
        writeAll(file("B.java"), "class B { Old b; }\n");
        writeAll(file("C.java"), "class C { Old c; }\n");
        RefactorOperation op;
        rename(op, file("A.java"), 0, 6);
        rename(op, file("B.java"), 0, 10);
        rename(op, file("C.java"), 0, 10);
        addFileOperation(std::make_unique<CreateFileChange>(file("Square.java"), 65001, QByteArray("class Square {}\n"), 4), op);
        RefactorUndoList undo = undoList();
        if (c.inUndo) {
            ApplyReport applied;
            ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(op, RefactorStrategy::Rename, applied)) << applied.failures().toStdString();
        }
        // Times as a checkout leaves them: earlier than now, between two milliseconds.
        for (const char* name : {"A.java", "B.java", "C.java"})
            setWriteTime(file(name), 1600000000 + n);
        const Snapshot before = snapshotOf(folder);
        const QString failing = file(c.failing);
        WriteFaultScope fault([&](const QString& path, qint64) { return path == failing ? EIO : 0; });
        ApplyReport report;
        if (c.inUndo)
            EXPECT_EQ(RefactorUndoList::UndoResult::RestoreFailed, undo.undoLast(report)) << report.failures().toStdString();
        else
            EXPECT_EQ(RefactorUndoList::ApplyResult::NotApplied, undo.apply(op, RefactorStrategy::Rename, report)) << report.failures().toStdString();
        EXPECT_GE(report.count(ApplyEvent::Restored), 1) << "nothing was written before the failure";
        EXPECT_EQ(before, snapshotOf(folder));
    }
}

// An apply that fails half-way and cannot put everything back on a disk that takes no more
// records: the record written before the first change undoes every byte, also in a program
// started anew.
TEST_F(ApplyTest, TheRecordWrittenBeforeTheChangesUndoesAnApplyThatCouldNotBePutBack)
{
    writeAll(file("A.java"), "class Old { Old a; }\n");
    writeAll(file("B.java"), "class B { Old b; }\n");
    writeAll(file("C.java"), "class C { Old c; }\n");
    const std::map<QString, QByteArray> before = filesOf(dir.path());
    RefactorOperation op;
    rename(op, file("A.java"), 0, 6);
    rename(op, file("B.java"), 0, 10);
    rename(op, file("C.java"), 0, 10);
    addFileOperation(std::make_unique<CreateFileChange>(file("Square.java"), 65001, QByteArray("class Square {}\n"), 4), op);
    {
        // A.java is written, B.java fails, A.java cannot be put back; once a file was written
        // no record fits any more.
        bool wroteAFile = false;
        int writesOfA = 0;
        WriteFaultScope fault([&](const QString& path, qint64 offset) {
            if (offset != 0)
                return 0;
            if (isRecord(path))
                return wroteAFile ? ENOSPC : 0;
            if (!path.startsWith(dir.path() + QLatin1Char('/')))
                return 0; // a backup
            wroteAFile = true;
            if (path == file("A.java"))
                return ++writesOfA == 2 ? ENOSPC : 0;
            return path == file("B.java") ? EIO : 0;
        });
        RefactorUndoList undo = undoList();
        ApplyReport report;
        ASSERT_EQ(RefactorUndoList::ApplyResult::NotPutBack, undo.apply(op, RefactorStrategy::Rename, report)) << report.failures().toStdString();
    }
    ASSERT_NE(before, filesOf(dir.path()));
    RefactorUndoList later = undoList();
    ASSERT_TRUE(later.loadFromDisk());
    ApplyReport undone;
    EXPECT_EQ(RefactorUndoList::UndoResult::Undone, later.undoLast(undone)) << undone.failures().toStdString();
    EXPECT_EQ(before, filesOf(dir.path()));
}
