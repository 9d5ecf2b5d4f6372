/*
 * Writes a small workspace to a temporary folder, loads it back and shows it in a project pane, so
 * that tests can drive the pane and look at what it asked for. ProjectFixture saves the projects
 * through the project classes, and TestHost then loads the workspace file and owns the result. The
 * host, prompt and launcher classes note calls in string lists instead of opening documents,
 * message boxes or processes. LoadedPaneTest joins these parts in a fixed order: files on disk
 * first, then the loaded workspace, then the pane.
 */
#pragma once

#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeDump.h"
#include "projectui/ProjectTreeItem.h"

#include "project/AdmClasspath.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Googletest finds this overload through the argument's type and uses it to show strings as
// readable text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Missing parent folders are made first, because opening a file does not create them. A failed
// ASSERT returns from this function alone, so the caller carries on with the failure recorded.
inline void writeFixtureFile(const QString& path, const QByteArray& text = "x\n")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A workspace in a temporary folder: "App" (active) with two sources, "Apt" (applet),
// "Web" (web project), "NoJavac" whose compile target lacks javac, and "Gone" whose source
// folder is missing.
class ProjectFixture {
public:
    // The checks written here are EXPECT, since ASSERT returns from the function in a way a
    // constructor does not allow. A failed step is therefore recorded and the setup goes on.
    ProjectFixture()
    {
        root = dir.path();
        writeFixtureFile(root + "/App/src/com/acme/Main.java", "package com.acme;\npublic class Main {}\n");
        writeFixtureFile(root + "/App/src/com/acme/notes.md");
        writeFixtureFile(root + "/App/src/readme.txt");
        writeFixtureFile(root + "/App/src/lib.JAR");
        writeFixtureFile(root + "/App/src/data.bin");
        // Made separately, because writeFixtureFile creates just those folders that lead to a
        // file.
        QDir().mkpath(root + "/App/src/empty");
        writeFixtureFile(root + "/App/test/TestMain.java", "public class TestMain {}\n");
        writeFixtureFile(root + "/App/output/classes/com/acme/Main.class");
        writeFixtureFile(root + "/App/libs/a.jar");
        writeFixtureFile(root + "/Apt/src/a/b/Applet.java", "package a.b;\npublic class Applet {}\n");
        writeFixtureFile(root + "/Web/src/W.java", "public class W {}\n");
        writeFixtureFile(root + "/Web/web/index.jsp", "<html/>\n");
        writeFixtureFile(root + "/Web/web/WEB-INF/web.xml", "<web-app/>\n");
        // Lies beside the project folders and inside none of them.
        writeFixtureFile(root + "/Ext/outside.txt");

        // This workspace lives only until the constructor ends. Tests see what was saved to disk,
        // so a change made after the last save would be lost.
        AdmWorkspace ws;
        ws.setName("ws");
        ws.setWorkspacePath(workspacePath());
        auto app = makeProject(0, "App", { "src", "test" });
        auto* entry = new AdmClasspath(app.get());
        entry->setEntryPath(root + "/App/libs/a.jar");
        app->containers().append(entry);
        auto* classes = new AdmClasspath(app.get());
        // Nothing creates this folder, so App has one classpath entry that exists and one that
        // does not.
        classes->setEntryPath(root + "/App/libs/classes");
        app->containers().append(classes);
        // makeProject() has already saved App once, but before the two classpath entries were
        // added. This second save puts them into the file.
        EXPECT_TRUE(app->saveProjectFile(false));
        ws.addProject(std::move(app), true);
        ws.addProject(makeProject(1, "Apt", { "src" }), false);
        ws.addProject(makeProject(2, "Web", { "src" }), false);
        ws.addProject(makeProject(0, "NoJavac", { "src" }), false);
        ws.addProject(makeProject(0, "Gone", { "nowhere" }), false);
        // app was moved into the workspace above and is null by now, so the project is looked up
        // by name.
        ws.setActiveProject(ws.findProject("App"));
        EXPECT_TRUE(ws.saveWorkspaceFile(false));
        // The compile target without its javac child.
        QFile f(root + "/NoJavac/NoJavac.cpj");
        // The file is edited as plain text after the last save, since saving the project again
        // could write the element back.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        const int start = text.indexOf("<javac");
        const int end = text.indexOf("</javac>");
        // Cuts from the opening tag through the 8 characters of the closing tag: with start 100
        // and end 140 it removes 48 bytes. The other branch handles an element closed by "/>", and
        // a file without the element stays as it is.
        if (start >= 0 && end > start)
            text.remove(start, end + 8 - start);
        else if (start >= 0)
            text.remove(start, text.indexOf("/>", start) + 2 - start);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QString workspacePath() const { return root + "/ws.cws"; }

    // Builds <root>/<name>/<name>.cpj and saves it last, so that the sources, output folder and
    // web root are in the file. The source folders are only registered, which is how "Gone" ends
    // up with a missing one. The caller owns the result.
    std::unique_ptr<AdmProject> makeProject(int type, const QString& name, const QStringList& sources)
    {
        auto project = createProjectOfType(type);
        const QString folder = root + QLatin1Char('/') + name;
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".cpj");
        QDir().mkpath(folder);
        project->setName(name);
        project->setPath(path);
        EXPECT_TRUE(project->createFile(path));
        for (const QString& s : sources)
            project->addSourceFolder(folder + QLatin1Char('/') + s);
        project->setOutputRoot(folder + QStringLiteral("/output"));
        QDir().mkpath(folder + QStringLiteral("/output"));
        if (auto* web = dynamic_cast<AdmJspProject*>(project.get()))
            web->setWebRoot(folder + QStringLiteral("/web"));
        EXPECT_TRUE(project->saveProjectFile(false));
        return project;
    }

    // Deletes the whole folder when the fixture is destroyed, so the fixture must outlive whatever
    // reads these files.
    QTemporaryDir dir;
    QString root;
};

// The main frame as far as the pane needs it: a workspace it owns.
class TestHost : public ProjectManagerHost {
public:
    AdmWorkspace* workspace() const override { return ws.get(); }
    // Ignored on purpose of ownership: ws changes through load() or by direct access, not through
    // the interface.
    void setWorkspace(AdmWorkspace* w) override { (void)w; }
    void activateOrOpenDocument(const QString& path) override { opened.append(path); }
    void startBackgroundParse(AdmProject* project) override { parsed.append(project->getName()); }

    // Replaces the workspace even when loading then fails, and destroys the old one, so pointers
    // into that one become invalid. The path is set first because loadWorkspaceFile() takes none.
    bool load(const QString& path)
    {
        ws = std::make_unique<AdmWorkspace>();
        ws->setWorkspacePath(path);
        return ws->loadWorkspaceFile();
    }

    // Reflects openDocument() and closeDocument(), which add to and remove from the same list.
    // activateOrOpenDocument() writes to opened instead and does not make a document count as open
    // here.
    bool hasOpenDocument(const QString& path) const override { return openDocuments.contains(path); }
    void closeDocument(const QString& path) override { closed.append(path); openDocuments.removeAll(path); }
    void openDocument(const QString& path) override { openDocuments.append(path); }
    void shellOpen(const QString& path) override { shellOpened.append(path); }
    bool canViewInBrowser() const override { return true; }
    void viewFileInBrowser(const QString& path) override { browsed.append(path); }
    QStringList browsed;
    AdmProcessLauncher* launcher() const override { return launcherUsed; }
    // Null until a test sets it, and not owned by the host.
    AdmProcessLauncher* launcherUsed = nullptr;

    std::unique_ptr<AdmWorkspace> ws;
    QStringList openDocuments;
    QStringList closed;
    QStringList shellOpened;
    QStringList opened;
    QStringList parsed;
};

// Searches all levels for the exact text and returns null when there is no match. If several items
// share the text, the first hit is returned.
inline ProjectTreeItem* findItem(ProjectManagerTreeCtrl* tree, const QString& text)
{
    const QList<QTreeWidgetItem*> hits = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return hits.isEmpty() ? nullptr : ProjectManagerTreeCtrl::asItem(hits.first());
}

#include "shell/kit/PromptService.h"

// Answers message boxes from a script (then with the first button) and records them.
class RecordingPrompts : public PromptService::Backend {
public:
    // There is one backend for the whole process. The destructor sets it to null and does not
    // restore an earlier one, so two of these objects must not overlap.
    RecordingPrompts() { PromptService::setBackend(this); }
    ~RecordingPrompts() override { PromptService::setBackend(nullptr); }
    // Destroying a copy would unregister the backend while the original is still in use.
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

    // With answers holding just IDNO, the first box gets IDNO and the second gets the result of
    // its own first button. A box without buttons gets IDOK.
    int ask(QWidget*, const PromptService::Request& r) override
    {
        texts.append(r.text);
        QStringList labels;
        for (const auto& b : r.buttons)
            labels.append(b.text);
        // One joined entry per box, so texts and buttons have matching indexes.
        buttons.append(labels.join('|'));
        if (!answers.isEmpty())
            return answers.takeFirst();
        return r.buttons.isEmpty() ? PromptService::IDOK : r.buttons.first().result;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return files; }
    QString chooseFolder(QWidget*, const QString&, const QString& start, bool) override
    {
        folderStarts.append(start);
        return folder;
    }
    // 0 equals QDialog::Rejected, so dialogs behave as if cancelled.
    int exec(QDialog*) override { return 0; }

    QString folder;
    QStringList folderStarts;
    QStringList texts;
    QStringList buttons;
    QList<int> answers;
    QStringList files;
};

// A pane over the loaded fixture workspace, rebuilt and fully expanded.
class LoadedPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here ends SetUp and the test body does not run, so tests may rely on the pane
        // being there.
        ASSERT_TRUE(host.load(fixture.workspacePath()));
        pane = std::make_unique<PanProjectManager>(host);
        pane->RebuildTree();
        ExpandWholeProjectTree(*pane->tree());
    }
    // The workspace goes before the pane, so host.workspace() is already null when the pane is
    // destroyed. The shared settings object is removed last, to keep one test's settings out of
    // the next.
    void TearDown() override
    {
        host.ws.reset();
        pane.reset();
        CGlobalSetting::removeInstance();
    }

    // Declared first, so message boxes are answered from before the files are written until the
    // other members are gone.
    RecordingPrompts prompts;
    ProjectFixture fixture;
    TestHost host;
    std::unique_ptr<PanProjectManager> pane;
};

#include "project/AdmProcessLauncher.h"

// Records what goes to the output panes; starts nothing.
class RecordingLauncher : public AdmProcessLauncher {
public:
    // Reports success without starting a process. The kind is stored as a number in front, so kind
    // 1 with "ant" becomes "1:ant".
    bool runCommand(Kind kind, const QString& commandLine, const QString&) override
    {
        commands.append(QString::number(kind) + ":" + commandLine);
        return true;
    }
    void appendOutput(Kind kind, const QString& text, int) override { output.append(QString::number(kind) + ":" + text); }
    // Goes into the same list as the appended text, so a test can check that a clear came before
    // the new output.
    void clearOutput(Kind kind) override { output.append(QString::number(kind) + ":<clear>"); }
    bool isRunning(Kind) const override { return false; }

    QStringList commands;
    QStringList output;
};
