/*
 * Holds the quiet default objects that stand in for roles nobody filled, and the few defaults that
 * do some work. They are function-local statics, made on first call, so the role set can be built
 * from the others whatever the order of initialisation between files. Callers get references to
 * shared objects and must not delete them.
 */
#include "project/ProjectRoles.h"

#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "foundation/ProcessUtils.h"

#include <QUrl>

ProjectPrompts& ProjectPrompts::quiet()
{
    static ProjectPrompts q;
    return q;
}

ProjectTreeSink& ProjectTreeSink::quiet()
{
    static ProjectTreeSink q;
    return q;
}

ParseProgress& ParseProgress::quiet()
{
    static ParseProgress q;
    return q;
}

CodeModelFactory& CodeModelFactory::quiet()
{
    static CodeModelFactory q;
    return q;
}

MainClassFinder& MainClassFinder::quiet()
{
    static MainClassFinder q;
    return q;
}

DocumentBinding& DocumentBinding::quiet()
{
    static DocumentBinding q;
    return q;
}

WorkspaceSession& WorkspaceSession::quiet()
{
    // One per process would share the bookmark numbering between headless workspaces;
    // that is the quiet default's whole state, and no two run at once.
    static WorkspaceSession q;
    return q;
}

BuildRunControl& BuildRunControl::quiet()
{
    static BuildRunControl q;
    return q;
}

void BuildRunControl::activateProject(AdmProject& project)
{
    if (AdmWorkspace* ws = project.getWorkspace())
        ws->setActiveProject(&project);
}

WebServerProbe& WebServerProbe::quiet()
{
    static WebServerProbe q;
    return q;
}

bool WebServerProbe::answers(const QString& url)
{
    const QUrl u(url);
    // port() gives -1 when the address spells out no port, so one that relies on HTTP's 80 counts
    // as not answering.
    return u.port() > 0 && IsPortInUse(u.port(), QString());
}

const ProjectRoles& ProjectRoles::quiet()
{
    static const ProjectRoles q;
    return q;
}
