#pragma once

class AdmProject;

// Scoped stop of a project's parse and outline workers, for work that adds or removes the
// nodes they walk: their threads stay parked for the scope and run again when it ends,
// whichever way it ends (an exception or an early return included). A parse that was
// running when the pause began starts again; an idle worker stays idle. Without a project
// nothing is paused.
class ParserThreadsPause
{
public:
    explicit ParserThreadsPause(AdmProject* project);
    ~ParserThreadsPause();
    ParserThreadsPause(const ParserThreadsPause&) = delete;
    ParserThreadsPause& operator=(const ParserThreadsPause&) = delete;

    // Whether a parse was running when the pause began.
    bool wasRunning() const { return m_wasRunning; }

private:
    AdmProject* m_project;
    bool m_wasRunning = false;
};
