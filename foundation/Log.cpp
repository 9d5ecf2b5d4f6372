#include "foundation/Log.h"

#include "platform/AppFolders.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTime>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

namespace {

const char* const LogFileName = "$log_tmp.txt";
const char* const DebugSwitchVariable = "QUENDRAIL_LOG_DEBUG";

// Read before the log's lock is taken: a debug line costs nothing while the level is off.
std::atomic<bool> debugLevel{false};

struct LogState
{
    std::recursive_mutex lock;
    bool openedOnce = false;
    bool open = false;
    QString path;
    std::ofstream file;
    std::ostringstream lineBuffer;  // errors and warnings, copied to the file and stderr at the end
};

LogState& state()
{
    // Never destroyed: threads may still log while the process's statics are torn down.
    static LogState* s = new LogState;
    return *s;
}

// Caller holds the lock.
void closeFile(LogState& s)
{
    if (s.file.is_open())
        s.file.close();
    s.file.clear();
    s.open = false;
    s.path.clear();
}

// Caller holds the lock. Binary mode: line ends are "\n" exactly.
bool openFileIn(LogState& s, const QString& folder)
{
    closeFile(s);
    if (folder.isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + QLatin1String(LogFileName);
    s.file.open(QFile::encodeName(path).toStdString(), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!s.file.is_open())
        return false;
    s.open = true;
    s.path = path;
    return true;
}

void writeTwoDigits(std::string& out, int value)
{
    out += char('0' + value / 10 % 10);
    out += char('0' + value % 10);
}

} // namespace

void LogOpen()
{
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    if (s.openedOnce)
        return;
    s.openedOnce = true;
    if (qEnvironmentVariableIsSet(DebugSwitchVariable))
        LogSetDebug(true);
    // The per-user folder: the program folder is shared by every user and program.
    if (!openFileIn(s, AppFolders::perUserFolder())) {
        // Lines are then lost in the file; errors still reach stderr.
        s.open = true;
        std::fprintf(stderr, "cannot open the log file %s\n", LogFileName);
    }
}

void LogOpenIn(const QString& folder)
{
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    s.openedOnce = true;
    if (!openFileIn(s, folder))
        s.open = true;  // as in LogOpen: stderr copies go on
}

void LogClose()
{
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    closeFile(s);
}

bool LogIsOpen()
{
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    return s.open;
}

QString LogFilePath()
{
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    return s.path;
}

void LogSetDebug(bool on)
{
    debugLevel.store(on, std::memory_order_relaxed);
}

bool LogDebugEnabled()
{
    return debugLevel.load(std::memory_order_relaxed);
}

std::string LogLinePrefix(const QTime& localTime, quint64 threadId)
{
    std::string out;
    writeTwoDigits(out, localTime.hour());
    out += ':';
    writeTwoDigits(out, localTime.minute());
    out += ':';
    writeTwoDigits(out, localTime.second());
    out += '.';
    const int ms = localTime.msec();
    out += char('0' + ms / 100 % 10);
    writeTwoDigits(out, ms % 100);
    out += ' ';
    if (threadId < 1000)
        out += '0';
    out += std::to_string(threadId);
    return out;
}

quint64 LogCurrentThreadId()
{
    return static_cast<quint64>(::syscall(SYS_gettid));
}

std::ostream* LogBegin(const LogCategory& category, LogLevel level)
{
    if (!category.isEnabled() || (level == LogLevel::Debug && !LogDebugEnabled()))
        return nullptr;
    LogState& s = state();
    s.lock.lock();
    // Without a file (a tool, or before the program opened its log) errors and warnings
    // still reach stderr; the rest is dropped.
    const bool toFileOnly = level == LogLevel::Info || level == LogLevel::Debug;
    if (!s.open && toFileOnly) {
        s.lock.unlock();
        return nullptr;
    }
    std::ostream* out = toFileOnly ? static_cast<std::ostream*>(&s.file) : &s.lineBuffer;
    *out << LogLinePrefix(QTime::currentTime(), LogCurrentThreadId()) << "| *** ";
    if (*category.name())
        *out << category.name() << ": ";
    if (level == LogLevel::Error)
        *out << "ERROR: ";
    else if (level == LogLevel::Warning)
        *out << "WARNING: ";
    return out;
}

void LogEnd(std::ostream* stream)
{
    if (!stream)
        return;
    LogState& s = state();
    if (stream == &s.lineBuffer) {
        const std::string line = s.lineBuffer.str();
        if (s.file.is_open()) {
            s.file << line << '\n';
            s.file.flush();
        }
        std::cerr << line << '\n';
        std::cerr.flush();
        s.lineBuffer.str(std::string());
        s.lineBuffer.clear();
    } else {
        *stream << '\n';
        stream->flush();
    }
    s.lock.unlock();
}

LogLine& LogLine::operator<<(const char* text)
{
    if (m_stream)
        *m_stream << (text ? text : "(null)");
    return *this;
}

LogLine& LogLine::operator<<(const QString& text)
{
    if (m_stream)
        *m_stream << text.toUtf8().constData();
    return *this;
}

LogLine& LogLine::operator<<(const QByteArray& bytes)
{
    if (m_stream)
        m_stream->write(bytes.constData(), bytes.size());
    return *this;
}
