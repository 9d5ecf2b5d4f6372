#pragma once

#include "resources/ResourceIds.h"

// Ids of the main frame's panes, status-bar panes and the commands the shell itself
// handles; the named ids themselves come from resources/ResourceIds.txt. Stored shortcut
// tables and layout files refer to them: keep them stable.
namespace ShellIds {

// Docking panes, in the order of the pane icon strip.
inline constexpr int PaneIdStrip[13] = { PaneProjectManager, PaneOutline, PanePackageView, PaneOutputs,
                                         PaneSearch, PaneBookmarks, PaneBreakpoints, PaneLocals, PaneCallStack,
                                         PaneProperties, PaneError, PaneWatch, PaneRefactorPreview };

// Status-bar panes, in order (0 is the stretched message pane).
inline constexpr int StatusPanes[11] = { 0,           StatusDebugger, StatusProgress, StatusEncoding,
                                         StatusLineEnds, StatusZoom,  StatusLevel,    StatusPosition,
                                         StatusOverwrite, StatusCapsLock, StatusReadOnly };

// Timer of the main frame.
inline constexpr int MainTimerId = 99000;
inline constexpr int MainTimerPeriodMs = 5000;

// Status-bar indicators that the frame updates itself when no editor does.
inline constexpr int EditorIndicators[7] = { StatusPosition, StatusLineEnds, StatusLevel,   StatusOverwrite,
                                             StatusZoom,     StatusReadOnly, StatusEncoding };

} // namespace ShellIds
