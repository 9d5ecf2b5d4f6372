#pragma once

#include "foundation/LogCategory.h"

#include <QtGlobal>

#include <ostream>
#include <string>

class QByteArray;
class QString;
class QTime;

// The program log "$log_tmp.txt": one text file per run, emptied when it is opened.
// A line: "HH:MM:SS.mmm " + thread id (one leading "0" below 1000) + "| *** " +
// category name + ": " (when the name is not empty) + "ERROR: " / "WARNING: " + text.
// Errors and warnings go to the standard error stream as well; debug lines (the program's
// own trace) are written only while the debug level is on. Any thread may log; the
// log's lock is held from LogBegin to LogEnd so lines of different threads never mix.
//
// Write statements with the macros below:
//     QLOG_INFO(ThreadSync) << "stopThreading() wait";
//     QLOG_ERROR(LoadClasses) << "cannot read " << path;   // QString and String as UTF-8
// The text is not evaluated when the category is disabled.

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// The debug level: off unless the environment variable QUENDRAIL_LOG_DEBUG is set when the
// log is opened, or a caller switches it on.
void LogSetDebug(bool on);
bool LogDebugEnabled();

// Opens the log once per process, in the per-user folder. Only the IDE opens it, after its
// single-instance check, so that a second start or a tool never empties it. Later calls do
// nothing (they neither reopen nor empty it).
void LogOpen();
// Opens (or moves) the log to "$log_tmp.txt" in the given folder, emptying it; after it
// LogOpen does nothing. For tests and tools that keep their log elsewhere.
void LogOpenIn(const QString& folder);
// Closes the file; afterwards, as before any open, errors and warnings go to stderr only
// and the other statements are dropped.
void LogClose();
bool LogIsOpen();
// Full path of the open log file; empty when none is open.
QString LogFilePath();

// Starts a line and returns the stream to write its text to, holding the log's lock; null
// (and no lock held) when the log is not open, the category is disabled or the line is a
// debug line while the debug level is off.
std::ostream* LogBegin(const LogCategory& category, LogLevel level);
// Ends the line begun by LogBegin and leaves the lock. A null stream does nothing.
void LogEnd(std::ostream* stream);

// The line prefix "HH:MM:SS.mmm " + thread id, as LogBegin writes it.
std::string LogLinePrefix(const QTime& localTime, quint64 threadId);
// The id the log writes for the calling thread (the kernel's thread id).
quint64 LogCurrentThreadId();

// One statement: begins the line on construction and ends it in finish() or the destructor
// (also when writing the text throws).
class LogLine
{
public:
    LogLine(const LogCategory& category, LogLevel level) : m_stream(LogBegin(category, level)) {}
    ~LogLine() { finish(); }
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    // False when nothing is written (log closed, category disabled or line finished).
    bool active() const { return m_stream != nullptr; }
    void finish()
    {
        LogEnd(m_stream);
        m_stream = nullptr;
    }

    template <class T>
    LogLine& operator<<(const T& value)
    {
        if (m_stream)
            *m_stream << value;
        return *this;
    }
    LogLine& operator<<(const char* text);
    LogLine& operator<<(const QString& text);
    LogLine& operator<<(const QByteArray& bytes);

private:
    std::ostream* m_stream;
};

// A loop that runs its body at most once, so the text after the macro is evaluated only when
// the line is written, and the macro nests safely under an unbraced if/else.
#define QLOG_AT(category, level) \
    for (LogLine qlogLine_((category), (level)); qlogLine_.active(); qlogLine_.finish()) qlogLine_

#define QLOG_ERROR(name) QLOG_AT(LogCategories::name, LogLevel::Error)
#define QLOG_WARNING(name) QLOG_AT(LogCategories::name, LogLevel::Warning)
#define QLOG_INFO(name) QLOG_AT(LogCategories::name, LogLevel::Info)
#define QLOG_DEBUG(name) QLOG_AT(LogCategories::name, LogLevel::Debug)
