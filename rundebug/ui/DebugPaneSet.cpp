/*
 * Creates the four debugger panes and forwards each of the session's calls to the locals, watch or
 * call stack pane that does the work.
 */
#include "rundebug/ui/DebugPaneSet.h"

#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanCallStack.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"

// Members are initialised in their declared order, locals_ first and then watch_, because later
// panes take the earlier pointers as arguments.
DebugPaneSet::DebugPaneSet(const DebugPaneContext& context)
    : locals_(new PanLocal), watch_(new PanWatch(locals_, context.workspace)),
      callStack_(new PanCallStack(context, locals_, watch_)), breakpoints_(new PanBreakpoint(context))
{
    locals_->setAddWatch([this](const QString& expression, JdvComponent* node) { watch_->addWatch(expression, node); });
}

void DebugPaneSet::clearLocals()
{
    locals_->clearLocals();
}

void DebugPaneSet::clearWatchRows()
{
    watch_->clearWatchRows();
}

void DebugPaneSet::showLocals(jdwp::StackFrame* frame)
{
    locals_->showLocals(frame);
}

void DebugPaneSet::refreshWatches()
{
    watch_->refreshWatches();
}

void DebugPaneSet::clearFrames()
{
    callStack_->clearFrames();
}

void DebugPaneSet::addFrame(jdwp::StackFrame* frame)
{
    callStack_->addFrame(frame);
}
