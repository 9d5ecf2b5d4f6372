/*
 * Compiles the Java fixtures in a temporary folder, builds the rig over them and gives a test what
 * it needs to drive a session and look at its effects. The constructor starts no debuggee: a test
 * sets its breakpoints first, calls launch() and then alternates waitForStop() with resuming or
 * stepping. The rig holds pointers to the recording shell and editors, whose plain fields keep
 * what the session asked of them. Progress is read from the project's debugState, which both waits
 * poll.
 */
#pragma once

// A debug session over a real JVM with the real debugger panes: a project whose source
// folder holds the session fixtures (compiled with javac -g), a workspace with it active,
// recording editors and a recording main-frame side.
#include "tools/DebugSessionRig.h"
#include "tools/JdwpDebuggee.h"

#include "project/ADMBOOKMARK.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/DebugStatusText.h"
#include "rundebug/ui/PanBreakpoint.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

struct FakeEditorView : DebugEditorView
{
    explicit FakeEditorView(const QString& path) : path(path) {}
    QString filePath() const override { return path; }
    void AddBreakpointMarker(ADMBREAKPOINT* record) override { breakpoints.insert(record->line - 1); }
    void RemoveBreakpointMarker(ADMBREAKPOINT* record) override { breakpoints.remove(record->line - 1); }
    // The line comes counted from 0 already and moves the caret too; clearing the marker later
    // leaves the caret where it is.
    void ShowExecutionLine(int line) override { executionLine = line; caret = line; }
    void ClearExecutionMarkers() override { executionLine = -1; }
    bool isSized() const override { return sized; }
    // Kept apart from the caret, so a test can tell a postponed jump from one made at once; -1
    // means none was asked for.
    void setPendingCaretLine(int line) override { pendingCaret = line; }
    void gotoLine(int line) override { caret = line; }
    int caretLine() const override { return caret; }

    QString path;
    QSet<int> breakpoints;
    int executionLine = -1;
    int caret = 0;
    int pendingCaret = -1;
    bool sized = true;
};

struct RecordingEditors : DebugEditors
{
    DebugEditorView* findEditor(const QString& path) override
    {
        auto it = views.find(path);
        return it == views.end() ? nullptr : it->get();
    }
    DebugEditorView* openEditor(const QString& path) override
    {
        if (!views.contains(path))
            views.insert(path, std::make_shared<FakeEditorView>(path));
        // Opening a path again gives the same view with its markers kept.
        return views[path].get();
    }
    void clearExecutionMarkers() override
    {
        for (auto& v : views)
            v->ClearExecutionMarkers();
    }
    // Null for a path never opened; value() adds no empty entry, as operator[] would.
    FakeEditorView* view(const QString& path) { return views.value(path).get(); }
    // QMap copies its values, which rules out unique_ptr; the shared pointers also keep each
    // view's address when the map changes.
    QMap<QString, std::shared_ptr<FakeEditorView>> views;
};

struct RecordingShell : DebugShell
{
    void showDebugStatus(Status s, const QString& host, int port) override { status = debugStatusText(s, host, port); }
    void reportCannotAttach() override { ++cannotAttach; }
    void reportSourceNotFound(const QString& source, int line) override
    {
        notFound.append(source + u':' + QString::number(line));
    }
    void switchLayout(int mode) override { layout = mode; }
    QString status;
    int cannotAttach = 0;
    QStringList notFound;
    // Stays -1 until the first switch, so that layout 0 at a session's end proves that a switch
    // was made.
    int layout = -1;
};

class SessionHarness
{
public:
    // A web project (type 2) gets the page "shop/my cart.jsp" in its web folder.
    explicit SessionHarness(int projectType = 0)
    {
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(tmp.path() + QStringLiteral("/user/settings.xml"));
        src = tmp.path() + QStringLiteral("/src");
        classes = tmp.path() + QStringLiteral("/classes");
        QDir().mkpath(src);
        const QString data = QStringLiteral(QUENDRAIL_TEST_DATA "/session");
        for (const QString& name : QDir(data).entryList({QStringLiteral("*.java")}))
            QFile::copy(data + u'/' + name, src + u'/' + name);
        QString errors;
        // Only these two are compiled here; a test that needs another of the copied sources
        // compiles it into the same folder itself.
        compiled = JdwpDebuggee::compile({src + QStringLiteral("/Main.java"), src + QStringLiteral("/Later.java")},
                                         classes, &errors);
        // A failed EXPECT does not leave the constructor, so the result is also kept in a field
        // and launch() refuses to go on without it.
        EXPECT_TRUE(compiled) << errors.toStdString();

        if (projectType == 2) {
            QDir().mkpath(tmp.path() + QStringLiteral("/web/shop"));
            QFile page(tmp.path() + QStringLiteral("/web/shop/my cart.jsp"));
            EXPECT_TRUE(page.open(QIODevice::WriteOnly));
            page.write("<html>\n<% int n = 3; %>\n<%= n %>\n</html>\n");
        }
        // The shell and editors are passed by address and must outlive the rig.
        rig = std::make_unique<DebugSessionRig>(src, tmp.path() + QStringLiteral("/P.cpj"), &shell, &editors,
                                                projectType);
        // These three are plain pointers to what the rig provides, not to be used once it is
        // reset.
        workspace = rig->workspace.get();
        project = rig->project;
        panes = rig->panes.get();
    }

    ~SessionHarness()
    {
        // Reset by hand, because the members' own order would destroy the debuggee, declared last,
        // before the rig.
        rig.reset();
        debuggee.kill();
        CGlobalSetting::removeInstance();
        CGlobalSetting::setSettingsFilePath(QString());
    }

    QString file(const QString& name) const { return src + u'/' + name; }

    // Launches Main suspended, attaches, requests the breakpoints and resumes.
    bool launch()
    {
        return compiled && debuggee.start(classes, QStringLiteral("Main")) && rig->attach(debuggee.port());
    }

    // Waits until the debuggee stops (state 1) or the session ends (state 0).
    bool waitForStop(int timeoutMs = 20000)
    {
        // An end counts as success too, so a test checks debugState afterwards. A stop that still
        // lasts also satisfies it: resume first. The remote session's states 3 and 4 do not.
        return JdwpDebuggee::pumpUntil([this] { return project->debugState == 1 || project->debugState == 0; },
                                       timeoutMs);
    }
    bool waitForEnd(int timeoutMs = 20000)
    {
        return JdwpDebuggee::pumpUntil([this] { return project->debugState == 0; }, timeoutMs);
    }

    // Declared first and so destroyed last, after everything that uses files below it.
    QTemporaryDir tmp;
    QString src, classes;
    bool compiled = false;
    RecordingEditors editors;
    RecordingShell shell;
    std::unique_ptr<DebugSessionRig> rig;
    AdmWorkspace* workspace = nullptr;
    AdmProject* project = nullptr;
    DebugPaneSet* panes = nullptr;
    JdwpDebuggee debuggee;
};
