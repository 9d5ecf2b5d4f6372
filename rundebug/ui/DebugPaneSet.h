#pragma once

#include "rundebug/session/DebugRoles.h"
#include "rundebug/ui/DebugPaneContext.h"

class PanBreakpoint;
class PanCallStack;
class PanLocal;
class PanWatch;

// The four debugger panes made together, wired to each other, and the session's view of
// them. The main frame puts the widgets into its docks (which then own them).
class DebugPaneSet : public DebugPanes
{
public:
    explicit DebugPaneSet(const DebugPaneContext& context);

    PanLocal* locals() const { return locals_; }
    PanWatch* watch() const { return watch_; }
    PanCallStack* callStack() const { return callStack_; }
    PanBreakpoint* breakpoints() const { return breakpoints_; }

    void clearLocals() override;
    void clearWatchRows() override;
    void showLocals(jdwp::StackFrame* frame) override;
    void refreshWatches() override;
    void clearFrames() override;
    void addFrame(jdwp::StackFrame* frame) override;

private:
    PanLocal* locals_;
    PanWatch* watch_;
    PanCallStack* callStack_;
    PanBreakpoint* breakpoints_;
};
