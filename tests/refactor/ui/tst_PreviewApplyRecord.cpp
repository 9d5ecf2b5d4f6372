// Apply in the Refactor Preview when the undo record finds no room beside the backups: no file
// changes, the message says the refactoring was not applied and why, and Undo has nothing to do,
// whatever the kind of refactoring.

#include "refactor/CreateFileChange.h"
#include "refactor/OpenDocuments.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorStrategy.h"
#include "refactor/ReplaceChange.h"
#include "refactor/ui/PanRefactorPreview.h"

#include "support/SmallFileSystem.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "AnsweringRefactorPrompts.h"

#include <map>

namespace {

// Maps each file directly in the folder to its content, so that comparing two results shows a
// changed, added or removed file. A file that cannot be opened gets a marker, so it does not pass
// for an empty one.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + QLatin1Char('/') + name);
        files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

} // namespace

TEST(PreviewApplyRecordTest, ApplyWithoutRoomForTheUndoRecordChangesNothingAndSaysSo)
{
    const int kinds[] = {RefactorStrategy::Rename, RefactorStrategy::ChangeMethodSignature, RefactorStrategy::ExtractInterface,
                         RefactorStrategy::ExtractSuperclass, RefactorStrategy::ExtractMethod};
    // The operation is the same for each kind; only the number given to ShowOperation() differs.
    // Each round has its own folder, disk and preview, so nothing carries over.
    for (const int kind : kinds) {
        SCOPED_TRACE(RefactorStrategy::kindName(kind).toStdString());
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("A.java"));
        {
            // The block's end closes the file, so the text is written out before the file time is
            // set below.
            QFile f(a);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("class Old { Old a; }\n");
        }
        // Written well before the preview.
        {
            QFile f(a);
            // ReadWrite keeps the content; WriteOnly alone would empty the file.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
        }
        const std::map<QString, QByteArray> before = filesOf(dir.path());
        // Room for the one backup and nothing more.
        SmallFileSystem disk{QString(), QStringLiteral("size=4k")};
        // Skipping returns from the whole test, not just from this kind.
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        AnsweringRefactorPrompts prompts;
        // Locals are destroyed in reverse order, so the preview goes before the prompts and the
        // disk it was given.
        PanRefactorPreview preview(OpenDocuments::none(), prompts, disk.path());
        preview.resize(900, 500);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));

        auto operation = std::make_unique<RefactorOperation>();
        // "Old" starts at byte 6 of the text written above. The operation holds an edit and a new
        // file, so carrying out either one alone would already show in the folder.
        addTextChange(*operation, std::make_unique<ReplaceChange>(0, 6, QByteArray("Old"), QByteArray("Renamed")), a, 65001);
        addFileOperation(std::make_unique<CreateFileChange>(dir.filePath(QStringLiteral("Square.java")), 65001, QByteArray("class Square {}\n"), 4),
                         *operation);
        preview.ShowOperation(std::move(operation), kind, false);
        // The action is found by its object name, which is its ID written as a decimal number.
        auto* apply = preview.findChild<QAction*>(QString::number(PanRefactorPreview::ID_APPLY));
        auto* toolbar = preview.findChild<QToolBar*>();
        ASSERT_TRUE(apply && toolbar);
        QWidget* button = toolbar->widgetForAction(apply);
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);

        EXPECT_EQ(before, filesOf(dir.path()));
        // An ASSERT, because first() below needs an entry in the list.
        ASSERT_EQ(prompts.asked.size(), 1) << prompts.asked.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts.asked.first().startsWith(PanRefactorPreview::NotAppliedText)) << prompts.asked.first().toStdString();
        // The system's text for a full disk shows that Apply stopped for lack of space and not for
        // some other reason.
        EXPECT_TRUE(prompts.asked.first().contains(QStringLiteral("the undo record cannot be written: No space left on device")))
            << prompts.asked.first().toStdString();
        EXPECT_FALSE(preview.canUndo());
        EXPECT_EQ(QStringLiteral("Undo Refactoring"), preview.undoMenuText());
    }
}
