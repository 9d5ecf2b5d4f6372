// Rename on a real project: the changes it files, the name checks, and apply and undo on the
// files, checked with javac and java.

#include "analysis/JdkProjectFixture.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/SymbolsLockState.h"
#include "refactor/ApplyReport.h"
#include "refactor/OpenDocuments.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorUndoList.h"
#include "refactor/RenameFileChange.h"
#include "refactor/Renamer.h"
#include "refactor/TextChange.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct RecordingPrompts : RefactorPrompts
{
    void message(const QString& text) override { shown << text; }
    bool askYesNo(const QString& text, const QString&, const QString&) override
    {
        shown << text;
        return answer;
    }
    bool askOkCancel(const QString& text) override
    {
        shown << text;
        return answer;
    }
    QStringList shown;
    // One reply serves both kinds of question. With true, the constructor rename is allowed to go
    // on as a class rename.
    bool answer = true;
};

// Every file below a folder with its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // The keys are relative paths, so a moved file shows up as one missing key and one new key
        // when two snapshots are compared.
        files[QDir(folder).relativeFilePath(path)] = f.readAll();
    }
    return files;
}

class RenameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(jdkproject::ensureJdkBooted());
        project = std::make_unique<jdkproject::JdkProject>();
        project->copyTree(QStringLiteral(QUENDRAIL_TEST_DATA "/rename"));
        QString messages;
        ASSERT_TRUE(project->compile(&messages)) << messages.toStdString();
        project->parseAll();
        before = run();
        // Without this check, a program that printed nothing before and after would pass the later
        // comparison.
        ASSERT_FALSE(before.isEmpty());
    }

    // The bar in the marked text stands directly before the name to look up, as in "double
    // |area()". The text around it picks one place among several of the same name.
    std::shared_ptr<Renamer> renamerAt(const char* file, const char* marked)
    {
        LSymbolRef symbol;
        {
            // The write lock covers finding the node and its symbol, and the inner braces release
            // it before the Renamer is set up.
            SymbolsLockState::WriteLock lock(getSymbolsLockState());
            symbol = findReferencedSymbol(project->node(QString::fromLatin1(file), marked));
        }
        auto renamer = std::make_shared<Renamer>(RefactorRoles{&prompts, nullptr, nullptr});
        renamer->setTarget(&project->packageManager(), symbol);
        return renamer;
    }

    // Gives null when takeClassOfConstructor returns false, so callers assert the pointer before
    // they use it.
    std::unique_ptr<RefactorOperation> rename(const char* file, const char* marked, const char* newName)
    {
        std::shared_ptr<Renamer> renamer = renamerAt(file, marked);
        if (!renamer->takeClassOfConstructor())
            return nullptr;
        return renamer->createOperation(QString::fromLatin1(newName), 4);
    }

    // "File.java:LINE:COL old>new" of every filed change.
    static std::vector<std::string> changes(const RefactorOperation& operation)
    {
        std::vector<std::string> out;
        // Changes count lines and columns from zero and the text counts from one, so startLine 2
        // and startColumn 13 print as 3:14.
        for (const auto& file : operation.changeSet.fileChanges)
            for (const auto& c : file->textChanges)
                out.push_back(QFileInfo(file->path).fileName().toStdString() + ':' + std::to_string(c->startLine + 1) + ':'
                              + std::to_string(c->startColumn + 1) + ' ' + c->oldText.toStdString() + '>' + c->newText.toStdString());
        // The order is that of plain text, not of numbers: "Main.java:11:23" comes before
        // "Main.java:11:9", and "Point.java:10:12" before "Point.java:3:14". Expected lists must
        // be written in that order.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Runs whatever class files lie in the classes folder, so the project must have been compiled
    // first.
    QByteArray run()
    {
        QByteArray output;
        javatools::runTool(javatools::jdkTool(QStringLiteral("java")),
                           {QStringLiteral("-cp"), project->tempPath() + QStringLiteral("/classes"), QStringLiteral("app.Main")}, &output);
        return output;
    }

    // Applies, compiles afresh and runs; the program prints what it printed before.
    void applyAndCheck(RefactorOperation& operation, RefactorUndoList& undo, ApplyReport& report)
    {
        ASSERT_EQ(RefactorUndoList::ApplyResult::Applied, undo.apply(operation, RefactorStrategy::Rename, report));
        EXPECT_EQ(0, report.count(ApplyEvent::Failed)) << report.failures().toStdString();
        // Old class files must go before compiling. A Point.class left over after a rename to Spot
        // could still satisfy a reference that the rename missed.
        QDir(project->tempPath() + QStringLiteral("/classes")).removeRecursively();
        QString messages;
        ASSERT_TRUE(project->compile(&messages)) << messages.toStdString();
        EXPECT_EQ(before, run());
    }

    RecordingPrompts prompts;
    std::unique_ptr<jdkproject::JdkProject> project;
    QByteArray before;
    // Lies outside the source tree, so backup files cannot appear in the snapshots.
    QTemporaryDir backups;
};

} // namespace

TEST_F(RenameTest, AnInterfaceMethodIsRenamedInItsWholeFamilyAndUndoneByteForByte)
{
    const auto files = snapshot(project->srcRoot());
    std::unique_ptr<RefactorOperation> operation = rename("app/Shape.java", "double |area()", "size");
    ASSERT_TRUE(operation);
    // Starting from the declaration in Shape, the rename must reach the declarations in Circle and
    // Square and both uses in Main.
    const std::vector<std::string> expected{"Circle.java:12:19 area>size", "Main.java:8:52 area>size", "Main.java:9:24 area>size",
                                            "Shape.java:4:12 area>size", "Square.java:11:19 area>size"};
    EXPECT_EQ(expected, changes(*operation));
    EXPECT_TRUE(operation->errorMessages.isEmpty());
    EXPECT_TRUE(operation->changeSet.fileOperations.empty());

    RefactorUndoList undo(OpenDocuments::none(), prompts, backups.path());
    ApplyReport report;
    applyAndCheck(*operation, undo, report);
    // Five changes fall into four files, since Main.java has two of them. Backups and writes are
    // counted per file.
    EXPECT_EQ(4, report.count(ApplyEvent::Backup));
    EXPECT_EQ(4, report.count(ApplyEvent::Wrote));
    EXPECT_EQ(QStringLiteral("Undo Refactoring - Rename"), undo.menuText());

    ApplyReport undone;
    EXPECT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(undone));
    EXPECT_EQ(files, snapshot(project->srcRoot()));
    EXPECT_FALSE(undo.canUndo());
    // With nothing left to undo, the menu text loses the operation's name.
    EXPECT_EQ(QStringLiteral("Undo Refactoring"), undo.menuText());
}

TEST_F(RenameTest, APublicClassWithTwoConstructorsMovesItsFileAndKeepsThisCalls)
{
    const auto files = snapshot(project->srcRoot());
    std::unique_ptr<RefactorOperation> operation = rename("app/Point.java", "public |Point(double x)", "Spot");
    ASSERT_TRUE(operation);
    // Comparing the whole list also proves that nothing else was shown.
    EXPECT_EQ(QStringList{QStringLiteral("This will rename the class instead, ok?")}, prompts.shown);
    // Seven places carry the name: the class, its two constructors, and two mentions on each of
    // two lines of Main. The this(1.0) call does not contain the name and so is not listed.
    const std::vector<std::string> expected{"Main.java:11:23 Point>Spot", "Main.java:11:9 Point>Spot", "Main.java:12:23 Point>Spot",
                                            "Main.java:12:9 Point>Spot", "Point.java:10:12 Point>Spot", "Point.java:3:14 Point>Spot",
                                            "Point.java:6:12 Point>Spot"};
    EXPECT_EQ(expected, changes(*operation));
    ASSERT_EQ(1u, operation->changeSet.fileOperations.size());
    // The cast gives null if the filed operation is of another kind, which the next line catches
    // before the new path is read.
    auto* move = dynamic_cast<RenameFileChange*>(operation->changeSet.fileOperations[0].get());
    ASSERT_TRUE(move);
    EXPECT_EQ(project->srcRoot() + QStringLiteral("/app/Spot.java"), move->getNewPath());

    RefactorUndoList undo(OpenDocuments::none(), prompts, backups.path());
    ApplyReport report;
    applyAndCheck(*operation, undo, report);
    EXPECT_EQ(1, report.count(ApplyEvent::Renamed));
    EXPECT_FALSE(QFileInfo::exists(project->srcRoot() + QStringLiteral("/app/Point.java")));
    QFile spot(project->srcRoot() + QStringLiteral("/app/Spot.java"));
    ASSERT_TRUE(spot.open(QIODevice::ReadOnly));
    const QByteArray text = spot.readAll();
    EXPECT_TRUE(text.contains("this(1.0);"));
    EXPECT_TRUE(text.contains("public Spot() {"));
    EXPECT_TRUE(text.contains("public Spot(double x) {"));

    ApplyReport undone;
    ASSERT_EQ(RefactorUndoList::UndoResult::Undone, undo.undoLast(undone));
    // Undoing the move deletes one file; the snapshot then shows that Point.java is back and
    // Spot.java is gone.
    EXPECT_EQ(1, undone.count(ApplyEvent::Deleted));
    EXPECT_EQ(files, snapshot(project->srcRoot()));
}

TEST_F(RenameTest, NameTakenTable)
{
    struct Case
    {
        const char* file;
        const char* marked;
        const char* name;
        bool taken;
    };
    // Whether a name is taken depends on the kind of symbol. The method label() blocks area(),
    // which has no parameters either, but does not block the field radius. The last row shows that
    // a symbol's own present name counts as taken.
    const Case cases[] = {
        {"app/Circle.java", "public double |area()", "label", true},          // same parameter types
        {"app/Point.java", "public double |getX()", "scaled", false},         // an overload with others
        {"app/Point.java", "public class |Point", "Circle", true},            // a class of the package
        {"app/Point.java", "public class |Point", "Triangle", false},
        {"app/Circle.java", "private final double |radius", "label", false},  // a method, not a field
        {"app/Square.java", "private final double |side", "side", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marked) + " -> " + c.name);
        std::shared_ptr<Renamer> renamer = renamerAt(c.file, c.marked);
        ASSERT_TRUE(renamer->getSymbol());
        EXPECT_EQ(c.taken, renamer->isNameTaken(QString::fromLatin1(c.name)));
    }
    // A taken name does not prevent the operation from being created. It comes back with the clash
    // as its error line, so callers must look at errorMessages and not only at the pointer.
    std::unique_ptr<RefactorOperation> operation = rename("app/Circle.java", "public double |area()", "label");
    ASSERT_TRUE(operation);
    EXPECT_EQ(QStringList{QStringLiteral("label already declared.")}, operation->errorMessages);
}

TEST(RenameChecksTest, WhatTheDialogAcceptsAndRefuses)
{
    struct Case
    {
        const char* text;
        bool accepted;
        bool valid;
    };
    // The two checks are independent. "area" with or without blanks around it is valid but not
    // accepted, because it is the present name. "class" differs from that name and is accepted,
    // yet is invalid as a Java keyword. "Area" passes both, since case counts.
    const Case cases[] = {
        {"area", false, true},   {"  area ", false, true}, {"   ", false, false}, {"", false, false},
        {"size", true, true},    {" size ", true, true},   {"class", true, false}, {"9lives", true, false},
        {"Area", true, true},    {"a-b", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, Renamer::acceptsName(QString::fromLatin1(c.text), QStringLiteral("area"))) << c.text;
        EXPECT_EQ(c.valid, Renamer::isValidName(QString::fromLatin1(c.text))) << c.text;
    }
    EXPECT_EQ(QStringLiteral("Please select symbol to rename."), Renamer::refusal(LSymbolRef()));
}

TEST(RefactorEnablingTest, OnlyAJavaEditorOfAProjectFileInAnOpenWorkspace)
{
    // Each bit stands for one of the three conditions, so the loop covers all eight combinations
    // and only 7, with all bits set, may give true.
    for (int bits = 0; bits < 8; ++bits)
        EXPECT_EQ(bits == 7, canStartRefactoring(bits & 1, bits & 2, bits & 4)) << bits;
}
