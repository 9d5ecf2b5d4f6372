// Editor documents in a workspace: binding to file nodes, closing, backups, outside changes
// and the re-parse of the text into the code model.
#include "EditorTestSupport.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceFileInfo.h"
#include "editors/CGenericEditorView.h"
#include "editors/CJavaEditorDoc.h"
#include "editors/LanguageDocuments.h"
#include "parsers/java/JavaTreeDump.h"
#include "platform/MessageLayer.h"
#include "project/AdmGroup.h"
#include "project/AdmJavaSource.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "project/CodeModelFactory.h"
#include "project/DocumentBinding.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The real code model behind the test projects, and the open documents they bind to.
class EditorRoles : public CodeModelFactory, public DocumentBinding
{
public:
    // The roles carry plain pointers back to this object, so it has to stay at one address for as
    // long as a workspace or project uses them.
    EditorRoles()
    {
        roles.codeModel = this;
        roles.documents = this;
    }
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override
    {
        return createCodeModelPackageManager(project, nullptr);
    }
    // Does nothing, so a JDK switch asked for by a project leaves the code model as it was.
    void switchCodeModelJdk(AdmCompiler*, bool) override {}
    // Linear search by exact path string, with no normalising: a document is found only under the
    // spelling it was opened with. Returns null when no listed document has that path.
    AdmBoundDocument* findOpenDocument(const QString& path) override
    {
        for (CGenericEditorDoc* d : open)
            if (d->path() == path)
                return d;
        return nullptr;
    }
    ProjectRoles roles = ProjectRoles::quiet();
    // Not owned. The tests hold the documents, so one that dies while the list can still be
    // searched has to be taken out first.
    QList<CGenericEditorDoc*> open;
};

// Stands in for the application around the editor. It hands out the workspace and merely records
// what documents report, so tests can compare the recent-file entries and count refreshes.
class WorkspaceHost : public EditorHost
{
public:
    AdmWorkspace* workspace() const override { return ws; }
    void addRecentFile(const QString& entry) override { recent.append(entry); }
    void refreshExternalFiles() override { ++externalRefreshes; }
    // Null until the fixture's SetUp has built the workspace.
    AdmWorkspace* ws = nullptr;
    QStringList recent;
    int externalRefreshes = 0;
};

const char* MainJava = "package app;\n\npublic class Main {\n    int count;\n\n    void first() {\n        count = 1;\n    }\n\n"
                       "    void second() {\n        count = 2;\n    }\n\n    public static void main(String[] args) {\n"
                       "        new Main().first();\n    }\n}\n";

// Builds a project "Demo" with one source file on disk, plus a text file beside the project
// folder. Members are destroyed in reverse order, so the workspace goes before the host and the
// roles it refers to, and the temporary folder goes last of these.
class EditorWorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // An empty sink keeps token stream tracing quiet during the test. The setting is static
        // and outlives the fixture, so TearDown directs it to the log again.
        IncTokenStreamImpl::setTraceSink({});
        root = dir.path() + QStringLiteral("/Demo");
        QDir().mkpath(root + QStringLiteral("/src/app"));
        mainPath = root + QStringLiteral("/src/app/Main.java");
        writeBytes(mainPath, MainJava);
        outside = dir.path() + QStringLiteral("/notes.txt");
        writeBytes(outside, "outside every project\n");

        ws = std::make_unique<AdmWorkspace>(editorRoles.roles);
        std::unique_ptr<AdmProject> project = createProjectOfType(0, editorRoles.roles);
        project->setPath(root + QStringLiteral("/Demo.cpj"));
        project->setName(QStringLiteral("Demo"));
        project->addSourceFolder(root + QStringLiteral("/src"));
        project->updateSourcePaths();
        // The file already exists on disk at this point, so the scan can create the node that
        // mainNode() later looks up.
        project->sourceFolders().front()->scanDirectory();
        project->quietRelease = true;
        // The local unique_ptr hides the member of the same name, hence this->. The raw pointer is
        // taken before the move below, which leaves the local empty and the workspace as owner.
        this->project = project.get();
        ws->addProject(std::move(project), true);
        host.ws = ws.get();
    }
    void TearDown() override { IncTokenStreamImpl::setTraceToLog(); }

    // Opens through the normal entry point and then lists the document for findOpenDocument(). The
    // listing comes after openDocument() returns, so a lookup made during opening does not find
    // the new document. A failed open returns null and lists nothing.
    std::unique_ptr<CGenericEditorDoc> open(const QString& path)
    {
        auto d = openDocument(path, host);
        if (d)
            editorRoles.open.append(d.get());
        return d;
    }
    AdmFile* mainNode() const { return project->findSourceFile(mainPath); }

    QTemporaryDir dir;
    QString root, mainPath, outside;
    EditorRoles editorRoles;
    WorkspaceHost host;
    std::unique_ptr<AdmWorkspace> ws;
    AdmProject* project = nullptr;
    ScriptedPrompts prompts;
    SettingsScope settings;
};

// Inserts straight into the Scintilla buffer at a byte position, without key events or caret
// movement. It counts as an edit and can be undone.
void typeAt(VemtoView* view, int position, const char* text)
{
    view->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, position, text);
}

// Rewrites a file and gives it back the write time it had, to the nanosecond.
void rewriteKeepingTime(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    // The times must be read before the write, which would replace them. With the old times put
    // back, a changed length is what remains to tell the two contents apart.
    stat(native.constData(), &before);
    writeBytes(path, bytes);
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    utimensat(AT_FDCWD, native.constData(), times, 0);
}

// Sets access and write time to a whole second, dropping any fraction, so two files given the same
// value have exactly equal write times.
void setMTime(const QString& path, qint64 seconds)
{
    const QByteArray native = QFile::encodeName(path);
    struct timeval times[2] = { { time_t(seconds), 0 }, { time_t(seconds), 0 } };
    utimes(native.constData(), times);
}

} // namespace

TEST_F(EditorWorkspaceTest, FilesBindToTheirNodesAndOutsideFilesToTheGroup)
{
    auto main = open(mainPath);
    ASSERT_TRUE(main);
    AdmFile* node = mainNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getDocument(), main.get());
    EXPECT_EQ(main->GetAdmFile(), node);
    EXPECT_FALSE(main->isExternal());
    EXPECT_NE(main->GetSourceFileInfo(), nullptr);
    EXPECT_TRUE(node->getJavaSource()->hasOpenDocument());

    auto notes = open(outside);
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->isExternal());
    EXPECT_EQ(notes->GetAdmFile(), nullptr);
    ASSERT_EQ(ws->otherFiles().files().size(), 1u);
    EXPECT_EQ(ws->otherFiles().files().front()->getDocument(), notes.get());
    EXPECT_TRUE(notes->backupPath().isEmpty());

    // Closing lets go: the group's node goes, the project node stays unbound.
    notes->OnCloseDocument();
    EXPECT_TRUE(ws->otherFiles().files().empty());
    main->OnCloseDocument();
    EXPECT_EQ(node->getDocument(), nullptr);
    // One entry per document. Main was opened first yet comes last here, so its entry is added on
    // closing. For a project file the entry is the path, a semicolon and the project name.
    EXPECT_EQ(host.recent.size(), 2);
    EXPECT_EQ(host.recent.last(), mainPath + QStringLiteral(";Demo"));
}

TEST_F(EditorWorkspaceTest, DontSaveLeavesState2AndTheFileIsParsedFromDiskAgain)
{
    auto main = open(mainPath);
    ASSERT_TRUE(main);
    typeAt(main->GetView(), 0, "// edited\n");
    // Puts a few milliseconds between the edit and the parse, so that their ticks can differ.
    QThread::msleep(5);
    ASSERT_TRUE(main->Reparse(true));
    SourceFileInfo* info = main->GetSourceFileInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->getParseState().lastParseStartTick(), 0u);
    // Answers the save question with No. Closing may still go on, but the code model was parsed
    // from text that is now thrown away. The parse start tick therefore returns to 0, which marks
    // the node as outdated, while the file on disk keeps its old bytes.
    prompts.answers = { PromptService::IDNO };
    EXPECT_TRUE(main->CanCloseFrame());
    EXPECT_EQ(main->changeState(), 2);
    EXPECT_EQ(info->getParseState().lastParseStartTick(), 0u);
    EXPECT_TRUE(mainNode()->isParseOutdated());
    EXPECT_EQ(bytesOf(mainPath), QByteArray(MainJava));
}

TEST_F(EditorWorkspaceTest, OneBackupPerBurstAndUndoToTheSavePointStillCountsAsSaved)
{
    auto main = open(mainPath);
    ASSERT_TRUE(main);
    // The path below the source folder is kept under the project's backup folder:
    // src/app/Main.java becomes backup/app/Main.java.
    const QString backup = root + QStringLiteral("/backup/app/Main.java");
    EXPECT_EQ(main->backupPath(), backup);
    auto* view = static_cast<CGenericEditorView*>(main->GetView());
    // The view needs a shown, active window to receive keyboard focus. Without focus the idle
    // checks below cannot be relied on, so the test is skipped.
    QWidget window;
    view->setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    QApplication::processEvents();
    if (!view->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";

    view->OnIdle();
    EXPECT_FALSE(QFileInfo::exists(backup)) << "nothing changed";
    typeAt(view, 0, "a");
    typeAt(view, 1, "b");
    view->OnIdle();
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(bytesOf(backup), QByteArray("ab") + MainJava);
    EXPECT_EQ(main->changeState(), 1) << "a backup is no save";
    // With the backup deleted, an idle call that wrote again would bring it back. Its absence
    // shows that idle does nothing until another edit arrives.
    QFile::remove(backup);
    view->OnIdle();
    EXPECT_FALSE(QFileInfo::exists(backup)) << "one backup per burst";
    typeAt(view, 2, "c");
    view->OnIdle();
    EXPECT_EQ(bytesOf(backup), QByteArray("abc") + MainJava);
    EXPECT_EQ(bytesOf(mainPath), QByteArray(MainJava));

    // One undo for each of the three inserts. That takes the buffer back to the save point, so the
    // state returns to 0 although the file was never saved.
    view->SendMessage(QsciScintillaBase::SCI_UNDO);
    view->SendMessage(QsciScintillaBase::SCI_UNDO);
    view->SendMessage(QsciScintillaBase::SCI_UNDO);
    EXPECT_EQ(main->changeState(), 0);
    // A QWidget deletes its children when destroyed, and the window goes out of scope before the
    // document does. Detaching the view keeps the window from deleting it.
    view->setParent(nullptr);
}

TEST_F(EditorWorkspaceTest, OutsideChangesFollowWriteTimeAndFileIdentity)
{
    auto notes = open(outside);
    ASSERT_TRUE(notes);
    const qint64 recorded = QFileInfo(outside).lastModified().toSecsSinceEpoch();

    // Rewritten in place with a write time 4 s later: times are exact, so asked; Cancel keeps
    // the text and is not asked again for the same change.
    writeBytes(outside, "changed quietly\n");
    setMTime(outside, recorded + 4);
    prompts.answers = { PromptService::IDNO };
    notes->CheckExternalChange();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Warning: The file has been modified externally."));
    EXPECT_EQ(prompts.asked[0].buttons[0].text, QStringLiteral("Reload"));
    EXPECT_EQ(textOf(*notes), QByteArray("outside every project\n"));
    // Cancel made the present file state the new reference, so a second check finds no difference.
    notes->CheckExternalChange();
    EXPECT_EQ(prompts.asked.size(), 1);

    // A later change is asked about; Reload reads it.
    setMTime(outside, recorded + 20);
    prompts.answers = { PromptService::IDYES };
    notes->CheckExternalChange();
    EXPECT_EQ(prompts.asked.size(), 2);
    EXPECT_EQ(textOf(*notes), QByteArray("changed quietly\n"));
    EXPECT_FALSE(notes->isModified());

    // Replaced by another file with the same write time: a change (another inode).
    const qint64 now = QFileInfo(outside).lastModified().toSecsSinceEpoch();
    const QString replacement = outside + QStringLiteral(".new");
    // Written while the old file still exists, so the two must have different inodes. Removing the
    // old file first could let the file system hand out the same number again.
    writeBytes(replacement, "replaced\n");
    setMTime(replacement, now);
    // QFile::rename() does not overwrite an existing target, so the old file has to go first.
    ASSERT_TRUE(QFile::remove(outside));
    ASSERT_TRUE(QFile::rename(replacement, outside));
    settings->silentReload = true;
    notes->CheckExternalChange();
    EXPECT_EQ(prompts.asked.size(), 2) << "reloaded without asking";
    EXPECT_EQ(textOf(*notes), QByteArray("replaced\n"));

    // Auto-reload never drops unsaved edits without asking.
    setText(*notes, "unsaved edits\n");
    setMTime(outside, now + 30);
    prompts.answers = { PromptService::IDNO };
    notes->CheckExternalChange();
    EXPECT_EQ(prompts.asked.size(), 3);
    EXPECT_EQ(textOf(*notes), QByteArray("unsaved edits\n"));
}

// Every kind of document notices a change made right after it read the file (same second,
// same size), a change of size under the same write time, and a file that comes back after it
// was removed; a removed file changes nothing.
TEST_F(EditorWorkspaceTest, EveryDocumentKindNoticesExactChangesOfTimeAndSize)
{
    const struct
    {
        int docTemplate; // 301: the Java editor
        const char* name;
    } kinds[] = { { 300, "notes.txt" }, { 301, "Note.java" }, { 302, "data.xml" }, { 304, "page.html" },
                  { 305, "page.jsp" },  { 306, "app.js" },    { 307, "look.css" } };
    const QString question = QStringLiteral("Warning: The file has been modified externally.");
    for (const auto& kind : kinds) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(kind.name);
        writeBytes(path, "first\n");
        // The Java editor is constructed directly and the other kinds through the factory. All are
        // made without a file node, so the check works with no project behind it.
        std::unique_ptr<CGenericEditorDoc> d(kind.docTemplate == 301 ? new CJavaEditorDoc(nullptr, host)
                                                                      : MakeEditorDocument(kind.docTemplate, nullptr, host));
        ASSERT_TRUE(d->OnOpenDocument(path)) << kind.name;
        editorRoles.open.append(d.get());
        // Cleared for each kind, so the expected totals of 1, 2 and 3 questions start afresh in
        // every round.
        prompts.asked.clear();

        // Within the same second, the same size: asked; Cancel keeps the text.
        writeBytes(path, "other\n");
        prompts.answers = { PromptService::IDNO };
        d->CheckExternalChange();
        ASSERT_EQ(prompts.asked.size(), 1) << kind.name;
        EXPECT_EQ(prompts.asked[0].text, question) << kind.name;
        EXPECT_EQ(textOf(*d), QByteArray("first\n")) << kind.name;
        d->CheckExternalChange();
        EXPECT_EQ(prompts.asked.size(), 1) << kind.name << ": the same change is asked about once";

        // Another size under the same write time: asked again; Reload reads it.
        rewriteKeepingTime(path, "other, longer\n");
        // The cancelled text was 6 bytes and this one is 14 under an unchanged time, so size must
        // be compared as well as time.
        prompts.answers = { PromptService::IDYES };
        d->CheckExternalChange();
        EXPECT_EQ(prompts.asked.size(), 2) << kind.name;
        EXPECT_EQ(textOf(*d), QByteArray("other, longer\n")) << kind.name;
        EXPECT_FALSE(d->isModified()) << kind.name;
        d->CheckExternalChange();
        EXPECT_EQ(prompts.asked.size(), 2) << kind.name << ": nothing changed since the reload";

        // Removed: nothing happens, the text stays; back again: asked.
        ASSERT_TRUE(QFile::remove(path));
        d->CheckExternalChange();
        EXPECT_EQ(prompts.asked.size(), 2) << kind.name;
        EXPECT_EQ(textOf(*d), QByteArray("other, longer\n")) << kind.name;
        writeBytes(path, "back\n");
        prompts.answers = { PromptService::IDYES };
        d->CheckExternalChange();
        EXPECT_EQ(prompts.asked.size(), 3) << kind.name;
        EXPECT_EQ(textOf(*d), QByteArray("back\n")) << kind.name;
        // The document is destroyed at the end of this round, so its pointer must leave the list
        // now.
        editorRoles.open.removeAll(d.get());
    }
}

// Reload drops unsaved edits only after saying so.
TEST_F(EditorWorkspaceTest, TheOutsideChangeQuestionOfAnEditedDocumentSaysTheEditsGo)
{
    auto notes = open(outside);
    ASSERT_TRUE(notes);
    typeAt(notes->GetView(), 0, "edited ");
    writeBytes(outside, "changed outside\n");
    prompts.answers = { PromptService::IDNO };
    notes->CheckExternalChange();
    ASSERT_EQ(prompts.asked.size(), 1);
    // The unedited case asks with the first line alone. The sentence about lost changes is added
    // because this document was typed into.
    EXPECT_EQ(prompts.asked[0].text,
              QStringLiteral("Warning: The file has been modified externally.\n") + CGenericEditorDoc::UnsavedChangesLostText());
    EXPECT_EQ(textOf(*notes), QByteArray("edited outside every project\n"));
}

TEST_F(EditorWorkspaceTest, ReparseOnAWorkerThreadAfterEditsReusesBlocksAndEqualsAFullParse)
{
    auto main = open(mainPath);
    ASSERT_TRUE(main);
    IncTokenStreamImpl tokens;
    main->setTokenStream(&tokens);
    main->AddChangedRange(0, ChangeRange::Whole, ChangeRange::Whole, 0); // as the view's set-up does
    QThread::msleep(5);
    // Nothing has been typed yet, so the edit tick is moved by hand to make the document look
    // newer than its last parse.
    main->setLastEditTick(main->lastEditTick() + 1);
    ASSERT_TRUE(main->Reparse(true));
    SourceFileInfo* info = main->GetSourceFileInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->astRoots.empty());

    // The code model takes the records through the file node.
    AdmJavaSource* source = mainNode()->getJavaSource();
    // Taking a record also empties it. The whole-document range reports the largest int as its
    // last line, and clearing it here lets the later check of record 2 see the typed digit alone.
    EXPECT_EQ(source->takeChangedRange(2).last, 0x7FFFFFFF);
    EXPECT_EQ(source->takeChangedRange(3).last, 0x7FFFFFFF);
    // 17 lines of text plus the empty one after the final newline.
    EXPECT_EQ(source->getDocumentLineCount(), 18);

    VemtoView* view = main->GetView();
    const QByteArray text = textOf(*main);
    // "count = 2" is 9 bytes long, so the position lies between the digit and the semicolon, and
    // typing "0" there gives "count = 20;".
    const int edited = int(text.indexOf("count = 2;")) + 9;
    typeAt(view, edited, "0");
    QThread::msleep(5);

    std::atomic<bool> done{false};
    bool result = false;
    std::thread worker([&] {
        // The plain bool needs no lock: it is written before the atomic flag is set and read after
        // join().
        result = main->Reparse(false);
        done = true;
    });
    // The worker can send messages that this thread has to answer. Serving the queue until the
    // flag is set keeps such a send from waiting forever, which a bare join() could cause.
    while (!done.load())
        MessageLayer::serveSendQueue();
    worker.join();
    ASSERT_TRUE(result);
    // Above zero means that blocks from the first parse were used again, so this was not a full
    // parse in disguise.
    EXPECT_GT(tokens.getReuseCount(), 0);
    EXPECT_EQ(main->changeRange(1).start, -1) << "record 1 was taken";
    // Record 2 now spans the body of second(), lines 10 to 12.
    const ChangeRange r2 = main->changeRange(2);
    // The typed character occupies offsets edited to edited + 1. The record may be wider, but it
    // must cover that span.
    EXPECT_LE(r2.start, edited);
    EXPECT_GE(r2.start + r2.length, edited + 1);
    const SourceFileBinding::ChangedLines lines = source->takeChangedRange(2);
    EXPECT_EQ(lines.first, 10);
    EXPECT_EQ(lines.last, 12);

    // A new stream has no earlier tokens to reuse and gets an empty edit, so it parses everything.
    // Equal dumps show that the incremental tree is the same, and finding "20" shows that the
    // typed digit reached it.
    IncTokenStreamImpl fresh;
    const JavaParseResult full = fresh.reparse(TextSnapshot(textOf(*main).toStdString(), 4), IncEdit{});
    EXPECT_EQ(dumpJavaTree(info->astRoots.front()), dumpJavaTree(full.tree));
    EXPECT_NE(dumpJavaTree(full.tree).find("20"), std::string::npos);
    // The stream is a local declared after the document and is destroyed first, so the document
    // must let go of it here.
    main->setTokenStream(nullptr);
}
