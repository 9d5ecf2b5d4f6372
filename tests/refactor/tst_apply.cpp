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

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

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
    QString file(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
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
    // Unreadable only when the changes are written: reported, nothing written in its place.
    ApplyReport direct;
    op.changeSet.applyAll(OpenDocuments::none(), direct);
    EXPECT_EQ(1, direct.count(ApplyEvent::Failed));
    EXPECT_TRUE(QFileInfo(file("B.java")).isDir());
    EXPECT_EQ("Renamed a;\n", readAll(file("A.java")));
}

TEST_F(ApplyTest, ARenameOntoAnExistingFileLeavesItAlsoThroughUndo)
{
    writeAll(file("Old.java"), "class Old {}\n");
    writeAll(file("Renamed.java"), "class Renamed { int earlier; }\n");
    RefactorOperation op;
    rename(op, file("Old.java"), 0, 6);
    addFileOperation(std::make_unique<RenameFileChange>(file("Old.java"), QStringLiteral("Renamed.java")), op);
    RefactorUndoList undo = undoList();
    ApplyReport report;
    undo.apply(op, RefactorStrategy::Rename, report);
    EXPECT_EQ(1, report.count(ApplyEvent::Failed));
    EXPECT_EQ("class Renamed { int earlier; }\n", readAll(file("Renamed.java")));
    EXPECT_EQ("class Renamed {}\n", readAll(file("Old.java")));
    ApplyReport undone;
    ASSERT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(undone));
    EXPECT_EQ(0, undone.count(ApplyEvent::Deleted));
    EXPECT_EQ("class Renamed { int earlier; }\n", readAll(file("Renamed.java")));
    EXPECT_EQ("class Old {}\n", readAll(file("Old.java")));
}

TEST_F(ApplyTest, ANewFileNeverTruncatesAnExistingOneAndEachPreviewCopyIsItsOwn)
{
    writeAll(file("Taken.java"), "keep\n");
    RefactorOperation op;
    addFileOperation(std::make_unique<CreateFileChange>(file("Taken.java"), 65001, QByteArray("new\n"), 4), op);
    addFileOperation(std::make_unique<CreateFileChange>(file("Fresh.java"), 65001, QByteArray("fresh\n"), 4), op);
    auto* first = static_cast<CreateFileChange*>(op.changeSet.fileOperations[0].get());
    auto* second = static_cast<CreateFileChange*>(op.changeSet.fileOperations[1].get());
    EXPECT_NE(first->getSourcePath(), second->getSourcePath());
    EXPECT_EQ("new\n", readAll(first->getSourcePath()));
    RefactorUndoList undo = undoList();
    ApplyReport report;
    undo.apply(op, RefactorStrategy::ExtractInterface, report);
    EXPECT_EQ("keep\n", readAll(file("Taken.java")));
    EXPECT_EQ("fresh\n", readAll(file("Fresh.java")));
    EXPECT_EQ(1, report.count(ApplyEvent::Created));
    EXPECT_EQ(QStringLiteral("Undo Refactoring - Extract Interface"), undo.menuText());
    ApplyReport undone;
    ASSERT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(undone));
    EXPECT_FALSE(QFileInfo::exists(file("Fresh.java")));
    EXPECT_EQ("keep\n", readAll(file("Taken.java")));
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
