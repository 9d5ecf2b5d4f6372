// Edits typed into the running program while the disk is full: no road that saves before
// closing (File > Exit, Close All, closing one tab, the question about an untitled document)
// gives the text up when its save fails, and the automatic backup does not trap the typing in
// a box after each burst.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "editors/VemtoView.h"
#include "platform/TickClock.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgNewFile.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputBuild.h"
#include "rundebug/ui/PanOutputs.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"
#include "shell/VemtoDlgSave.h"
#include "support/SmallFileSystem.h"

#include <QScopeGuard>
#include <Qsci/qsciscintillabase.h>

#include <QDateTime>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class FailedSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << SmallFileSystem::skipMessage();
        ASSERT_TRUE(QFile::link(QStringLiteral(QUENDRAIL_SOURCE_DIR "/fTemplates"), programDir.filePath(QStringLiteral("fTemplates"))));
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        frame->show();
        frame->activateWindow();
        (void)QTest::qWaitForWindowActive(frame); // the backup's test checks the focus it needs
    }
    void TearDown() override
    {
        TickClock::resetSource();
        if (!frame)
            return;
        disk.empty();
        // What the test left unsaved is given up without a question.
        for (ShellDocument* d : frame->documentList())
            d->setChangeState(ShellDocument::Declined);
        prompts.onDialog = [](QDialog* dialog) {
            dialog->accept();
            return int(QDialog::Accepted);
        };
        endOffscreen(app);
    }

    // The document's view with the keyboard focus, as after a click into it.
    VemtoView* focusedView(ShellDocument* document)
    {
        auto* view = qobject_cast<VemtoView*>(document ? document->view() : nullptr);
        if (!view)
            return nullptr;
        frame->activateDocument(document);
        frame->activateWindow();
        view->setFocus();
        (void)QTest::qWaitFor([&] { return view->hasFocus(); }, 5000); // the caller checks the focus where it counts
        return view;
    }
    static QString textOf(ShellDocument* document)
    {
        QsciScintillaBase* editor = FrameNavigation::editorOf(document);
        if (!editor)
            return QString();
        const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        QByteArray bytes(length + 1, '\0');
        editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, length + 1, bytes.data());
        bytes.chop(1);
        return QString::fromUtf8(bytes);
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const PromptService::Request& r : prompts.asked)
            texts << r.text;
        return texts;
    }

    SmallFileSystem disk;
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

// How the user leaves the edited document.
struct CloseRoad
{
    const char* name;
    bool inWorkspace;                      // the file belongs to a project of an open workspace
    bool untitled;                         // a new document never saved; its Save As goes to the full disk
    int command;                           // the command the user gives
    QList<int> answers;                    // to the questions on the way
};

} // namespace

// Every road that saves before it closes, on a full disk: the "Save Files" dialog stays open
// after OK with the document still listed, the question about an untitled document ends the
// close; the program stays, the document stays open, modified, with every typed character.
TEST_F(FailedSaveTest, AFailedSaveOnTheWayOutKeepsTheDocumentOpenModifiedAndWhole)
{
    const CloseRoad roads[] = {
        {"File > Exit", false, false, ShellIds::ID_APP_EXIT, {}},
        {"File > Exit with a project file", true, false, ShellIds::ID_APP_EXIT, {PromptService::IDNO}},
        {"Close All", false, false, ShellIds::ID_CLOSE_ALL_DOCUMENTS, {}},
        {"closing the tab, Save", false, false, ShellIds::ID_CLOSE_DOCUMENT, {PromptService::IDYES}},
        {"File > Exit with an untitled document, Save", false, true, ShellIds::ID_APP_EXIT, {PromptService::IDYES}},
    };
    int n = 0;
    for (const CloseRoad& road : roads) {
        SCOPED_TRACE(road.name);
        const QString folder = disk.path() + QStringLiteral("/case%1").arg(++n);
        QString path = folder + QStringLiteral("/notes.txt");
        if (road.inWorkspace) {
            writeFile(folder + QStringLiteral("/Demo/src/demo/notes.txt"), "first line\n");
            const QString workspace = writeOneProjectWorkspace(folder, QStringLiteral("Demo"));
            ASSERT_FALSE(workspace.isEmpty());
            ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
            path = folder + QStringLiteral("/Demo/src/demo/notes.txt");
        } else if (!road.untitled) {
            writeFile(path, "first line\n");
        }
        QPointer<ShellDocument> document;
        if (road.untitled) {
            prompts.onDialog = [](QDialog* dialog) {
                auto* wizard = qobject_cast<DlgNewFile*>(dialog);
                if (wizard)
                    wizard->accept();
                return wizard ? wizard->result() : int(QDialog::Rejected);
            };
            frame->routeCommand(ShellIds::ID_NEW_FILE);
            document = frame->activeDocument();
            path = folder + QStringLiteral("/Untitled1.java");
            QDir().mkpath(folder);
        } else {
            document = app.OpenDocumentFile(path);
        }
        ASSERT_NE(document, nullptr);
        VemtoView* view = focusedView(document);
        ASSERT_NE(view, nullptr);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(view, QStringLiteral("typed before the disk was full"));
        const QString typed = textOf(document);
        ASSERT_TRUE(typed.endsWith(QLatin1String("typed before the disk was full")));
        ASSERT_TRUE(document->isModified());
        const QByteArray onDisk = readFile(path);
        ASSERT_TRUE(disk.fill());

        bool okKeptTheDialog = false;
        int listedAfterOk = -1;
        prompts.asked.clear();
        prompts.answers = road.answers;
        prompts.files = {path};
        prompts.onDialog = [&](QDialog* dialog) {
            auto* save = qobject_cast<VemtoDlgSave*>(dialog);
            if (!save)
                return int(QDialog::Rejected);
            save->show();
            QTest::mouseClick(save->button(PromptService::IDOK), Qt::LeftButton);
            okKeptTheDialog = save->result() != QDialog::Accepted;
            listedAfterOk = save->list()->count();
            if (okKeptTheDialog)
                QTest::mouseClick(save->button(PromptService::IDCANCEL), Qt::LeftButton);
            return save->result();
        };
        QPointer<CMainFrame> window(frame);
        frame->routeCommand(road.command);
        QApplication::processEvents();

        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(boxTexts().join(QLatin1Char('\n')).contains(QLatin1String("No space left on device"))) << boxTexts().join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(document.isNull()) << "the document was closed";
        EXPECT_TRUE(frame->documentList().contains(document.data()));
        EXPECT_TRUE(document->isModified());
        EXPECT_EQ(textOf(document), typed);
        EXPECT_EQ(readFile(path), onDisk);
        if (!road.untitled && road.command != ShellIds::ID_CLOSE_DOCUMENT) {
            EXPECT_TRUE(okKeptTheDialog) << "OK closed the Save Files dialog after the save failed";
            EXPECT_EQ(listedAfterOk, 1);
        }

        // With room again, the same road saves the text and closes.
        ASSERT_TRUE(disk.empty());
        prompts.answers = road.answers;
        prompts.files = {path};
        if (road.command == ShellIds::ID_APP_EXIT) {
            document->setChangeState(ShellDocument::Declined);
            for (ShellDocument* d : frame->documentList())
                d->setChangeState(ShellDocument::Declined);
        } else {
            prompts.onDialog = [](QDialog* dialog) {
                QTest::mouseClick(qobject_cast<VemtoDlgSave*>(dialog)->button(PromptService::IDOK), Qt::LeftButton);
                return dialog->result();
            };
            frame->routeCommand(road.command);
            QApplication::processEvents();
            EXPECT_TRUE(document.isNull() || !frame->documentList().contains(document.data()));
            EXPECT_EQ(QString::fromUtf8(readFile(path)), typed);
        }
        if (road.inWorkspace) {
            prompts.answers = {PromptService::IDNO, PromptService::IDNO};
            frame->CloseWorkspace();
        }
        for (ShellDocument* d : frame->documentList())
            d->setChangeState(ShellDocument::Declined);
        frame->routeCommand(ShellIds::ID_CLOSE_ALL_DOCUMENTS);
        QApplication::processEvents();
    }
}

// Typing into a project file on a full disk: the automatic backup fails, says so once in the
// output pane naming the file, asks nothing, and tries again later; with room again it is
// written.
TEST_F(FailedSaveTest, TypingOnAFullDiskIsNeverStoppedByTheBackupsFailure)
{
    // Worker threads read the clock while the test moves it; the real clock is back
    // before the count goes away.
    std::atomic<qint64> now{1000000};
    TickClock::setSource([&now] { return now.load(); });
    const auto realClockBack = qScopeGuard([] { TickClock::resetSource(); });
    const QString file = disk.path() + QStringLiteral("/Demo/src/demo/notes.txt");
    writeFile(file, "first line\n");
    const QString workspace = writeOneProjectWorkspace(disk.path(), QStringLiteral("Demo"));
    ASSERT_FALSE(workspace.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
    ShellDocument* document = app.OpenDocumentFile(file);
    VemtoView* view = focusedView(document);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->hasFocus());
    const QString backup = disk.path() + QStringLiteral("/Demo/backup/demo/notes.txt");
    ASSERT_TRUE(disk.fill());

    prompts.asked.clear();
    for (int burst = 0; burst < 6; ++burst) {
        QTest::keyClicks(view, QStringLiteral("burst%1 ").arg(burst));
        now += 2000; // the typing pauses
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
            view->OnIdle();
        }
    }
    EXPECT_TRUE(prompts.asked.isEmpty()) << boxTexts().join(QLatin1Char('\n')).toStdString();
    const QString output = frame->outputsPane()->buildPane()->edit()->toPlainText();
    EXPECT_EQ(output.count(QLatin1String("Failed to save the backup")), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(backup)) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("No space left on device"))) << output.toStdString();
    EXPECT_TRUE(document->isModified());

    // Room again: once the wait after the failures is over, the backup is written.
    ASSERT_TRUE(disk.empty());
    now += 600000;
    QApplication::processEvents();
    view->OnIdle();
    EXPECT_EQ(QString::fromUtf8(readFile(backup)), textOf(document));
    EXPECT_TRUE(prompts.asked.isEmpty());
}

// The periodic save of modified documents and projects on a full disk: no box, however many
// intervals pass; the first failure is told once in the output pane and the status bar, each
// later one is not; with room again the next interval saves.
TEST_F(FailedSaveTest, ThePeriodicSaveOnAFullDiskTellsItsFailureOnceWithoutABox)
{
    struct Modified {
        const char* name;
        bool document; // else the project
    };
    const Modified rows[] = {{"a document of the project", true}, {"the project", false}};
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    const int interval = settings->saveDocumentInterval;
    const auto intervalBack = qScopeGuard([&] { settings->saveDocumentInterval = interval; });
    settings->saveDocumentInterval = 0; // every minute
    qint64 t = 1000000;
    frame->setClock([&t] { return t; });
    const auto clockBack = qScopeGuard([this] { frame->setClock([] { return QDateTime::currentSecsSinceEpoch(); }); });
    const QString folder = disk.path() + QStringLiteral("/periodic");
    const QString file = folder + QStringLiteral("/Demo/src/demo/notes.txt");
    writeFile(file, "first line\n");
    const QString workspace = writeOneProjectWorkspace(folder, QStringLiteral("Demo"));
    ASSERT_FALSE(workspace.isEmpty());
    ASSERT_TRUE(frame->openWorkspaceOrProject(workspace));
    ASSERT_TRUE(frame->workspace()->saveWorkspaceFile(false));
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project, nullptr);
    for (const Modified& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<ShellDocument> document;
        QString written = folder + QStringLiteral("/Demo/Demo.cpj");
        QByteArray before = readFile(written);
        if (row.document) {
            document = app.OpenDocumentFile(file);
            VemtoView* view = focusedView(document);
            ASSERT_NE(view, nullptr);
            QTest::keyClicks(view, QStringLiteral("typed "));
            ASSERT_TRUE(document->isModified());
            written = file;
            before = readFile(file);
        } else {
            project->setModified(true);
        }
        const auto stillModified = [&] { return row.document ? document && document->isModified() : project->isModified(); };
        frame->OnTimer(); // the first interval starts now
        ASSERT_TRUE(disk.fill());

        prompts.asked.clear();
        const QString outputBefore = frame->outputsPane()->buildPane()->edit()->toPlainText();
        for (int tick = 0; tick < 4; ++tick) {
            t += 61;
            frame->OnTimer();
            QApplication::processEvents();
        }
        EXPECT_TRUE(prompts.asked.isEmpty()) << boxTexts().join(QLatin1Char('\n')).toStdString();
        const QString output = frame->outputsPane()->buildPane()->edit()->toPlainText().mid(outputBefore.size());
        EXPECT_EQ(output.count(QStringLiteral("Failed to save ") + written), 1) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("No space left on device"))) << output.toStdString();
        EXPECT_TRUE(frame->statusBar()->currentMessage().contains(QStringLiteral("Failed to save ") + written))
            << frame->statusBar()->currentMessage().toStdString();
        EXPECT_TRUE(stillModified());
        EXPECT_EQ(readFile(written), before);

        // Room again: the next interval saves.
        ASSERT_TRUE(disk.empty());
        t += 61;
        frame->OnTimer();
        QApplication::processEvents();
        EXPECT_TRUE(prompts.asked.isEmpty()) << boxTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(stillModified());
        if (row.document)
            EXPECT_EQ(QString::fromUtf8(readFile(file)), textOf(document));
    }
}
