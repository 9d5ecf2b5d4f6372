#pragma once

// A web run outside the main window: the project's real execute with the real server
// pane (the process launcher), the HTTP probe, the application's thread message that the
// server answers, and, for debugging, the real debug session with its panes. Questions
// are answered from a script: the build question "Rebuild" (yesLabels), the others "Cancel".
// Shared by the webrun tool, the tests and the benchmark.
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "platform/MessageEvent.h"
#include "project/AdmFile.h"
#include "project/AdmJspProject.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectRoles.h"
#include "JdwpDebuggee.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/VirtualMachine.h"
#include "rundebug/process/HttpWebServerProbe.h"
#include "rundebug/process/ProjectProcessLauncher.h"
#include "rundebug/session/DebugSession.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>

class WebRunRig : public QObject, public ProjectPrompts, public BuildRunControl, public DebugShell
{
public:
    // Where a debuggee stopped: the page line and the servlet's class and line.
    struct Stop {
        QString page;
        int pageLine = -1;
        QString servletClass;
        int servletLine = -1;
    };

    WebRunRig()
    {
        roles_.prompts = this;
        roles_.buildRun = this;
        roles_.launcher = &launcher;
        roles_.webProbe = &probe;
        MessageLayer::setThreadMessageTarget(this);
        launcher.setFinishedHandler([this](AdmProcessLauncher::Kind kind, bool errorOutput) {
            if (kind == AdmProcessLauncher::Server) {
                // As the main frame does when the server's process ends.
                for (const auto& s : CGlobalSetting::getInstance()->serverProfiles().profiles())
                    s->setStarted(false);
                if (project)
                    project->setRunning(false);
                serverEnded = true;
            }
            if (workspace)
                workspace->onProcessEnded(kind, errorOutput);
        });
    }

    ~WebRunRig() override
    {
        close();
        MessageLayer::setThreadMessageTarget(nullptr);
    }

    // Opens the project file into a workspace of its own and makes it active.
    bool open(const QString& projectFile, QString* error)
    {
        workspace = std::make_unique<AdmWorkspace>(roles_);
        std::unique_ptr<AdmProject> p = openProjectFile(projectFile, roles_);
        auto* web = dynamic_cast<AdmJspProject*>(p.get());
        if (!web) {
            if (error)
                *error = QStringLiteral("not a web project: ") + projectFile;
            return false;
        }
        project = web;
        // The project tree reads the folders when it shows them; here nothing shows them.
        web->webFolder()->scanDirectory();
        for (const auto& source : web->sourceFolders())
            source->scanDirectory();
        workspace->addProject(std::move(p), true);
        workspace->setActiveProject(project);
        context.workspace = [this] { return workspace.get(); };
        context.activeProject = [this] { return static_cast<AdmProject*>(project); };
        context.session = [this] { return session.get(); };
        panes = std::make_unique<DebugPaneSet>(context);
        DebugRoles debugRoles;
        debugRoles.panes = panes.get();
        debugRoles.breakpoints = panes->breakpoints();
        debugRoles.shell = this;
        session = std::make_unique<DebugSession>(*project, debugRoles);
        return true;
    }

    // Stops the server this run started and waits until its process has ended.
    void stopServer()
    {
        AdmServer* server = project ? project->getServer() : nullptr;
        if (!server)
            return;
        server->stopServer(&launcher);
        pumpUntil([this] { return !launcher.isRunning(AdmProcessLauncher::Server); }, 30000);
    }

    void close()
    {
        if (session && project && project->debugState != 0)
            session->detachDebugger();
        stopServer();
        session.reset();
        if (panes) {
            delete panes->locals();
            delete panes->watch();
            delete panes->callStack();
            delete panes->breakpoints();
            panes.reset();
        }
        if (workspace)
            workspace->closeWorkspace();
        workspace.reset();
        project = nullptr;
    }

    // Runs the project (a page when given) and waits until the browser would open;
    // false when it did not within the time.
    bool run(bool debug, const QString& page, int timeoutMs)
    {
        opened.clear();
        readyMs = -1;
        sinceRun.start();
        if (!page.isEmpty())
            project->setPageToRun(page);
        project->execute(debug, project->getDefaultRunProfile(), false);
        // A run that waits for its project's compile goes on from the build queue.
        pumpUntil([this] { return !opened.isEmpty() || (!project->isRunning() && !waitingForBuild()); }, timeoutMs);
        return !opened.isEmpty();
    }

    // True while a compile runs or the build queue holds a task (the run that follows it).
    bool waitingForBuild() const
    {
        return launcher.isRunning(AdmProcessLauncher::Build) || (workspace && workspace->buildTaskCount() > 0);
    }

    // A GET of the address on a thread of its own (the server may be held at a
    // breakpoint meanwhile); the status once it answered, -1 on time-out.
    struct Request {
        std::shared_ptr<std::atomic<int>> status = std::make_shared<std::atomic<int>>(0);
        std::thread thread;
        bool finished() const { return status->load() != 0; }
        // A request still waiting (its server held at a breakpoint) ends by its time-out.
        ~Request()
        {
            if (thread.joinable())
                thread.detach();
        }
    };
    std::unique_ptr<Request> startRequest(const QString& url, int timeoutMs = 60000)
    {
        auto r = std::make_unique<Request>();
        auto status = r->status;
        r->thread = std::thread([status, url, timeoutMs] {
            const int s = HttpWebServerProbe::fetch(url, timeoutMs);
            *status = s == 0 ? -1 : s;
        });
        return r;
    }
    int finishRequest(std::unique_ptr<Request> r, int timeoutMs)
    {
        pumpUntil([&] { return r->finished(); }, timeoutMs);
        r->thread.join();
        return r->status->load();
    }

    // Waits for the next stop of the debuggee; false on time-out.
    bool waitForStop(int timeoutMs)
    {
        const int seen = stops.size();
        return pumpUntil([&] { return stops.size() > seen; }, timeoutMs);
    }

    static bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
    {
        return JdwpDebuggee::pumpUntil(condition, timeoutMs);
    }

    // --- prompts ---
    void showMessage(const QString& text, Icon icon) override
    {
        (void)icon;
        messages.append(text);
    }
    Answer askYesNo(const QString& text, const QString& yesLabel, const QString& noLabel) override
    {
        (void)noLabel;
        questions.append(text);
        return yesLabels.contains(yesLabel) ? Yes : No;
    }
    Answer askYesNoCancel(const QString& text, const QString& yesLabel, const QString& noLabel) override
    {
        (void)yesLabel; (void)noLabel;
        questions.append(text);
        return No;
    }
    void openUrl(const QString& url) override { opened.append(url); }

    // --- the main frame's side of running and debugging ---
    bool startDebugger(AdmProject& p, const QString& host, int port) override
    {
        (void)p;
        return session->startDebugger(host, port, 30000);
    }
    void requestBreakpointsAndResume(AdmProject& p) override
    {
        (void)p;
        session->virtualMachine()->setReplyTimeout(30000);
        session->requestBreakpointsAndResume();
    }

    // --- the debugger's shell ---
    void showDebugStatus(Status status, const QString& host, int port) override
    {
        (void)host; (void)port;
        if (status == Status::Suspended)
            QTimer::singleShot(0, this, [this] { recordStop(); });
    }

    bool event(QEvent* e) override
    {
        if (MessageEvent* m = MessageEvent::from(e)) {
            if (m->message() == MessageIds::WebServerReady && project && m->wParam() == quintptr(project)) {
                readyMs = sinceRun.elapsed();
                project->openInBrowser();
                return true;
            }
        }
        return QObject::event(e);
    }

    ProjectProcessLauncher launcher;
    HttpWebServerProbe probe;
    std::unique_ptr<AdmWorkspace> workspace;
    AdmJspProject* project = nullptr;
    DebugPaneContext context;
    std::unique_ptr<DebugPaneSet> panes;
    std::unique_ptr<DebugSession> session;
    QStringList opened, questions, messages;
    // The questions answered with their first button, by its label; the others are refused.
    QStringList yesLabels{QStringLiteral("Rebuild")};
    QList<Stop> stops;
    QElapsedTimer sinceRun;
    qint64 readyMs = -1;
    bool serverEnded = false;

private:
    void recordStop()
    {
        if (!session || project->debugState != 1 || session->currentFrames().isEmpty())
            return;
        Stop stop;
        jdwp::Location* at = session->currentFrames().first()->location();
        if (at && at->method() && at->method()->declaringType()) {
            const QString signature = at->method()->declaringType()->signature();
            stop.servletClass = signature.mid(1, signature.size() - 2).replace(u'/', u'.');
            stop.servletLine = at->lineNumber();
            if (AdmFile* page = project->findPageOfServlet(signature)) {
                stop.page = page->getPath().mid(project->getWebRoot().size() + 1);
                page->loadJspLineMapping();
                stop.pageLine = page->getJspLine(stop.servletLine);
            }
        }
        stops.append(stop);
    }

    ProjectRoles roles_;
};
