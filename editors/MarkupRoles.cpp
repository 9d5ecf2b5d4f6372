/*
 * Supplies one shared default object per role, created on first use; callers must not delete it.
 */
#include "editors/DocumentModelRefresher.h"
#include "editors/OutlineRefresher.h"

DocumentModelRefresher& DocumentModelRefresher::quiet()
{
    static DocumentModelRefresher none;
    return none;
}

OutlineRefresher& OutlineRefresher::quiet()
{
    static OutlineRefresher none;
    return none;
}
