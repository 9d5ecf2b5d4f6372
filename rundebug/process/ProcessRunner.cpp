#include "rundebug/process/ProcessRunner.h"

#include "foundation/FileUtils.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

struct ProcessRunner::Stream
{
    int readFd = -1;
    int writeFd = -1;  // the child's end, closed in the parent once the child is started
    int kind = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    bool ended = false;

    ~Stream()
    {
        notifier.reset();
        if (readFd >= 0)
            ::close(readFd);
        if (writeFd >= 0)
            ::close(writeFd);
    }

    void closeWriteEnd()
    {
        if (writeFd >= 0)
            ::close(writeFd);
        writeFd = -1;
    }
};

namespace {

// Big reads keep a flood of output cheap; the event loop gets its turn after this much.
constexpr qsizetype ReadChunk = 64 * 1024;
constexpr qsizetype ReadPerTurn = 1024 * 1024;
// How much of the latest output waitForOutput looks through.
constexpr qsizetype RecentOutputKept = 4096;

bool makePipe(int& readFd, int& writeFd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // Only our end is non-blocking: the child sees an ordinary blocking pipe.
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    readFd = fds[0];
    writeFd = fds[1];
    return true;
}

// errno of a program that cannot be started: 0 when it can. Checked before the launch,
// because a program that fails in exec costs the parent a descriptor inside QProcess.
int programError(const QString& program, const QString& workingFolder)
{
    if (program.isEmpty())
        return ENOENT;
    if (!program.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(program).isEmpty() ? ENOENT : 0;
    const QFileInfo file(QDir(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder), program);
    if (!file.exists())
        return ENOENT;
    return file.isFile() && file.isExecutable() ? 0 : EACCES;
}

} // namespace

ProcessRunner::ProcessRunner(QObject* parent) : QObject(parent)
{
    m_graceTimer = new QTimer(this);
    m_graceTimer->setSingleShot(true);
    m_graceTimer->setInterval(SecondStreamGraceMs);
    connect(m_graceTimer, &QTimer::timeout, this, [this] { finishRun(); });
}

ProcessRunner::~ProcessRunner()
{
    abandon();
}

qint64 ProcessRunner::processId() const
{
    // Known from the fork on, before the started notification has been delivered.
    if (m_process && m_process->state() != QProcess::NotRunning)
        return m_process->processId();
    return m_running ? m_processId : 0;
}

bool ProcessRunner::start(const QString& commandLine, const QString& workingFolder)
{
    if (m_busy)
        return false;
    releaseRun();
    m_busy = true;
    m_running = false;
    m_processEnded = false;
    m_stderrSeen = false;
    m_stopAsked = false;
    m_killedBy = 0;
    m_processId = 0;
    m_decoder = ProcessOutputDecoder();
    m_recentOutput.clear();

    QStringList arguments = QProcess::splitCommand(commandLine);
    m_out = std::make_unique<Stream>();
    m_err = std::make_unique<Stream>();
    m_out->kind = StandardOutputKind;
    m_err->kind = StandardErrorKind;
    int error = programError(arguments.value(0), workingFolder);
    if (!error && (!makePipe(m_out->readFd, m_out->writeFd) || !makePipe(m_err->readFd, m_err->writeFd)))
        error = errno;
    if (error) {
        m_out.reset();
        m_err.reset();
        // The notice still follows, as for a run that ended, but never inside start().
        QTimer::singleShot(0, this, [this, error] {
            if (!m_busy || m_process)
                return;
            emit output(GetSystemErrorText(error) + QStringLiteral("\n\n"), StandardErrorKind);
            finishRun();
        });
        return true;
    }

    for (Stream* stream : {m_out.get(), m_err.get()}) {
        stream->notifier = std::make_unique<QSocketNotifier>(stream->readFd, QSocketNotifier::Read);
        connect(stream->notifier.get(), &QSocketNotifier::activated, this, [this, stream] { readStream(*stream); });
    }

    m_process = std::make_unique<QProcess>();
    QProcess& process = *m_process;
    process.setProgram(arguments.takeFirst());
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // QProcess keeps standard input; the output goes to our own pipes, set in the child.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const int outFd = m_out->writeFd;
    const int errFd = m_err->writeFd;
    process.setChildProcessModifier([outFd, errFd] {
        ::setpgid(0, 0);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
    });
    connect(&process, &QProcess::started, this, [this] {
        m_running = true;
        m_processId = m_process->processId();
    });
    connect(&process, &QProcess::finished, this, [this] { onProcessFinished(); });
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) { onProcessError(error); });
    process.start(QIODevice::ReadWrite);
    // The child has its copies now (or never will): each stream ends with a broken pipe
    // once the child and everything that inherited the pipe have exited.
    if (m_out)
        m_out->closeWriteEnd();
    if (m_err)
        m_err->closeWriteEnd();
    return true;
}

bool ProcessRunner::writeInput(const QByteArray& bytes)
{
    if (!m_process || m_process->state() != QProcess::Running)
        return false;
    return m_process->write(bytes) == bytes.size();
}

bool ProcessRunner::waitForOutput(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (m_recentOutput.contains(text))
            return true;
        pollfd fds[2];
        nfds_t count = 0;
        for (Stream* stream : {m_out.get(), m_err.get()}) {
            if (stream && !stream->ended && stream->readFd >= 0)
                fds[count++] = pollfd{stream->readFd, POLLIN, 0};
        }
        if (count == 0 || deadline.hasExpired())
            return false;
        const qint64 left = deadline.remainingTime();
        const int slice = int(left < 0 ? 100 : qMin<qint64>(left, 100));
        if (::poll(fds, count, slice) < 0 && errno != EINTR)
            return false;
        // Each read may end the run and free the streams: both are looked up afresh.
        if (m_out && !m_out->ended)
            readStream(*m_out);
        if (m_err && !m_err->ended)
            readStream(*m_err);
    }
}

bool ProcessRunner::terminateProcessTree(qint64 processId)
{
    if (processId == 0 || processId == this->processId()) {
        processId = this->processId();
        m_stopAsked = true;
    }
    if (processId > 0)
        StopProcessTree(processId);
    return true;
}

void ProcessRunner::abandon()
{
    if (!m_busy && !m_process)
        return;
    m_busy = false;
    m_running = false;
    m_graceTimer->stop();
    if (m_process) {
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            StopProcessTree(m_process->processId(), 1000);
            m_process->waitForFinished(5000);
        }
    }
    releaseRun();
}

void ProcessRunner::readStream(Stream& stream)
{
    if (stream.ended || stream.readFd < 0)
        return;
    // A slot of output() may abandon the run, which frees the stream.
    Stream* const self = &stream;
    auto stillOurs = [this, self] { return m_out.get() == self || m_err.get() == self; };
    QByteArray buffer(ReadChunk, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < ReadPerTurn) {
        const ssize_t n = ::read(stream.readFd, buffer.data(), size_t(buffer.size()));
        if (n > 0) {
            total += n;
            const QByteArray chunk = QByteArray::fromRawData(buffer.constData(), n);
            QString text;
            if (stream.kind == StandardErrorKind) {
                m_stderrSeen = true;
                text = m_decoder.decodeStandardError(chunk);
            } else {
                text = m_decoder.decodeStandardOutput(chunk);
            }
            if (!text.isEmpty()) {
                m_recentOutput += text;
                if (m_recentOutput.size() > RecentOutputKept)
                    m_recentOutput.remove(0, m_recentOutput.size() - RecentOutputKept);
                emit output(text, stream.kind);
            }
            if (!stillOurs())
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        closeStream(stream);  // end of the pipe, or an error that reading again would repeat
        return;
    }
}

void ProcessRunner::closeStream(Stream& stream)
{
    stream.ended = true;
    stream.notifier.reset();
    if (stream.readFd >= 0)
        ::close(stream.readFd);
    stream.readFd = -1;
    checkFinished();
}

void ProcessRunner::onProcessFinished()
{
    m_processEnded = true;
    if (m_process && !m_stopAsked) {
        const int code = m_process->exitCode();
        if (m_process->exitStatus() == QProcess::CrashExit)
            m_killedBy = code;
        else if (code > 128 && code < 128 + 65)
            m_killedBy = code - 128;
    }
    checkFinished();
}

void ProcessRunner::onProcessError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart || !m_process)
        return;
    emit output(m_process->errorString() + QStringLiteral("\n\n"), StandardErrorKind);
    m_processEnded = true;
    checkFinished();
}

void ProcessRunner::checkFinished()
{
    if (!m_busy || !m_processEnded || m_finishing)
        return;
    const bool outEnded = !m_out || m_out->ended;
    const bool errEnded = !m_err || m_err->ended;
    if (outEnded && errEnded)
        finishRun();
    else if ((outEnded || errEnded) && !m_graceTimer->isActive())
        m_graceTimer->start();
    // Both still open: something the program started holds them; keep reading.
}

void ProcessRunner::finishRun()
{
    if (!m_busy)
        return;
    m_graceTimer->stop();
    // Whatever is still readable belongs to this run.
    m_finishing = true;
    for (Stream* stream : {m_out.get(), m_err.get()}) {
        if (m_busy && stream && !stream->ended)
            readStream(*stream);
    }
    m_finishing = false;
    if (!m_busy)
        return;
    m_busy = false;
    m_running = false;
    m_processId = 0;
    releaseRun();
    QLOG_INFO(JavaDebugger) << "LEAVING executeCommand";
    emit finished(m_stderrSeen);
}

void ProcessRunner::releaseRun()
{
    m_out.reset();
    m_err.reset();
    if (m_process) {
        m_process->disconnect(this);
        // We may be inside one of its signals: it goes once control is back in the loop.
        m_process.release()->deleteLater();
    }
}
