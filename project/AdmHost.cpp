/*
 * Holds the registered host, with a quiet instance answering while none is set.
 */
#include "project/AdmHost.h"

#include "project/AdmCompiler.h"
#include "project/AdmFileTypes.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"

namespace {
AdmHost* g_host = nullptr;
}

AdmHost::AdmHost() : m_jdks(std::make_unique<AdmCompilerList>()), m_fileTypes(std::make_unique<AdmFileTypes>())
{
    m_fileTypes->setDefaults();
}

AdmHost::~AdmHost()
{
    // Only the registered host clears the pointer, so a temporary one, the quiet default included,
    // can go without unregistering another; current() then never returns a destroyed host.
    if (g_host == this)
        g_host = nullptr;
}

AdmHost& AdmHost::current()
{
    static AdmHost quiet;
    return g_host ? *g_host : quiet;
}

void AdmHost::setCurrent(AdmHost* host)
{
    g_host = host;
}

AdmCompilerList& AdmHost::jdkProfiles()
{
    return *m_jdks;
}

AdmFileTypes& AdmHost::fileTypes()
{
    return *m_fileTypes;
}

void AdmHost::activateProject(AdmProject& project)
{
    if (AdmWorkspace* ws = project.getWorkspace())
        ws->setActiveProject(&project);
}
