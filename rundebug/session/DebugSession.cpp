#include "rundebug/session/DebugSession.h"

#include "foundation/Log.h"
#include "project/AdmFile.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/CGlobalSetting.h"
#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/EventRequest.h"
#include "rundebug/jdwp/JdwpProtocol.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QDeadlineTimer>
#include <QThread>

using namespace jdwp;

namespace {

const QString ServletPackage = QStringLiteral("org/apache/jsp/");

int settingsPort()
{
    CGlobalSetting* s = CGlobalSetting::getInstance();
    return s ? s->port : 6000;
}

int settingsTimeout()
{
    CGlobalSetting* s = CGlobalSetting::getInstance();
    return s ? s->connTimeout : 3000;
}

// Takes the refusals of the attempts made while the debuggee may still be starting: they
// are expected, and only the last attempt's failure is the user's business.
class QuietMessages : public JdwpMessageSink
{
public:
    void showError(const QString& text) override { (void)text; }
};

} // namespace

QString DebugSession::archiveEntryOf(const QString& signature, const QString& sourceName)
{
    QString entry = signature.mid(1, signature.size() - 2);
    // A nested class ("java/util/HashMap$Node") lives in its top-level class's source.
    if (!sourceName.isEmpty()) {
        const qsizetype slash = entry.lastIndexOf(u'/');
        return entry.left(slash + 1) + sourceName;
    }
    return entry + QStringLiteral(".java");
}

DebugSession::DebugSession(AdmProject& project, const DebugRoles& roles) : project_(project), roles_(roles) {}

DebugSession::~DebugSession()
{
    // The event's mirrors point into the virtual machine: they go first.
    frames_.clear();
    current_.reset();
    if (vm_)
        vm_->eventQueue().setSink(nullptr);
}

int DebugSession::state() const
{
    return project_.debugState;
}

bool DebugSession::isDebugging() const
{
    return project_.debugState != NoSession && vm_ && vm_->transport().isConnected();
}

bool DebugSession::isSuspended() const
{
    return project_.debugState == LocalSuspended || project_.debugState == RemoteSuspended;
}

void DebugSession::setState(int state)
{
    project_.debugState = state;
}

void DebugSession::showStatus(bool suspended)
{
    roles_.shell->showDebugStatus(suspended ? DebugShell::Status::Suspended : DebugShell::Status::Running, host_,
                                  port_);
}

bool DebugSession::startDebugger(const QString& host, int port, int patienceMs)
{
    QLOG_INFO(JavaDebugger) << "Initiating debugger...";
    project_.debugEditWarning = true;
    if (port == -1)
        port = settingsPort();
    clearStopPanes();
    freeCurrentEvent();
    if (vm_) {
        vm_->eventQueue().setSink(nullptr);
        // Events of the old connection may still be posted: the queue goes with the machine.
        vm_.reset();
    }
    QDeadlineTimer patience(patienceMs);
    // Refused attempts while the program starts are expected: only the last one reports.
    QuietMessages quiet;
    for (;;) {
        const bool last = patience.hasExpired();
        vm_ = VirtualMachine::attach(host, port, this, last ? static_cast<JdwpMessageSink*>(this) : &quiet);
        if (vm_ || last)
            break;
        QThread::msleep(100);
    }
    if (!vm_) {
        roles_.shell->reportCannotAttach();
        return false;
    }
    vm_->transport().setMessageSink(this);
    host_ = host;
    port_ = port;
    showStatus(false);
    vm_->setReplyTimeout(settingsTimeout());
    setState(LocalRunning);
    project_.locationFlag = true;
    QLOG_INFO(JavaDebugger) << "Initiating debugger completed";
    return true;
}

void DebugSession::requestBreakpointsAndResume()
{
    if (!vm_)
        return;
    // A JVM launched suspended holds itself at its start event: its breakpoints go in before
    // that hold is lifted. The web server runs already when the debugger attaches (its agent
    // was started without suspending): such an agent sends no start event, and its
    // breakpoints are set while the debugger holds it.
    const bool web = project_.getProjectType() == 2;
    if (web) {
        vm_->transport().vmSuspend();
        roles_.breakpoints->setRemoteBreakpoints();
        if (vm_)
            vm_->transport().vmResume();
    } else {
        vm_->transport().waitForVmStart(vm_->replyTimeout());
        roles_.breakpoints->requestAllBreakpoints();
    }
    if (vm_)
        vm_->transport().releaseVmStart();
}

bool DebugSession::startRemoteDebug(AdmRemoteDebugProfile& profile)
{
    if (!startDebugger(profile.host, profile.port)) {
        setState(NoSession);
        return false;
    }
    setState(RemoteRunning);
    // The breakpoints go in while the debugger holds the debuggee; one launched suspended
    // also holds itself at its start event, which an agent started without suspending never
    // sends: that hold is lifted once the event is there, nothing waits for it.
    vm_->transport().vmSuspend();
    auto* webProject = dynamic_cast<AdmJspProject*>(&project_);
    const bool web = webProject != nullptr;
    if (web) {
        // The pages of a remote server are compiled where the profile says.
        webProject->setCompiledJspFolder(profile.sourceLookupPath);
        const QString context = u'/' + project_.getName();
        const QString& address = profile.startupPath;
        const qsizetype at = address.indexOf(context, 1);
        if (at > 0) {
            QString page = address.mid(at + context.size());
            while (page.startsWith(u'/'))
                page.remove(0, 1);
            if (page.endsWith(QLatin1String(".jsp")))
                page.chop(4);
            if (!page.isEmpty()) {
                QList<ReferenceType*> types;
                vm_->classesBySignature(types, QStringLiteral("Lorg/apache/jsp/") + page + QStringLiteral("_jsp;"));
                if (types.isEmpty())
                    roles_.shell->reportRemoteSignatureMismatch();
            }
        }
    }
    roles_.breakpoints->setRemoteBreakpoints();
    if (!vm_)
        return false;
    vm_->transport().vmResume();
    vm_->transport().releaseVmStart();
    if (web)
        roles_.shell->openUrl(profile.startupPath);
    roles_.shell->clearRunOutput();
    roles_.shell->switchLayout(1);
    return true;
}

bool DebugSession::suspendDebuggee()
{
    if (!vm_)
        return false;
    if (project_.debugState == LocalRunning)
        setState(LocalSuspended);
    else if (project_.debugState == RemoteRunning)
        setState(RemoteSuspended);
    frames_.clear();
    showStatus(true);
    return vm_->transport().vmSuspend() == 0;
}

bool DebugSession::showDebuggeeRunning()
{
    if (!vm_)
        return false;
    roles_.editors->clearExecutionMarkers();
    if (project_.debugState == LocalSuspended)
        setState(LocalRunning);
    else if (project_.debugState == RemoteSuspended)
        setState(RemoteRunning);
    clearStopPanes();
    showStatus(false);
    return vm_->transport().vmResume() == 0;
}

bool DebugSession::stepOver()
{
    return step(StepDepth::Over);
}

bool DebugSession::stepInto()
{
    return step(StepDepth::Into);
}

bool DebugSession::stepOut()
{
    return step(StepDepth::Out);
}

bool DebugSession::step(int depth)
{
    if (!vm_ || !isSuspended())
        return false;
    SingleStepRequest* request = vm_->eventRequestManager().createStepRequest(depth);
    request->setAcknowledged(false);
    request->enable();
    if (!request->isEnabled()) {
        // The debuggee refused: it stays suspended, and so do the state and the panes.
        vm_->eventRequestManager().deleteStepRequest(request->requestId());
        return false;
    }
    return showDebuggeeRunning();
}

bool DebugSession::detachDebugger()
{
    if (vm_)
        vm_->transport().vmDispose();
    endDebugSession();
    roles_.editors->clearExecutionMarkers();
    return true;
}

bool DebugSession::terminateDebuggee()
{
    roles_.editors->clearExecutionMarkers();
    if (!vm_ || vm_->transport().vmExit() != 0)
        return false;
    endDebugSession();
    return true;
}

void DebugSession::endDebugSession()
{
    const bool wasActive = project_.debugState != NoSession;
    roles_.panes->clearLocals();
    roles_.panes->refreshWatches();
    roles_.panes->clearFrames();
    frames_.clear();
    roles_.shell->showDebugStatus(DebugShell::Status::Ended, QString(), -1);
    setState(NoSession);
    freeCurrentEvent();
    if (wasActive)
        roles_.editors->clearExecutionMarkers();
    roles_.shell->switchLayout(0);
}

void DebugSession::clearStopPanes()
{
    frames_.clear();
    roles_.panes->clearLocals();
    roles_.panes->clearWatchRows();
    roles_.panes->clearFrames();
}

void DebugSession::freeCurrentEvent()
{
    current_.reset();
}

void DebugSession::connectionClosed()
{
    // The debuggee went away without a death event (killed, or the socket broke).
    if (project_.debugState != NoSession)
        endDebugSession();
}

void DebugSession::showError(const QString& text)
{
    roles_.shell->showError(text);
}

void DebugSession::eventsQueued(EventQueue& queue)
{
    while (!queue.isEmpty()) {
        // The panes' nodes point into the current event's mirrors: they go first.
        clearStopPanes();
        freeCurrentEvent();
        std::unique_ptr<Event> event = queue.take();
        After after = After::Nothing;
        if (dynamic_cast<LocatableEvent*>(event.get())) {
            after = handleStop(std::move(event));
        } else if (auto* prepare = dynamic_cast<ClassPrepareEvent*>(event.get())) {
            roles_.breakpoints->onClassPrepared(prepare->signature());
            showDebuggeeRunning();
        } else if (dynamic_cast<VmDeathEvent*>(event.get())) {
            endDebugSession();
        }
        if (after == After::StepOut)
            stepOut();
        else if (after == After::StepOver)
            stepOver();
        roles_.shell->bringToFront();
        if (!vm_)
            return;
    }
}

DebugSession::After DebugSession::handleStop(std::unique_ptr<Event> event)
{
    auto* stop = static_cast<LocatableEvent*>(event.get());
    if (project_.debugState == LocalRunning)
        setState(LocalSuspended);
    else if (project_.debugState == RemoteRunning)
        setState(RemoteSuspended);
    showStatus(true);

    Location* location = stop->location();
    if (!location || !location->method() || !location->method()->declaringType())
        return After::StepOut;
    ReferenceType* type = location->method()->declaringType();
    QString sourceName = type->sourceName();
    QString signature = type->signature();
    int line = location->lineNumber();
    const bool servlet = signature.indexOf(ServletPackage) == 1;
    if (servlet) {
        const qsizetype cut = sourceName.indexOf(QLatin1String("_jsp.java"));
        sourceName = (cut >= 0 ? sourceName.left(cut) : sourceName) + QStringLiteral(".jsp");
        signature.remove(1, ServletPackage.size());
        signature.replace(QLatin1String("_0020"), QLatin1String(" "));
    }
    AdmFile* page = nullptr;
    if (servlet)
        if (auto* web = dynamic_cast<AdmJspProject*>(&project_))
            page = web->findPageOfServlet(type->signature());
    const QString path = page ? page->getPath() : project_.findSourceForLocation(signature, sourceName);
    if (path.isEmpty()) {
        roles_.editors->recordNavigation();
        if (DebugEditorView* view = roles_.editors->openArchiveSource(archiveEntryOf(type->signature(), type->sourceName())))
            view->ShowExecutionLine(line - 1);
        else
            roles_.shell->reportSourceNotFound(sourceName, line);
        sourceShown_ = false;
    } else {
        DebugEditorView* view = roles_.editors->openEditor(path);
        if (servlet) {
            // The page line of the servlet line, through the page's line map.
            AdmFile* node = page ? page : project_.findSourceFile(path);
            line = node && node->loadJspLineMapping() ? node->getJspLine(line) : -1;
        }
        if (line < 0)
            return After::StepOver;
        if (view)
            view->ShowExecutionLine(line - 1);
        roles_.breakpoints->clearTemporaryBreakpoint();
        sourceShown_ = true;
    }
    project_.locationFlag = sourceShown_;

    current_.reset(static_cast<LocatableEvent*>(event.release()));
    QList<StackFrame*> frames;
    if (current_->thread())
        current_->thread()->frames(frames);
    if (!frames.isEmpty()) {
        roles_.panes->clearLocals();
        roles_.panes->clearWatchRows();
        roles_.panes->showLocals(frames.first());
        roles_.panes->refreshWatches();
    }
    roles_.panes->clearFrames();
    for (StackFrame* frame : frames)
        roles_.panes->addFrame(frame);
    frames_ = frames;
    return After::Nothing;
}
