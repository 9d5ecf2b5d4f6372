/*
 * Starts the whole program object without showing its window and checks that projects, the frame's
 * timer and script files reach the global code model. Each test sets the program folder and the
 * hidden window before InitInstance, then works through the main frame, which exists even when not
 * shown. Projects are first written to disk and then opened from there. At the end the order is
 * the same each time: leave the instance, wait for the folder copy threads, then clear the message
 * target.
 */
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/TimedCache.h"
#include "platform/TickClock.h"
#include "foundation/FolderCopy.h"
#include "platform/MessageLayer.h"
#include "project/CGlobalSetting.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "webmodel/JsModelDump.h"
#include "webmodel/JsSource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The first test needs a JDK at this path, one with a jmods folder.
const QString kJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Writes the project file of a project at folder/P.cpj with the source folder folder/src.
void saveProjectWithSourceFolder(const QString& folder, AdmCompiler* jdk)
{
    // Creates the project folder along with src, so the project file below has a place to go.
    QDir().mkpath(folder + QStringLiteral("/src"));
    auto project = createProjectOfType(0);
    project->setName(QStringLiteral("P"));
    project->setPath(folder + QStringLiteral("/P.cpj"));
    ASSERT_TRUE(project->createFile(folder + QStringLiteral("/P.cpj")));
    project->addSourceFolder(folder + QStringLiteral("/src"));
    if (jdk)
        project->setCompiler(jdk);
    // Saved last, so that the source folder and the compiler set after createFile are in the file.
    // With a null jdk the project is saved with no compiler set here.
    ASSERT_TRUE(project->saveProjectFile(false));
}

// Projects opened in the running program get the code model's package manager, and the
// active project's JDK becomes the code model's boot class path.
TEST(CodeModelWiringTest, OpenedProjectsReachTheCodeModel)
{
    // Declared before app, so the scratch home, the prompts and the temporary folders are still
    // there when app is destroyed.
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    app.setProgramFolder(programDir.path());
    app.setShowMainWindow(false);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);
    auto jdk = std::make_unique<AdmCompiler>();
    jdk->setName(QStringLiteral("JDK17"));
    jdk->setHomePath(kJdkHome);
    // The profile list takes the JDK over, which leaves jdk empty; from here on it is reached
    // through defaultProfile().
    CGlobalSetting::getInstance()->jdkProfiles().setDefaultProfile(CGlobalSetting::getInstance()->jdkProfiles().append(std::move(jdk)));

    const QString folder = work.path() + QStringLiteral("/P");
    saveProjectWithSourceFolder(folder, CGlobalSetting::getInstance()->jdkProfiles().defaultProfile());
    ASSERT_TRUE(frame->openWorkspaceOrProject(folder + QStringLiteral("/P.cpj")));
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project, nullptr);

    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project->packageManager());
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(getGlobalSymbolsDatabase().isRegistered(&binding->codeModel()));

    const QStringList boot = getGlobalSymbolsDatabase().getBootClassPath();
    EXPECT_EQ(boot, bootClassPathOfJdk(kJdkHome));
    // Names one module outright, since the comparison above would also pass if both lists were
    // empty.
    EXPECT_TRUE(boot.contains(kJdkHome + QStringLiteral("/jmods/java.base.jmod")));
    EXPECT_TRUE(getGlobalSymbolsDatabase().waitForBootstrap(120000));

    app.ExitInstance(0);
    WaitForFolderCopyThreads(60000);
    // This target is static and would outlive app, so it is cleared once the copy threads have
    // been waited for.
    MessageLayer::setThreadMessageTarget(nullptr);
}

} // namespace

namespace {

// The main frame's timer drops the idle entries of the code model's two timed caches,
// each after its own time without use.
TEST(CodeModelWiringTest, TheTimerDropsIdleEntriesOfTheTimedCaches)
{
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    CTarnGuiApp app;
    app.setProgramFolder(programDir.path());
    app.setShowMainWindow(false);
    ASSERT_TRUE(app.InitInstance({}));
    GlobalSymbolsDatabase& model = getGlobalSymbolsDatabase();
    const qint64 now = TickClock::now();
    struct {
        TimedCache& cache;
        qint64 limit;
    } caches[] = {{model.tagLibraryCache(), 60000}, {model.scriptIncludeCache(), 600000}};
    for (auto& c : caches) {
        auto* idle = new TimedCacheEntry;
        // Idle for longer than the cache's own limit: 61000 for the first cache and 601000 for the
        // second.
        idle->lastUse = now - c.limit - 1000;
        auto* recent = new TimedCacheEntry;
        // Still 30000 short of the limit, which leaves room for the time the test itself takes. In
        // the second cache that means 570000 unused, far past the first cache's 60000, so the
        // entry survives only if each cache is held to its own limit.
        recent->lastUse = now - c.limit + 30000;
        c.cache.insert(QStringLiteral("/idle"), idle);
        c.cache.insert(QStringLiteral("/recent"), recent);
    }
    // Called directly, so the test does not wait for a real timer tick.
    app.mainFrame()->OnTimer();
    for (auto& c : caches) {
        EXPECT_EQ(c.cache.size(), 1u) << c.limit;
        TimedCacheEntry* kept = c.cache.acquire(QStringLiteral("/recent"));
        EXPECT_NE(kept, nullptr) << c.limit;
        if (kept)
            c.cache.release(kept);
        // The model is shared by the whole process, so the remaining entry is taken out, after its
        // release, to leave nothing behind for later tests.
        c.cache.removeUnder(QStringLiteral("/recent"));
    }
    app.ExitInstance(0);
    WaitForFolderCopyThreads(60000);
    MessageLayer::setThreadMessageTarget(nullptr);
}

} // namespace

namespace {

// A script file of a project gets its JavaScript source-file object, and the project's parse of
// the file walks it into the JavaScript model.
TEST(CodeModelWiringTest, ScriptFilesOfProjectsAreParsedIntoTheJavaScriptModel)
{
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    app.setProgramFolder(programDir.path());
    app.setShowMainWindow(false);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);

    const QString folder = work.path() + QStringLiteral("/P");
    saveProjectWithSourceFolder(folder, nullptr);
    const QString script = folder + QStringLiteral("/src/page.js");
    {
        // The block closes the file, so its text is on disk before the project is opened.
        QFile out(script);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("var title = document.title;\nfunction show(n) { return 1; }\n");
    }
    ASSERT_TRUE(frame->openWorkspaceOrProject(folder + QStringLiteral("/P.cpj")));
    AdmProject* project = frame->activeProject();
    ASSERT_NE(project, nullptr);
    AdmFile* file = project->findSourceFile(script);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->getSource());
    EXPECT_EQ(ProjectSourceObject::JavaScript, file->getSource()->kind());
    file->parse(true, false, true);
    AdmJavaSource* source = file->getJavaSource();
    ASSERT_NE(source, nullptr);
    JsFileUnitRef unit = source->info().getJsFileUnit();
    ASSERT_TRUE(unit);
    {
        // The model is read under the symbols lock, and the block gives the lock back before the
        // program shuts down.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        // Each entry begins with the line and the column of the name, counted from 1: in "var
        // title" the name starts at column 5, in "function show(n)" show is at 10 and n at 15. The
        // parameter is indented under its function. The types come from document.title and from
        // "return 1"; n has none and shows a dash.
        EXPECT_EQ("1:5 var title String\n2:10 function show(n) Number\n  2:15 var n -\n", dumpJsModel(*unit));
    }

    app.ExitInstance(0);
    WaitForFolderCopyThreads(60000);
    MessageLayer::setThreadMessageTarget(nullptr);
}

} // namespace
