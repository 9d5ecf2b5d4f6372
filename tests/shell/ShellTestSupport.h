#pragma once

#include "shell/DlgBGParsingProgress.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"

#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <QEventLoop>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "support/SanitizerSlowdown.h"

// Writes a test file, making its folder first.
inline void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A workspace "ws" at root/ws.cws holding one application project, saved: "name" at
// root/name/name.cpj with root/name/src as its source folder and, when asked, root/name/output
// as its output root and the auto-created run profile. Returns the workspace file, or an empty
// path when a file could not be written.
struct OneProjectOptions {
    bool output = true;
    bool runProfile = false;
};
inline QString writeOneProjectWorkspace(const QString& root, const QString& name, OneProjectOptions options = {})
{
    const QString folder = root + QLatin1Char('/') + name;
    const QString projectFile = folder + QLatin1Char('/') + name + QStringLiteral(".cpj");
    auto project = createProjectOfType(0);
    project->setName(name);
    project->setPath(projectFile);
    if (!project->createFile(projectFile))
        return {};
    project->addSourceFolder(folder + QStringLiteral("/src"));
    if (options.output)
        project->setOutputRoot(folder + QStringLiteral("/output"));
    if (options.runProfile)
        project->createDefaultRunProfile();
    if (!project->saveProjectFile(false))
        return {};
    AdmWorkspace ws;
    ws.setName(QStringLiteral("ws"));
    ws.setWorkspacePath(root + QStringLiteral("/ws.cws"));
    ws.addProject(std::move(project), true);
    return ws.saveWorkspaceFile(false) ? root + QStringLiteral("/ws.cws") : QString();
}

// A file's bytes; empty when it cannot be read.
// Runs the event loop until the condition holds or the time (scaled for the sanitizers) is up.
inline bool runUntil(const std::function<bool()>& condition, int seconds = 60)
{
    for (int i = 0; i < seconds * 20 * kSanitizerSlowdown; ++i) {
        if (condition())
            return true;
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the shell's prompts from a script and records what was asked, so that no test
// ever waits in a modal loop.
class ScriptedPrompts : public PromptService::Backend
{
public:
    ScriptedPrompts() { PromptService::setBackend(this); }
    ~ScriptedPrompts() override { PromptService::setBackend(nullptr); }

    // Answers in order; when they run out, the first button's result.
    QList<int> answers;
    QStringList files;                              // for every file dialog, in order
    std::function<int(QDialog*)> onDialog;          // default: reject
    QList<PromptService::Request> asked;
    QList<PromptService::FileRequest> fileRequests;
    QStringList dialogs;                            // object names of the dialogs shown

    // Message boxes shown for real, to be answered by keys and clicks, while this is set.
    bool realBoxes = false;

    int ask(QWidget* owner, const PromptService::Request& r) override
    {
        asked.append(r);
        if (realBoxes)
            return PromptService::defaultBackend().ask(owner, r);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return r.buttons.isEmpty() ? PromptService::IDOK : r.buttons.first().result;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest& r) override
    {
        fileRequests.append(r);
        if (files.isEmpty())
            return {};
        return r.multiple ? QStringList(files) : QStringList{ files.takeFirst() };
    }
    int exec(QDialog* dialog) override
    {
        dialogs.append(dialog->objectName());
        return onDialog ? onDialog(dialog) : QDialog::Rejected;
    }
};

// A command that needs the project's model may wait for its parse behind the progress dialog,
// which closes itself once the parse is done: it runs, as for a user. Other dialogs are
// rejected.
inline void letParseProgressRun(ScriptedPrompts& prompts)
{
    prompts.onDialog = [](QDialog* dialog) {
        return qobject_cast<DlgBGParsingProgress*>(dialog) ? dialog->exec() : int(QDialog::Rejected);
    };
}

// A scratch XDG home: the per-user folder, the profile and the settings live in it.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();
    QString path() const { return m_dir.path(); }
    QString perUserFolder() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig, m_oldData, m_oldDocuments, m_oldTemp;
    bool m_hadTemp = false;
};

// A document with a plain view that records saves and the commands that reach it.
class FakeDocument : public ShellDocument
{
public:
    explicit FakeDocument(const QString& path = {}, bool modified = false, QList<int> handled = {})
        : ShellDocument(nullptr), m_state(modified ? Modified : Unchanged), m_handled(std::move(handled))
    {
        if (!path.isEmpty())
            setPath(path);
    }
    QList<int> commands;
    int saves = 0;
    bool saveSucceeds = true;

    bool isModified() const override { return m_state == Modified; }
    int changeState() const override { return m_state; }
    void setChangeState(int s) override { m_state = s; }
    bool OnOpenDocument(const QString&) override { return true; }
    bool SaveDocument(bool) override
    {
        ++saves;
        if (saveSucceeds)
            m_state = Unchanged;
        return saveSucceeds;
    }
    QWidget* createView(QWidget* parent) override { return m_view = new QWidget(parent); }
    QWidget* view() const override { return m_view; }
    bool OnCmdMsg(int id) override
    {
        if (!m_handled.contains(id))
            return false;
        commands.append(id);
        return true;
    }
    bool OnUpdateCmdUI(CmdUI& ui) override
    {
        if (!m_handled.contains(ui.id))
            return false;
        ui.Enable(true);
        return true;
    }

private:
    int m_state;
    QList<int> m_handled;
    QWidget* m_view = nullptr;
};
