/*
 * Supplies one shared host, built on first use, with the do-nothing defaults.
 */
#include "editors/EditorHost.h"

EditorHost& EditorHost::quiet()
{
    static EditorHost host;
    return host;
}
