#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class AdmFile;
class AdmProject;
class DebugSession;
struct ADMBREAKPOINT;

// The debuggee half of the breakpoint list: sets and clears breakpoints in the live session
// of the active project, and keeps the delayed list: for each breakpoint's class, a
// class-prepare request that stays for the whole session, so that the breakpoint is placed
// on every class of that name loaded later (the class not loaded yet, a reloaded
// application's class, a page's servlet compiled again, a second loader's copy).
class BreakpointRequests
{
public:
    // The active project's live session, or null when nothing is being debugged.
    using SessionLookup = std::function<DebugSession*()>;
    explicit BreakpointRequests(SessionLookup session) : session_(std::move(session)) {}

    DebugSession* liveSession() const;
    bool isDebugging() const { return liveSession() != nullptr; }

    enum Mode { Set = 0, Clear = 1 };
    // The line used in the debuggee, -1 for a page line without a servlet line, 0 when it
    // cannot be set (not debugging, no class, no code).
    int setBreakpointInVM(const QString& file, int line, Mode mode);
    // Sets or clears at the line in every loaded class of the signature; the line when any
    // took it, else 0.
    int requestBreakpointAt(const QString& signature, int line, Mode mode);
    // Asks for the record's class prepare; false when it joined an existing entry or failed.
    bool requestBreakpoint(ADMBREAKPOINT* record);
    // A class was prepared: requests its records (they stay listed for its next prepare).
    // A record without code in the class waits for the class's nested classes, which are
    // requested as they load.
    void onClassPrepared(const QString& signature);
    void clearDelayed()
    {
        delayed_.clear();
        nestedWaiting_.clear();
    }
    void forget(const ADMBREAKPOINT* record);

    struct DelayedBreakpointList
    {
        QString signature;
        QList<ADMBREAKPOINT*> records;
    };
    const std::vector<DelayedBreakpointList>& delayed() const { return delayed_; }

    // "Lpkg/Name;" of a dotted class name.
    static QString signatureOf(const QString& className);

private:
    DelayedBreakpointList* findDelayed(const QString& signature);
    // True for a page; node: the file's node in the project (none for a page outside a web project).
    static bool isPage(AdmProject& project, const QString& file, AdmFile** node);
    // The record's line in the debuggee: a page line becomes its servlet line (-1: none).
    int debuggeeLine(ADMBREAKPOINT* record) const;

    SessionLookup session_;
    std::vector<DelayedBreakpointList> delayed_;
    QSet<ADMBREAKPOINT*> nestedWaiting_;
};
