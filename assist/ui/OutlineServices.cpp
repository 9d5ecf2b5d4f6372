/*
 * Supplies one shared set of do-nothing neighbours, so that an outline pane can call its services
 * without testing each pointer for null.
 */
#include "assist/ui/OutlineServices.h"

#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineHost.h"
#include "assist/ui/ProjectManagerLink.h"
#include "assist/ui/SymbolAssist.h"

namespace {
OutlineHost quietHost;
OutlineEditors quietEditors;
SymbolAssist quietAssist;
ProjectManagerLink quietProjectManager;
} // namespace

const OutlineServices& OutlineServices::quiet()
{
    static const OutlineServices services{&quietHost, &quietEditors, &quietAssist, &quietProjectManager};
    return services;
}

// Works on a copy: the caller's struct keeps its nulls, and members already set pass through
// unchanged.
OutlineServices OutlineServices::completed() const
{
    OutlineServices s = *this;
    if (!s.host)
        s.host = &quietHost;
    if (!s.editors)
        s.editors = &quietEditors;
    if (!s.assist)
        s.assist = &quietAssist;
    if (!s.projectManager)
        s.projectManager = &quietProjectManager;
    return s;
}
