// A project's background parse and outline workers, the wait for a complete parse, pause and
// resume, and the release of the project's threads.

#include "project/AdmProject.h"
#include "project/PendingImports.h"

#include "foundation/FileUtils.h"
#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/RestartableWorker.h"
#include "foundation/String.h"
#include "platform/MessageLayer.h"
#include "platform/WaitWithMessagePump.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmJavaSource.h"
#include "project/AdmJspProject.h"
#include "project/AdmWeb.h"

#include <algorithm>

namespace {
std::atomic<bool> g_releasingProject{false};

// Sleeps on the user-interface thread while still serving sent messages.
void pumpFor(qint64 ms)
{
    ManualResetEvent never;
    WaitWithMessagePump(never, ms);
}

void reportProcessingFailure(ProjectPrompts& prompts)
{
    const QString text = QStringLiteral("Error: failure in processing children files");
    // A worker has no window to show it in.
    if (MessageLayer::isUiThread())
        prompts.showMessage(text, ProjectPrompts::ErrorIcon);
    else
        QLOG_ERROR(ProjectManager) << text;
}
} // namespace

bool AdmProject::isReleasingProject()
{
    return g_releasingProject.load();
}

void AdmProject::initParseWorkers()
{
    m_parseWorker = new RestartableWorker([this](RestartableWorker* w) { parseChildFiles(w); }, this);
    m_monThreads.enter(m_parseWorker.load());
    m_outlineWorker = new RestartableWorker([this](RestartableWorker* w) { parseOutlineViewFile(w); }, this);
    m_monThreads.enter(m_outlineWorker.load());
}

// ---------------------------------------------------------------- folders and counts

bool AdmProject::processSourceFolders(AdmFolder::Operation operation, bool full, bool onlyOutdated, int* counter, const StopFlags& stopFlags)
{
    for (const auto& src : m_sources)
        if (!src->processFiles(operation, full, onlyOutdated, counter, stopFlags)) {
            reportProcessingFailure(*roles().prompts);
            return false;
        }
    return true;
}

bool AdmProject::processWebFiles(AdmFolder::Operation operation, bool full, bool onlyOutdated, int* counter, const StopFlags& stopFlags)
{
    if (!webFolder())
        return true;
    if (webFolder()->processFiles(operation, full, onlyOutdated, counter, stopFlags))
        return true;
    reportProcessingFailure(*roles().prompts);
    return false;
}

void AdmProject::countProjectFiles()
{
    int total = 0;
    for (const auto& src : m_sources)
        total += CountFilesInTree(src->getPath());
    if (webFolder() && !webFolder()->getPath().isEmpty())
        total += CountFilesInTree(webFolder()->getPath());
    fileTotal = total;
}

void AdmProject::setParsedCount(int n)
{
    std::lock_guard<std::mutex> lock(m_parseLock);
    RestartableWorker* worker = m_parseWorker.load();
    m_parsedCount = (worker && worker->isStopRequested()) ? 0 : n;
}

int AdmProject::getParsedCount() const
{
    std::lock_guard<std::mutex> lock(m_parseLock);
    return m_parsedCount;
}

void AdmProject::setParseWorkerPriority(ThreadPriority::Level level)
{
    if (RestartableWorker* worker = m_parseWorker.load())
        worker->setPriority(level); // the next thread begins at it
    m_parsePriority = level;               // the running job takes it over between files
}

void AdmProject::applyParsePriority()
{
    if (std::this_thread::get_id() != m_parseThread.load())
        return;
    const ThreadPriority::Level wanted = m_parsePriority.load();
    if (wanted == m_appliedPriority)
        return;
    // Raising it back to normal may be refused to an unprivileged process; the request
    // stays recorded, the thread then goes on as it was.
    ThreadPriority::setCurrent(wanted);
    m_appliedPriority = wanted;
}

// ---------------------------------------------------------------- the parse worker

namespace {

// A pass ends early through the worker's stop, never through a fault: a newer request
// (an edit, a file that changed on the disk, a class path) starts it again at once, or the
// project's parsing ends.
const char* normalStopReason(RestartableWorker& worker)
{
    return worker.isClosing() ? "the project's parsing ends" : "a newer request starts it again";
}

} // namespace

bool parseChildFilesInSeparateThread(AdmProject* project, bool errorCheck)
{
    QLOG_INFO(Unspecified) << "parseChildFilesInSeparateThread()";
    RestartableWorker* worker = project ? project->m_parseWorker.load() : nullptr;
    if (!worker)
        return false;
    {
        std::lock_guard<std::mutex> lock(project->m_parseLock);
        worker->requestStop(false);
        if (errorCheck)
            project->m_errorCheck.set();
        project->m_parseDone.reset();
        project->m_parsedCount = 0;
    }
    return worker->start(false);
}

void AdmProject::parseChildFiles(RestartableWorker* worker)
{
    m_parseThread = std::this_thread::get_id();
    m_appliedPriority = ThreadPriority::currentNice() > 0 ? ThreadPriority::BelowNormal : ThreadPriority::Normal;
    applyParsePriority();
    m_parsingOpenDocuments = m_parsingOpenDocumentsRequest.load();

    bool errorCheckTaken = false;
    bool marksRefreshed = false;
    // Runs also when the job ends through an exception.
    struct JobEnd {
        AdmProject& project;
        const bool& taken;
        const bool& refreshed;
        ~JobEnd()
        {
            project.m_parsingOpenDocuments = false;
            // The refresh was asked for and not done: the next complete parse does it.
            if (taken && !refreshed)
                project.m_errorCheck.set();
            {
                std::lock_guard<std::mutex> lock(project.m_parseLock);
                project.m_takesCheckRequests = false;
                // A request of a pass that was stopped goes to the next pass.
                if (project.m_checkAgain)
                    project.m_errorCheck.set();
                project.m_checkAgain = false;
            }
            project.m_parseThread = std::thread::id();
            QLOG_INFO(Unspecified) << "parseChildFiles() is done";
        }
    } end{*this, errorCheckTaken, marksRefreshed};

    {
        std::lock_guard<std::mutex> lock(m_parseLock);
        m_takesCheckRequests = true;
        m_checkAgain = false; // this pass checks every file anyway
    }
    const StopFlags stopFlags{worker->stopFlag()};
    try {
        parseClosedFiles(stopFlags);
        countProjectFiles();
        m_parseDone.reset();
        int counter = 0;
        bool ok = processSourceFolders(AdmFolder::ParseFiles, true, true, &counter, stopFlags);
        if (!processWebFiles(AdmFolder::ParseFiles, true, true, &counter, stopFlags))
            ok = false;
        // A file parsed before the package it imports: its import is found now, so that
        // references through it do not depend on the order of the files.
        for (const auto& source : sourceFolders())
            resolvePendingImports(*source, stopFlags);
        {
            std::lock_guard<std::mutex> lock(m_parseLock);
            if (!worker->isStopRequested()) {
                if (ok)
                    m_parseDone.set();
                errorCheckTaken = m_errorCheck.wait(0);
            }
        }
        if (errorCheckTaken) {
            processSourceFolders(AdmFolder::CheckErrors, true, true, nullptr, stopFlags);
            processWebFiles(AdmFolder::CheckErrors, true, true, nullptr, stopFlags);
            marksRefreshed = true;
        }
        // Classes that an editor's parse brought or took while the files were checked.
        while (takeCheckRequest()) {
            processSourceFolders(AdmFolder::CheckErrors, true, true, nullptr, stopFlags);
            processWebFiles(AdmFolder::CheckErrors, true, true, nullptr, stopFlags);
        }
        parseClosedFiles(stopFlags); // closed while the pass ran
    } catch (const KillThreadException&) {
        QLOG_INFO(ThreadSync) << "parseChildFiles() stopped:" << normalStopReason(*worker);
    }
}

void AdmProject::checkClosedFilesAgain()
{
    RestartableWorker* worker = m_parseWorker.load();
    if (!worker)
        return;
    {
        // A running pass is not begun anew: it checks the files once more at its end.
        std::lock_guard<std::mutex> lock(m_parseLock);
        if (m_takesCheckRequests) {
            m_checkAgain = true;
            return;
        }
    }
    parseChildFilesInSeparateThread(this, true);
}

bool AdmProject::takeCheckRequest()
{
    std::lock_guard<std::mutex> lock(m_parseLock);
    // Once none is left the pass takes no more: a later request starts a pass of its own.
    m_takesCheckRequests = m_checkAgain;
    m_checkAgain = false;
    return m_takesCheckRequests;
}

void AdmProject::reparseClosedFile(AdmFile* file)
{
    if (!file || !file->getSource())
        return;
    {
        std::lock_guard<std::mutex> lock(m_parseLock);
        if (!m_closedFiles.contains(file->getPath()))
            m_closedFiles.append(file->getPath());
    }
    // A pass that already took its queue runs again.
    if (RestartableWorker* worker = m_parseWorker.load())
        worker->start(false);
}

void AdmProject::parseClosedFiles(const StopFlags& stopFlags)
{
    for (;;) {
        QString path;
        {
            std::lock_guard<std::mutex> lock(m_parseLock);
            if (m_closedFiles.isEmpty())
                return;
            path = m_closedFiles.first();
        }
        // A file opened again meanwhile is its editor's; one removed is gone from the tree.
        AdmFile* file = findSourceFile(path);
        if (file && !file->getDocument())
            file->parse(true, true, false, stopFlags);
        // Taken off once parsed: a stop, which may have ended the parse early, leaves it for
        // the next run.
        for (const std::atomic<bool>* flag : stopFlags)
            if (flag && flag->load())
                throw KillThreadException();
        std::lock_guard<std::mutex> lock(m_parseLock);
        m_closedFiles.removeOne(path);
    }
}

bool AdmProject::waitForBackgroundParsing()
{
    m_parsingOpenDocumentsRequest = true;
    parseChildFilesInSeparateThread(this, false);
    roles().progress->showWaitCursor(true);
    // Counted here too: a total not counted yet would make an unparsed project look complete.
    countProjectFiles();
    int upToDate = 0;
    processSourceFolders(AdmFolder::CountUpToDate, true, true, &upToDate);
    processWebFiles(AdmFolder::CountUpToDate, true, true, &upToDate);
    bool result = true;
    if (upToDate < getFileTotal() && !WaitWithMessagePump(m_parseDone, 200))
        result = roles().progress->showParseProgress(*this, upToDate);
    m_parsingOpenDocumentsRequest = false;
    roles().progress->showWaitCursor(false);
    return result;
}

bool ParseProgress::showParseProgress(AdmProject& project, int startCount)
{
    (void)startCount;
    // No dialog: wait for the end of the parse; a worker that stopped without finishing ends
    // the wait as the dialog's Cancel would.
    for (;;) {
        if (WaitWithMessagePump(project.parseDoneEvent(), 100))
            return true;
        RestartableWorker* worker = project.parseWorker();
        if (!worker || !worker->isActive())
            return project.parseDoneEvent().isSet();
    }
}

void AdmProject::pauseParserThreads(bool* wasRunning)
{
    RestartableWorker* workers[] = {m_parseWorker.load(), m_outlineWorker.load()};
    for (RestartableWorker* worker : workers) {
        if (!worker)
            continue;
        bool active;
        {
            std::lock_guard<std::recursive_mutex> lock(worker->mutex());
            worker->setLingering(true); // the thread stays parked after its job
            active = worker->requestStop(true);
        }
        if (worker == m_parseWorker.load() && wasRunning)
            *wasRunning = active;
        if (worker->state() != RestartableWorker::Idle)
            worker->waitDone();
    }
}

void AdmProject::resumeParserThreads(bool restart)
{
    if (RestartableWorker* worker = m_parseWorker) {
        if (restart && !worker->isActive())
            worker->start(true);
        else
            worker->setEnabled(true);
        worker->setLingering(false); // a parked thread ends
    }
    if (RestartableWorker* worker = m_outlineWorker) {
        worker->setEnabled(true);
        worker->setLingering(false);
        // A view that waits for its file's parse gets it now.
        if (takeOutlineTarget(false))
            worker->start(false);
    }
}

// ---------------------------------------------------------------- the outline worker

void AdmProject::setOutlineTarget(AdmFile* file)
{
    if (!file)
        return;
    String path = String::sharedNull();
    if (AdmJavaSource* java = file->getJavaSource())
        path = java->info().getFilePath();
    else if (file->getSource())
        path = String(file->getPath());
    if (path.isNull())
        throw String::StringUninitialized;
    std::lock_guard<std::mutex> lock(m_outlineLock);
    m_outlineTarget = path.toCString();
}

AdmFile* AdmProject::takeOutlineTarget(bool clear)
{
    std::lock_guard<std::mutex> lock(m_outlineLock);
    if (m_outlineTarget.isEmpty())
        return nullptr;
    AdmFile* file = findSourceFile(m_outlineTarget);
    if (file && clear)
        m_outlineTarget.clear();
    return file;
}

bool AdmProject::startOutlineWorker()
{
    RestartableWorker* worker = m_outlineWorker.load();
    return worker && worker->start(false);
}

void AdmProject::parseOutlineViewFile(RestartableWorker* worker)
{
    QString path;
    AdmFile* file = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_outlineLock);
        path = m_outlineTarget;
        file = path.isEmpty() ? nullptr : findSourceFile(path);
        m_outlineTarget.clear();
    }
    if (!file)
        return;
    bool finished = false;
    try {
        const StopFlags stopFlags{worker->stopFlag()};
        file->parse(true, false, false, stopFlags);
        finished = !worker->isStopRequested();
        QLOG_INFO(ClassView) << "Refreshing class view from document completed";
    } catch (const KillThreadException&) {
        QLOG_INFO(ThreadSync) << "parseOutlineViewFile() stopped:" << normalStopReason(*worker);
    }
    {
        std::lock_guard<std::mutex> lock(m_outlineLock);
        // A newer target gets its own run, which refreshes the view then.
        if (!m_outlineTarget.isEmpty())
            return;
        // The view still waits for this file: a stopped run leaves it to the next one (the
        // restart, or the start that resumes the paused workers).
        if (!finished) {
            m_outlineTarget = path;
            return;
        }
    }
    const auto source = file->getSource();
    roles().progress->sendOutlineRefresh(source && source->kind() == ProjectSourceObject::JavaScript);
    QLOG_INFO(Unspecified) << "parseOutlineViewFile() is done";
}

// ---------------------------------------------------------------- release

void AdmProject::releaseProject()
{
    if (m_released)
        return;
    m_released = true;

    if (m_parseWorker) {
        // Each worker's thread is ended and seen idle before the worker is released: a thread
        // left to release itself would still signal the monitor after the project (and the
        // monitor with it) may be gone.
        for (RestartableWorker* worker : {m_parseWorker.load(), m_outlineWorker.load()}) {
            worker->setLingering(false); // a parked thread ends
            worker->requestStop(true);
        }
        for (RestartableWorker* worker : {m_parseWorker.load(), m_outlineWorker.load()})
            while (worker->state() != RestartableWorker::Idle)
                pumpFor(10);
        m_parseWorker.load()->release();
        m_outlineWorker.load()->release();
        m_parseWorker = nullptr;
        m_outlineWorker = nullptr;
        m_monThreads.stopThreading(true);
        QLOG_INFO(ThreadSync) << "monThreads.stopThreading(true)";
        QLOG_INFO(ProjectManager) << "Releasing memory of Project " << getName();
        if (m_packageManager)
            m_packageManager->clear();
    }

    QLOG_INFO(ThreadSync) << "signal to stop threads from Project";
    g_releasingProject = true;
    if (!quietRelease) {
        roles().progress->beginReleaseProgress(QStringLiteral("Closing Project..."));
        int step = 0;
        do {
            step += 100;
            roles().progress->setReleaseProgress(std::min(step / 11, 100));
            if (roles().buildRun->countProgramThreads(this) == 0)
                break;
            pumpFor(200);
        } while (step <= 1000);
    }
    QLOG_INFO(ThreadSync) << "kill the remaining running threads from Project";
    // Only this project's threads, and only cooperatively: a thread killed from outside
    // would leave its locks and its process handles behind.
    roles().buildRun->stopProgramThreads(this);
    if (!quietRelease) {
        roles().progress->setReleaseProgress(100);
        roles().progress->endReleaseProgress();
    }
    g_releasingProject = false;
}
