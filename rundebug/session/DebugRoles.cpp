/*
 * Gives each role one shared default instance, built on first use, so role pointers need not start
 * null.
 */
#include "rundebug/session/DebugRoles.h"

DebugPanes& DebugPanes::quiet()
{
    static DebugPanes q;
    return q;
}

DebugBreakpoints& DebugBreakpoints::quiet()
{
    static DebugBreakpoints q;
    return q;
}

DebugEditors& DebugEditors::quiet()
{
    static DebugEditors q;
    return q;
}

DebugShell& DebugShell::quiet()
{
    static DebugShell q;
    return q;
}
