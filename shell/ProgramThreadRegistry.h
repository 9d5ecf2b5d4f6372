#pragma once

#include <QList>

#include <functional>
#include <mutex>

class AdmProject;

// The program's auxiliary threads (process runners, server waits): each registers at its
// start with the project it works for and a way to ask it to end, and unregisters at its
// end. A project's release waits only for its own.
class ProgramThreadRegistry {
public:
    void add(quint64 id, const AdmProject* owner, std::function<void()> requestStop);
    void remove(quint64 id);
    int count(const AdmProject* owner);
    // Asks the project's threads to end and waits a while for them; one that does not end
    // in time is left running and logged.
    void stop(const AdmProject* owner);

private:
    struct Entry {
        quint64 id;
        const AdmProject* owner;
        std::function<void()> requestStop;
    };
    std::mutex m_lock;
    QList<Entry> m_threads;
};
